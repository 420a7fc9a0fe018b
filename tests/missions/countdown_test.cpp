/*
 * Checks the level countdown from its text format to the failure it causes, both for a mission's
 * own timer and for a separate timer component. A test sets the duration, starts the level with
 * `Go()`, and confirms the briefing, which is the moment counting begins. From there it steps
 * frames and compares the label, the failed state and the game clock. Failing also slows time, so
 * the time scale and the physics step are part of the result.
 */
#include "missions/countdown.h"

#include "missions/mission_timer.h"
#include "session_fixture.h"

namespace {

using platform::Time;

// Minutes are not wrapped into hours: 65 gives 1 minute and 5 seconds, and 6000 / 60 gives 100
// minutes, which widens the field to three digits.
TEST(TimerText, MinutesAndSecondsWithAtLeastTwoDigits) {
  struct Case {
    float t;
    const char* text;
  } cases[] = {{300, "05:00"}, {65, "01:05"}, {6000, "100:00"}, {59, "00:59"}, {1, "00:01"}, {0, "00:00"}};
  for (const Case& c : cases)
    EXPECT_EQ(game::TimerText(c.t), c.text) << c.t;
}

class CountdownTest : public SessionFixture {
 protected:
  // Call this before `Go()`: the timer settings are written to the built mission before the level
  // starts.
  game::Mission* Timed(float duration) {
    Select(0, 0);
    Build();
    game::Mission* m = missions[0][0];
    m->hasATimer = true;
    m->missionDuration = duration;
    return m;
  }
};

// Nothing counts behind the briefing, however long it stays up; from FLY! the level fails exactly
// `missionDuration` game seconds later, the display counting down once a game second.
TEST_F(CountdownTest, WaitsForTheBriefingThenFailsExactlyTheDurationInGameTimeAfterFly) {
  Timed(4);
  Go();
  EXPECT_TRUE(timerPanel->ActiveSelf());
  EXPECT_EQ(timerLabel->text, "00:04");
  GameFixture::Seconds(60);
  EXPECT_FALSE(session->IsLevelFailed()) << "a minute of briefing";
  EXPECT_EQ(timerLabel->text, "00:04");
  hud->OnConfirmBreafing();
  const double confirmed = Time::GameTime();
  std::vector<std::string> shown{timerLabel->text};
  // The predicate also records each new label. It does so before testing for failure, so the text
  // set on the failing frame is still collected.
  const int frames = FramesUntil([&] {
    if (timerLabel->text != shown.back()) shown.push_back(timerLabel->text);
    return session->IsLevelFailed();
  });
  ASSERT_TRUE(session->IsLevelFailed()) << "after " << frames << " frames";
  EXPECT_NEAR(Time::GameTime() - confirmed, 4.0, kDt);
  // The failure may come up to one frame late but never early; 1e-6 only absorbs rounding.
  EXPECT_GE(Time::GameTime() - confirmed + 1e-6, 4.0);
  EXPECT_EQ(shown, (std::vector<std::string>{"00:04", "00:03", "00:02", "00:01", "Tim Up"}));
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f);
  // The physics step shrinks with the time scale and by a further 0.2: 0.02 * 0.2 * 0.2 = 0.0008
  // s.
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f * 0.2f * 0.2f);
  EXPECT_TRUE(failedPanel->ActiveSelf());
}

TEST_F(CountdownTest, ALongCountdownDoesNotDriftFromGameTime) {
  Timed(300);
  Go();
  const double activated = Time::GameTime();
  hud->OnConfirmBreafing();  // normal time from here on
  // The limit of 18300 frames ends the loop even if the level never fails. The tolerance below is
  // a single frame over 300 s, so a countdown losing one frame each second would miss it by far.
  FramesUntil([&] { return session->IsLevelFailed(); }, 300 * 61);
  ASSERT_TRUE(session->IsLevelFailed());
  EXPECT_NEAR(Time::GameTime() - activated, 300.0, kDt);
}

TEST_F(CountdownTest, ADurationOfZeroFailsAtFlyWithoutShowingATime) {
  Timed(0);
  platform::log::Capture capture;
  Go();
  Frames(3);
  EXPECT_FALSE(session->IsLevelFailed()) << "not behind the briefing";
  hud->OnConfirmBreafing();
  Frames(1);
  EXPECT_TRUE(session->IsLevelFailed());
  EXPECT_EQ(timerLabel->text, "Tim Up");
  EXPECT_TRUE(capture.Contains(platform::log::Level::Info, "Time's ---UP----!"));
  EXPECT_TRUE(capture.Contains(platform::log::Level::Info, "Mission Failed!"));
}

TEST_F(CountdownTest, AStoppedTimerHoldsAndAStopThroughZeroEndsWithoutFailing) {
  game::Mission* m = Timed(3);
  Go();
  hud->OnConfirmBreafing();
  GameFixture::Seconds(0.5f);
  m->StopMissionTimer();
  GameFixture::Seconds(10);
  EXPECT_FALSE(session->IsLevelFailed());
  EXPECT_EQ(timerLabel->text, "00:03") << "held: the display waits for the resume";
  // The second that was running at the stop ran out during the 10 s hold, so the label drops to 2
  // on the first frame after the resume instead of starting that second again.
  m->ResumeMissionTimer();
  Frames(1);
  EXPECT_EQ(timerLabel->text, "00:02") << "the second under way when stopped was counted";
  // Counting from the resume, 1 is reached after about 1 s and 0 after about 2 s, so this stops
  // just short of the failure.
  GameFixture::Seconds(1.95f);
  EXPECT_FALSE(session->IsLevelFailed());
  EXPECT_EQ(timerLabel->text, "00:01");
  m->StopMissionTimer();
  GameFixture::Seconds(3);
  EXPECT_FALSE(session->IsLevelFailed()) << "reaching 0 while stopped ends the countdown quietly";
  // The countdown already ended at 0 while stopped, so resuming has nothing left to run and cannot
  // fail the level late.
  m->ResumeMissionTimer();
  GameFixture::Seconds(3);
  EXPECT_FALSE(session->IsLevelFailed());
}

TEST_F(CountdownTest, AMissionTimerFailsLikeAMissionButLeavesThePhysicsStepOfTheFailure) {
  Select(0, 0);
  Build();
  // The mission's own timer is not switched on here, so the failure can only come from this
  // component.
  auto* timer = root->CreateChild("Timer").AddComponent<game::MissionTimer>();
  timer->missionDuration = 2;
  Go();
  hud->OnConfirmBreafing();
  Frames(1);
  EXPECT_EQ(timerLabel->text, "00:02") << "takes the HUD's label on its first frame";
  GameFixture::Seconds(2.05f);
  EXPECT_TRUE(session->IsLevelFailed());
  EXPECT_EQ(timerLabel->text, "Tim Up");
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f);
  // Here the extra factor is 0.7 and not the mission's 0.2: 0.02 * 0.2 * 0.7 = 0.0028 s.
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f * 0.2f * 0.7f);
}

}  // namespace
