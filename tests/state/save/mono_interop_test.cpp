// Cross-checks against the platform's standard binary formatter, run under mono when mono and mcs
// are installed (skipped otherwise, failed when CI=true). The C# side lives in tools/mono/.
#include <cmath>
#include <cstdio>
#include <limits>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "save_test_support.h"
#include "state/save/game_data_json.h"
#include "state/save/nrbf_reader.h"
#include "state/save/nrbf_writer.h"

namespace game {
namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p = path;
  for (std::size_t start = 0; start <= p.size();) {
    std::size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    if (access((p.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs a shell command; returns its exit code and puts its standard output in `out`.
int RunCommand(const std::string& command, std::string* out) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
    if (out) out->append(buf, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tool, compiled once into the build tree. The assembly must be named GameRecords (the library
// name in the files), so it is built in a private directory and renamed into place.
fs::path Tool() {
  const fs::path source = fs::path(SKYLARK_SOURCE_DIR) / "tools" / "mono";
  const fs::path dir = SKYLARK_MONO_BUILD_DIR;
  const fs::path exe = dir / "GameRecords.exe";
  std::error_code ec;
  fs::create_directories(dir, ec);
  auto newest = std::max(fs::last_write_time(source / "Records.cs", ec),
                         fs::last_write_time(source / "SaveTool.cs", ec));
  if (fs::exists(exe, ec) && fs::last_write_time(exe, ec) >= newest) return exe;
  std::string pattern = (dir / "build-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  fs::path built = fs::path(pattern) / "GameRecords.exe";
  std::string log;
  int rc = RunCommand("mcs -nologo -out:" + built.string() + " " + (source / "Records.cs").string() + " " +
                          (source / "SaveTool.cs").string() + " 2>&1",
                      &log);
  if (rc == 0) fs::rename(built, exe, ec);
  fs::remove_all(pattern, ec);
  if (rc != 0) ADD_FAILURE() << "mcs failed:\n" << log;
  return rc == 0 ? exe : fs::path();
}

class SaveMono : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("mono") || !OnPath("mcs")) {
      // On CI this is the strongest format check, so a machine without mono must not pass quietly.
      const char* ci = std::getenv("CI");
      if (ci && std::string(ci) == "true")
        FAIL() << "CI=true but mono and mcs are not installed (./dev test installs mono-devel)";
      GTEST_SKIP() << "mono and mcs are not installed";
    }
    tool_ = Tool();
    ASSERT_FALSE(tool_.empty());
  }
  int Mono(const std::string& args, std::string* out) {
    return RunCommand("mono " + tool_.string() + " " + args, out);
  }
  fs::path tool_;
  test::TempDir dir_;
};

TEST_F(SaveMono, TheStandardFormatterReadsWhatWeWriteAndWritesTheSameBytes) {
  auto tree = test::SampleTree(4, 6, 5, /*selected=*/3);
  tree->player->playerName = "Pilot \xc3\xa9\xe4\xb8\xad\xf0\x9f\x9a\x80";
  tree->player->playerData->Set("tickets", 3);
  tree->player->playerData->Set("keys", -2);  // 6 entries: HashSize 7
  tree->player->player_xp = std::numeric_limits<float>::quiet_NaN();
  (*tree->jets)[1] = nullptr;
  (*tree->jets)[2]->ID = (*tree->jets)[2]->jetName;
  (*tree->chapters)[1]->c_levels->clear();
  (*tree->chapters)[2] = nullptr;
  (*(*tree->chapters)[3]->c_levels)[4]->l_stars.reset();
  tree->settings.reset();

  const fs::path ours = dir_.path() / "ours.bin";
  const fs::path again = dir_.path() / "again.bin";
  test::WriteBytes(ours, NrbfWriter::Write(*tree));
  std::string json;
  ASSERT_EQ(Mono("dump " + ours.string(), &json), 0) << json;
  GameDataJsonResult read = GameDataFromJsonText(json);
  ASSERT_TRUE(read.ok()) << read.error << "\n" << json;
  EXPECT_TRUE(SameValues(*tree, *read.data)) << json;
  EXPECT_EQ(SelectedJetSharedIndex(*read.data), std::optional<std::size_t>(3));

  // Serialising what it read gives our bytes back: same ids, record order and dictionary fields.
  ASSERT_EQ(Mono("rewrite " + ours.string() + " " + again.string(), nullptr), 0);
  EXPECT_EQ(test::ReadBytes(again), test::ReadBytes(ours));
}

TEST_F(SaveMono, WeReadWhatTheStandardFormatterWrites) {
  const fs::path theirs = dir_.path() / "theirs.bin";
  std::string json;
  ASSERT_EQ(Mono("write " + theirs.string(), &json), 0) << json;
  GameDataJsonResult expected = GameDataFromJsonText(json);
  ASSERT_TRUE(expected.ok()) << expected.error << "\n" << json;
  ASSERT_GE(expected.data->chapters->size(), 3u);

  NrbfReadResult r = NrbfReader::Read(test::ReadBytes(theirs));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(SameValues(*expected.data, *r.data)) << GameDataToJsonText(*r.data);
  EXPECT_EQ(SelectedJetSharedIndex(*r.data), SelectedJetSharedIndex(*expected.data));
  EXPECT_EQ(r.data->player->playerData->Entries(), expected.data->player->playerData->Entries());
}

}  // namespace
}  // namespace game
