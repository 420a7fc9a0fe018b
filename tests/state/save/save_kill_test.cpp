#include <cstdio>
#include <random>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/app/app_services.h"
#include "platform/core/log.h"

#include "save_test_support.h"
#include "state/save_load_manager.h"

extern char** environ;

namespace game {
namespace {

// Starts the saver, reads `lines` of its progress, then kills it with SIGKILL wherever it is.
// Returns the last cash value it reported, or -1 if it stopped on its own.
std::int32_t RunAndKill(const std::string& dataDir, int lines, bool durable) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string exe = SAVE_BURST_EXE;
  std::string mode = durable ? "durable" : "fast";
  char* argv[] = {exe.data(), const_cast<char*>(dataDir.c_str()), mode.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return -1;
  }
  FILE* out = fdopen(fds[0], "r");
  std::int32_t last = -1;
  char line[64];
  for (int seen = 0; seen < lines && std::fgets(line, sizeof line, out); ++seen)
    std::sscanf(line, "saved %d", &last);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  std::fclose(out);
  bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return killed ? last : -1;
}

TEST(SaveKill, AKillAtAnyMomentLeavesASaveThatReads) {
  test::TempDir dir;
  platform::app::SetDataDirectory(dir.path());
  platform::log::Capture log;
  std::mt19937 rng(1234);
  std::int32_t reported = 4000;
  for (int run = 0; run < 40; ++run) {
    int lines = 1 + static_cast<int>(rng() % 40);
    bool durable = run % 8 == 7;
    std::int32_t last = RunAndKill(dir.path().string(), lines, durable);
    ASSERT_GT(last, 0) << "run " << run << ": the saver stopped before it was killed";
    ASSERT_GT(last, reported) << "run " << run << ": the saver did not continue from the adopted save";
    reported = last;

    // What the next start of the game finds: the main file, whole, at every moment of a save.
    auto data = test::SampleTree(5, 10, 8);
    SaveLoadManager::fileName = "GameData_";
    StartOutcome outcome = SaveLoadManager::SaveDefualtData(data);
    ASSERT_EQ(outcome, StartOutcome::Adopted) << "run " << run << ": outcome " << static_cast<int>(outcome);
    // Every reported save completed, and the backup holds at least the last one before a new save.
    std::int32_t cash = *data->player->playerData->Find("cash");
    EXPECT_GE(cash, last) << "run " << run;
    reported = std::max(reported, cash);
  }
  EXPECT_EQ(log.Count(platform::log::Level::Error), 0) << log.Lines().front().text;
}

}  // namespace
}  // namespace game
