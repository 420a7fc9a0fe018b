/*
 * Runs scripts against a small test world and checks frame counts, console output, errors and exit
 * codes. RunScript feeds text to the runner as a stream named t.script; results of commands are
 * read from out, failures from Errors() and the time passed from FramesRun. In a script it is the
 * waits that advance the game, while a run without one lasts until a quit or the frame limit.
 */
#include "platform/app/runner.h"

#include <sstream>

#include <gtest/gtest.h>

#include "platform/core/scene_object.h"

#include "console_fixture.h"

using namespace platform;
using console_test::ConsoleFixture;

namespace {

// A wait above zero takes at least one frame: 0.001 s is 0.06 of a frame but gives 1. Otherwise
// 0.025 / 0.02 = 1.25 gives 1 and 0.031 / 0.02 = 1.55 gives 2. The hour needs real rounding: 1/60
// as a float is slightly too large, so truncation would give 215999.
TEST(RunnerTest, WaitRunsTheNearestWholeNumberOfFrames) {
  const struct {
    double seconds;
    float frameSeconds;
    std::uint64_t frames;
  } cases[] = {
      {1.0, 1.0f / 60, 60},  {0.5, 1.0f / 60, 30}, {1.0 / 60, 1.0f / 60, 1},
      {0.001, 1.0f / 60, 1}, {0.0, 1.0f / 60, 0},  {10.0, 0.02f, 500},
      {0.025, 0.02f, 1},     {0.031, 0.02f, 2},    {3600.0, 1.0f / 60, 216000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::Runner::FramesFor(c.seconds, c.frameSeconds), c.frames) << c.seconds << " s";
}

class RunnerFixture : public ConsoleFixture {
 protected:
  app::Runner runner{world, console, 1.0f / 60};

  int RunScript(const std::string& text) {
    std::istringstream in(text);
    // Only out is emptied. Errors logged before the call still count, which
    // ErrorsLoggedByTheGameFailTheRunToo relies on.
    out.clear();
    return runner.Run(&in, "t.script");
  }
};

// At 60 frames a second the waits add 60 and then 30 frames. Had the lines after quit run, they
// would have added 600 frames and an error. One line ends in \r\n, so both kinds of line ending
// have to work.
TEST_F(RunnerFixture, CommandsRunBetweenTheFramesOfEachWait) {
  const int code = RunScript(
      "# frames counted by the probe's OnFrame\n"
      "get Probe.frames\n"
      "wait 1\n"
      "get Probe.frames\n"
      "set Probe.count 8\n"
      "wait 0.5\r\n"
      "get Probe.frames\n"
      "quit\n"
      "wait 10\n"
      "get Probe.nope\n");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, (std::vector<std::string>{"= 0", "= 60", "= 90"}));
  EXPECT_EQ(runner.FramesRun(), 90u) << "nothing runs after quit";
  EXPECT_EQ(probe->count, 8);
}

TEST_F(RunnerFixture, TheRunEndsWithTheScriptAndFailsOnAnyError) {
  // The text starts with a UTF-8 byte order mark and has no final newline, yet the first and the
  // last command must both run.
  const int code = RunScript("\xEF\xBB\xBFwait 0.1\nget Probe.nope\nget Probe.count");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(runner.FramesRun(), 6u) << "no frames after the last command";
  EXPECT_EQ(out, (std::vector<std::string>{"= 3"})) << "an error does not stop the script";
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].rfind("t.script:2: get: ", 0), 0u) << Errors()[0];
}

TEST_F(RunnerFixture, ErrorsLoggedByTheGameFailTheRunToo) {
  log::Error("the game is broken");
  EXPECT_EQ(RunScript("wait 0.1\n"), 1);
}

TEST_F(RunnerFixture, AnOverlongLineIsOneErrorAndTheScriptGoesOn) {
  // At three times the limit, the line also shows that its tail is dropped, not reported again or
  // run as a command.
  const int code = RunScript(std::string(app::Console::kMaxLineLength * 3, 'x') + "\nget Probe.count\n");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, (std::vector<std::string>{"= 3"}));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("t.script:1: line longer than"), std::string::npos);
}

TEST_F(RunnerFixture, TheFrameLimitCutsALongWaitShortAsAnError) {
  // The wait asks for 600 frames, so the limit strikes in the middle of it.
  runner.SetFrameLimit(30);
  EXPECT_EQ(RunScript("wait 10\nget Probe.count\n"), 1);
  EXPECT_EQ(runner.FramesRun(), 30u);
  EXPECT_TRUE(out.empty()) << "the script ends where the limit struck";
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("frame limit (30)"), std::string::npos);
}

// Reaching the limit without a script is a normal end with code 0; in the test above the same
// limit cuts a script short and gives 1.
TEST_F(RunnerFixture, WithoutAScriptTheRunLastsUntilTheGameQuitsOrTheLimit) {
  auto* quitter = world.FindObject("Jet")->AddComponent<console_test::Quitter>();
  quitter->after = 7;
  EXPECT_EQ(runner.Run(nullptr, ""), 0);
  EXPECT_EQ(runner.FramesRun(), 7u);

  // The second run must not start with the quit request left over from the first.
  app::ResetQuit();
  quitter->SetEnabled(false);
  app::Runner limited(world, console, 1.0f / 60);
  limited.SetFrameLimit(12);
  EXPECT_EQ(limited.Run(nullptr, ""), 0);
  EXPECT_EQ(limited.FramesRun(), 12u);
}

TEST_F(RunnerFixture, AGameQuitDuringAWaitEndsTheScript) {
  // The quit comes 10 frames into a wait of 60. It is no failure, so the code stays 0, but the get
  // after it must not run.
  world.FindObject("Jet")->AddComponent<console_test::Quitter>()->after = 10;
  EXPECT_EQ(RunScript("wait 1\nget Probe.count\n"), 0);
  EXPECT_EQ(runner.FramesRun(), 10u);
  EXPECT_TRUE(out.empty());
}

}  // namespace
