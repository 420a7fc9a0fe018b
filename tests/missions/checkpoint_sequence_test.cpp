/*
 * Sends a crash-sensor probe into checkpoint volumes and follows the timed sequences this sets
 * off. Entering slows time and the physics step and switches on a camera; later waits restore
 * time, remove the balloon or give the HUD back. Durations are measured in game time, which itself
 * runs slower during a moment, by stepping frames until a visible change occurs.
 */
#include <string>

#include "checkpoint_fixture.h"

namespace {

using game::CheckPoints;
using game::CheckPointType;
using platform::SceneObject;
using platform::Time;

// slowStep is 0.02 times slowScale, for example 0.3 * 0.02 = 0.006. The Action row ends on a step
// of 0.004 instead of 0.02, so a 0.02 s frame then holds five steps.
struct MomentCase {
  CheckPointType kind;
  float slowScale, slowStep;  // while the moment lasts
  float seconds;              // game seconds it lasts
  float afterStep;            // physics step once it is over (time scale 1)
};

class SlowMotionMomentTest : public CheckpointFixture, public ::testing::WithParamInterface<MomentCase> {};

TEST_P(SlowMotionMomentTest, SlowsTimeAndThePhysicsStepForItsGameSecondsBehindItsCamera) {
  const MomentCase& c = GetParam();
  MakeJet({0, 100, 0}, 100, false);
  // The probe that enters is not the jet, so the session has to name the jet.
  session->playerJet = jet;
  auto* steps = scene->CreateObject("Steps").AddComponent<StepRecorder>();
  CheckPoints& cp = Volume(c.kind);
  SceneObject& camObject = scene->CreateObject("Cam");
  auto* cam = camObject.AddComponent<platform::camera::FixedVirtualCamera>();
  camObject.SetActive(false);
  // The same camera fills both fields, so one test body serves every kind whichever field it uses.
  cp.celebrationCam = cam;
  cp.racerCam = cam;

  Enter(*probe, cp);
  EXPECT_FLOAT_EQ(Time::TimeScale(), c.slowScale);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), c.slowStep);
  EXPECT_TRUE(camObject.ActiveSelf());
  // Drops the steps recorded up to the entry, which may still have the normal length.
  steps->steps.clear();
  const double slow = GameSecondsUntil([&] { return !camObject.ActiveSelf(); });
  // The wait ends on the first frame at or past its game time.
  EXPECT_NEAR(slow, c.seconds, 0.02 * c.slowScale + 1e-4);
  ASSERT_FALSE(steps->steps.empty());
  for (const auto& s : steps->steps)
    ASSERT_FLOAT_EQ(s.length, c.slowStep) << "at game time " << s.gameTime;
  // Checks that no physics time is lost or added: 0.8 s at 0.01 should take about 80 steps, give
  // or take two.
  EXPECT_NEAR(static_cast<double>(steps->steps.size()) * c.slowStep, c.seconds, c.slowStep * 2 + 1e-4);

  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), c.afterStep);
  steps->steps.clear();
  Steps(10);
  ASSERT_FALSE(steps->steps.empty());
  for (const auto& s : steps->steps)
    ASSERT_FLOAT_EQ(s.length, c.afterStep);
  // The step count differs between rows, but the steps must add up to the game time of ten frames.
  EXPECT_NEAR(static_cast<double>(steps->steps.size()) * c.afterStep, 10 * kStep, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Moments, SlowMotionMomentTest,
                         ::testing::Values(MomentCase{CheckPointType::HotAirBalloon, 0.3f, 0.006f, 2.0f,
                                                      0.02f},
                                           MomentCase{CheckPointType::AirRace, 0.5f, 0.01f, 2.0f, 0.02f},
                                           MomentCase{CheckPointType::Action, 0.5f, 0.01f, 0.8f, 0.004f}),
                         KindName<MomentCase>);

using CheckpointSequenceTest = CheckpointFixture;

TEST_F(CheckpointSequenceTest, BalloonCelebrationWatchesTheNoseWheelAndRemovesTheBalloonAfterFiveSeconds) {
  MakeJet({0, 100, 0}, 100, false);
  session->playerJet = jet;
  SceneObject& tire = jet->Owner().CreateChild("FrontTire");
  jet->frontTire = &tire;
  CheckPoints& cp = Volume(CheckPointType::HotAirBalloon);
  SceneObject& balloon = scene->CreateObject("Balloon");
  SceneObject& show = scene->CreateObject("Show");
  show.SetActive(false);
  SceneObject& camObject = scene->CreateObject("Cam");
  auto* cam = camObject.AddComponent<platform::camera::FixedVirtualCamera>();
  camObject.SetActive(false);
  cp.theBalloon = &balloon;
  cp.celebrationSequence = &show;
  cp.celebrationCam = cam;
  // The wait below tests this Ref, which turns false once the balloon is destroyed; the plain
  // reference must not be used after that.
  platform::Ref<SceneObject> balloonRef = &balloon;

  Enter(*probe, cp);
  EXPECT_TRUE(show.ActiveSelf());
  EXPECT_EQ(cam->lookAt.Get(), &tire);
  const double gone = GameSecondsUntil([&] { return !balloonRef; });
  EXPECT_NEAR(gone, 5.0, 0.07);  // three waits, each ending on the first frame past it
}

TEST_F(CheckpointSequenceTest, RaceStartTurnsTheJetToTheNextRingAndGivesTheControlsBackFiveSecondsLater) {
  MakeJet({0, 100, 0}, 100, false);
  session->playerJet = jet;
  CheckPoints& cp = Volume(CheckPointType::AirRace);
  CheckPoints& next = Volume(CheckPointType::Flag, {400, 300, 300}, "NextRing");
  next.Owner().SetActive(false);
  cp.nextCheckPoint = &next.Owner();

  Enter(*probe, cp);
  // Taken from the jet's place at entry. The jet keeps moving while it turns, so the check below
  // accepts a dot product of 0.995, roughly 6 degrees off.
  const glm::vec3 aim = glm::normalize(next.GetTransform().Position() - jet->GetTransform().Position());
  EXPECT_FALSE(hud->gamePlay_UI->ActiveSelf());
  GameSecondsUntil([] { return Time::TimeScale() == 1.0f; });
  EXPECT_GT(glm::dot(jet->GetTransform().Forward(), aim), 0.995f);
  EXPECT_FALSE(hud->gamePlay_UI->ActiveSelf());
  // Counted from the end of slow motion: its 2 game seconds plus these 3 make the five in the
  // test's name.
  const double back = GameSecondsUntil([&] { return hud->gamePlay_UI->ActiveSelf(); });
  EXPECT_NEAR(back, 3.0, 0.03);
}

}  // namespace
