/*
 * Drives the flight controller one physics step at a time and checks the numbers it settles on. A
 * test builds a jet with a position, a speed and a gear flag, sets stick, turbo, tilt or throttle
 * input, advances with Steps, then reads the controller's own fields or its transform. Fifty steps
 * make one second, so a change over fifty steps reads directly as a rate per second. The helper
 * functions for dead zone and smoothing are checked alone first.
 */
#include <cmath>

#include "flight/smooth_damp.h"
#include "flight_fixture.h"

namespace {

using game::SimpleAirPlaneController;
using State = SimpleAirPlaneController::AirplaneState;

// Input beyond the zone is stretched back to the full range, keeping its sign: 0.55 in a zone of
// 0.1 gives (0.55 - 0.1) / (1 - 0.1) = 0.5, and a full -1 stays -1. The zone's edge itself still
// gives 0.
TEST(FlightMath, DeadZoneRescalesOutsideTheZoneOnly) {
  struct Case {
    float value, zone, expected;
  } cases[] = {
      {0.05f, 0.1f, 0},    {-0.05f, 0.1f, 0},    {0.1f, 0.1f, 0}, {-0.1f, 0.1f, 0},
      {0.55f, 0.1f, 0.5f}, {-1.0f, 0.1f, -1.0f}, {0.7f, 1.0f, 0},  // a zone of the whole range passes nothing
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SimpleAirPlaneController::ApplyDeadZone(c.value, c.zone), c.expected, 1e-6f)
        << c.value << " in zone " << c.zone;
}

// SmoothDamp keeps its velocity in v between calls, so the loop must pass the same variable each
// time, and v must return to 0 before the single step from rest is compared with the formula.
TEST(FlightMath, RollSmoothingApproachesWithoutOvershoot) {
  float v = 0, c = 0;
  for (int i = 0; i < 200; ++i) {
    c = game::SmoothDamp(c, 1.0f, v, 0.3f, 0.02f);
    ASSERT_LE(c, 1.0f);
  }
  EXPECT_NEAR(c, 1.0f, 1e-3f);
  // One step from rest: x = 2/0.3*0.02, e = 1/(1+x+0.48x²+0.235x³), result = 1 - (1 + ωdt) e.
  v = 0;
  // With these values x is about 0.1333 and e about 0.8753, so the first step covers only about
  // 0.008 of the way.
  const float x = 2.0f / 0.3f * 0.02f;
  const float e = 1.0f / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  EXPECT_NEAR(game::SmoothDamp(0, 1, v, 0.3f, 0.02f), 1 - (1 + x) * e, 1e-6f);
}

using ControllerTest = FlightFixture;

// Signed turn from before to after, from -180 up to but not including 180. Adding 540 keeps fmod's
// argument positive across the wrap: from 355 to 5 is -350 + 540 = 190, less 180 gives 10 rather
// than -350.
float AngleDelta(float after, float before) {
  return std::fmod(after - before + 540.0f, 360.0f) - 180.0f;
}

struct GroundYawCase {
  float speed;
  float yawPerSecond;
};
class GroundYawTest : public FlightFixture, public ::testing::WithParamInterface<GroundYawCase> {};

TEST_P(GroundYawTest, JoystickOnTheRunwayYawsAtTwelveDegreesASecondFromSpeedFiveAndNeverRolls) {
  const GroundYawCase c = GetParam();
  MakeJet({0, 1.25f, 0}, c.speed, true);
  Steps(50);  // settle on the wheels
  ASSERT_TRUE(jet->isGrounded && jet->touchedDown);
  // Settling can change the speed, so it is put back to the case's value before the stick is
  // pushed.
  jet->currentSpeed = c.speed;
  Axis("Horizontal", 1);
  Steps(2);
  const glm::vec3 before = jet->GetTransform().EulerAngles();
  Steps(50);
  const glm::vec3 after = jet->GetTransform().EulerAngles();
  EXPECT_NEAR(AngleDelta(after.y, before.y), c.yawPerSecond, 0.5f);
  EXPECT_NEAR(AngleDelta(after.z, before.z), 0, 0.5f);
}
// One speed on each side of the threshold of 5: 20 must turn at the full rate, 4.5 not at all.
INSTANTIATE_TEST_SUITE_P(Speeds, GroundYawTest,
                         ::testing::Values(GroundYawCase{20, 12}, GroundYawCase{4.5f, 0}));

class LiftOffTest : public FlightFixture, public ::testing::WithParamInterface<float> {};

TEST_P(LiftOffTest, PullingUpLiftsOffOnlyFromLandingSpeed) {
  const float speed = GetParam();
  MakeJet({0, 1.25f, 0}, speed, true);
  Steps(50);
  ASSERT_TRUE(jet->isGrounded);
  throttle->SetValue(100);  // accelerating, so the step ends at or above the speed it started with
  jet->maxSpeed = 100;
  jet->currentSpeed = speed;
  Axis("Vertical", -1);
  Steps(1);
  // The limit is read from the jet, and a speed exactly equal to it counts as enough. The same
  // flag then checks both outcomes, so a refused lift-off must also leave the body dynamic and
  // grounded.
  const bool lifted = speed >= jet->landingSpeed;
  EXPECT_EQ(jet->rb->isKinematic, lifted);
  EXPECT_EQ(!jet->isGrounded, lifted);
}
INSTANTIATE_TEST_SUITE_P(Speeds, LiftOffTest, ::testing::Values(50.0f, 60.0f));

TEST_F(ControllerTest, BelowLandingSpeedInTheAirGravityTakesOverWhileItKeepsFlyingForward) {
  MakeJet({0, 100, 0}, 50, false);
  Steps(2);
  EXPECT_EQ(jet->airplaneState, State::Landing);
  EXPECT_FALSE(jet->rb->isKinematic);
  EXPECT_TRUE(jet->rb->useGravity);
  const glm::vec3 start = jet->GetTransform().Position();
  Steps(50);
  const glm::vec3 end = jet->GetTransform().Position();
  EXPECT_NEAR(end.z - start.z, 50, 2);
  // A second of free fall is half of 9.8, or 4.9 m. The tolerance leaves room for the fall speed
  // already gained in the two steps before the start was measured, about 0.4 m/s.
  EXPECT_NEAR(start.y - end.y, 4.9f, 0.6f);
}

TEST_F(ControllerTest, TurboHeatsUpOverheatsAndLocksOutUntilCooledEvenWhenHeld) {
  MakeJet({0, 200, 0}, 100, false);
  jet->currentSpeed = 100;
  Steps(1);
  Turbo(true);
  Steps(2);  // the button is read after the step's turbo rule, so heat starts one step later
  EXPECT_NEAR(jet->turboHeat, 25 * kStep, 1e-4f);
  EXPECT_TRUE(jet->UsingTurbo());
  EXPECT_FLOAT_EQ(jet->maxSpeed, jet->turboSpeed);
  EXPECT_FLOAT_EQ(jet->currentRollSpeed, 200 * 1.0f);
  EXPECT_FLOAT_EQ(jet->currentPitchSpeed, 100 * 0.5f);
  // One counter bounds both loops, so a jet that never overheats or never cools fails the test
  // instead of hanging it. At 25 a second, heating to 100 takes about 200 steps.
  int steps = 1;
  while (!jet->turboOverheat && steps < 1000) {
    Steps(1);
    ++steps;
  }
  ASSERT_TRUE(jet->turboOverheat);
  EXPECT_FLOAT_EQ(jet->turboHeat, 100);
  Steps(1);
  EXPECT_FALSE(jet->UsingTurbo()) << "locked out while held";
  EXPECT_FLOAT_EQ(jet->maxSpeed, 100);
  while (jet->turboOverheat && steps < 2000) {
    Steps(1);
    ++steps;
  }
  EXPECT_LE(jet->turboHeat, 40.0f);
  // The lock opens on the first step that brings the heat to 40 or less, so it can lie below 40 by
  // at most one step of cooling at 10 a second.
  EXPECT_GT(jet->turboHeat, 40.0f - 10 * kStep - 1e-3f);
  Steps(1);
  EXPECT_TRUE(jet->UsingTurbo()) << "the held button works again once cooled";
}

TEST_F(ControllerTest, SpeedHoversAroundTheTendedSpeed) {
  MakeJet({0, 200, 0}, 100, false);
  Steps(1);
  jet->currentSpeed = 99.99f;
  Steps(1);
  // Nothing clamps the speed at 100. Below it the step adds 6 a second, 99.99 + 0.12 = 100.11; now
  // above it, the next step takes off 3 a second, giving 100.05.
  EXPECT_NEAR(jet->currentSpeed, 99.99f + 6 * kStep, 1e-4f);
  Steps(1);
  EXPECT_NEAR(jet->currentSpeed, 99.99f + 6 * kStep - 3 * kStep, 1e-4f);
}

TEST_F(ControllerTest, ReleasingTurboAboveOneFiftySlowsByFifteenThenByThree) {
  MakeJet({0, 500, 0}, 100, false);
  Steps(1);
  // Each starting speed stays on its side of 150 for the whole second, so a single rate applies:
  // 170 - 15 = 155, then 140 - 3 = 137.
  jet->currentSpeed = 170;
  Steps(50);
  EXPECT_NEAR(jet->currentSpeed, 155, 0.5f);
  jet->currentSpeed = 140;
  Steps(50);
  EXPECT_NEAR(jet->currentSpeed, 137, 0.5f);
  EXPECT_FALSE(jet->UsingTurbo());
}

TEST_F(ControllerTest, TiltModeDeadZoneAccumulationAndRecentring) {
  hud->isGyroControll = true;
  MakeJet({0, 200, 0}, 100, false);
  jet->canControll = true;
  Steps(1);
  EXPECT_TRUE(platform::input::Input::GyroEnabled());
  struct Case {
    float rateX;
    float inputV;
  } cases[] = {{-0.05f, 0}, {-0.1f, 0}, {0.1f, 0}, {-0.55f, 0.5f * 0.3f}};
  // The rate goes through the 0.1 dead zone, changes sign and is scaled by 0.3: -0.55 becomes
  // -0.5, then 0.15.
  for (const Case& c : cases) {
    input->SetGyroRate({c.rateX, 0, 0});
    Steps(1);
    EXPECT_NEAR(jet->inputV, c.inputV, 1e-5f) << c.rateX;
  }
  input->SetGyroRate({0, 1, 0});
  Steps(1);
  input->SetGyroRate({0, 0, 0});
  // Still steps must leave the sums alone. Roll keeps 1 × 0.3 from its single step, and pitch
  // keeps the 0.15 left by the last case above.
  Steps(2);
  EXPECT_NEAR(jet->roll, 0.3f, 1e-5f) << "tilt accumulates with no time factor";
  EXPECT_NEAR(jet->pitch, 0.5f * 0.3f, 1e-5f);

  input->SetKey(platform::input::key::kR, true);  // recentre: the phone's attitude now is level
  Steps(1);
  input->SetKey(platform::input::key::kR, false);
  EXPECT_EQ(jet->roll, 0);
  EXPECT_EQ(jet->pitch, 0);
  Steps(100);  // the roll smoothing runs out its last motion
  const glm::quat settled = jet->GetTransform().Rotation();
  Steps(10);
  // A quaternion and its negative are the same rotation, so the dot product's sign is dropped.
  EXPECT_NEAR(std::abs(glm::dot(jet->GetTransform().Rotation(), settled)), 1, 1e-6f)
      << "a still phone after recentring leaves the jet flying straight";
}

TEST_F(ControllerTest, StartsTellListenersAndSetTheGear) {
  MakeJet({0, 200, 0}, 100, true);
  Steps(1);
  int raised = 0;
  // The event belongs to the class and outlives this test, while the callback refers to a local
  // counter; hence the unsubscribe at the end.
  auto token = SimpleAirPlaneController::OnControllerInitilized.Subscribe([&] { ++raised; });
  jet->StartAirBorn(80, nullptr);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(gear->IsOn());
  EXPECT_FALSE(jet->islandingGear);
  EXPECT_FALSE(jet->wheelColliders->ActiveSelf());
  EXPECT_TRUE(jet->rb->isKinematic);
  jet->StartGrounded(0, nullptr);
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(jet->islandingGear);
  EXPECT_TRUE(jet->wheelColliders->ActiveSelf());
  EXPECT_FALSE(jet->rb->isKinematic);
  SimpleAirPlaneController::OnControllerInitilized.Unsubscribe(token);
}

// The mission places the jet on the same frame it is activated, before the controller's first frame:
// the placing must win over the controller's own set-up.
TEST_F(ControllerTest, ARunwayStartBeforeTheFirstFrameIsDynamicWithTheThrottleClosed) {
  MakeJet({0, 1.25f, 0}, 100, true);
  jet->StartGrounded(100, nullptr);
  Steps(1);
  EXPECT_FALSE(jet->rb->isKinematic);
  EXPECT_TRUE(jet->rb->useGravity);
  EXPECT_TRUE(gear->IsOn());
  EXPECT_TRUE(jet->wheelColliders->ActiveSelf());
  EXPECT_EQ(throttle->Value(), 0) << "the pilot opens the throttle";
  // The 100 given to both MakeJet and StartGrounded does not become the jet's speed.
  EXPECT_LT(jet->currentSpeed, 1) << "standing still";
  Steps(5);
  EXPECT_GE(jet->currentSpeed, 0) << "a closed throttle never rolls it backwards";
  EXPECT_EQ(jet->airplaneState, State::Landing);
  EXPECT_FALSE(jet->planeIsDead);
}

TEST_F(ControllerTest, AnAirborneStartBeforeTheFirstFrameShowsTheGearUpLikeTheToggleAndWheels) {
  MakeJet({0, 200, 0}, 100, true);  // the toggle was left down by the last level
  for (auto* leg : {&jet->frontTire, &jet->rightTire, &jet->leftTire})
    *leg = &jet->Owner().CreateChild("Leg");
  jet->StartAirBorn(100, nullptr);
  Steps(2);
  EXPECT_FALSE(gear->IsOn());
  EXPECT_FALSE(jet->islandingGear);
  EXPECT_FALSE(jet->wheelColliders->ActiveSelf());
  EXPECT_TRUE(jet->rb->isKinematic);
  EXPECT_NEAR(jet->frontTire->GetTransform().LocalEulerAngles().x, 85, 0.5f) << "legs drawn up at once";
  // Only the size of the side leg's fold matters here, not which way it turns about z.
  EXPECT_NEAR(std::abs(jet->leftTire->GetTransform().LocalEulerAngles().z), 85, 0.5f);
}

class AileronTest : public FlightFixture, public ::testing::WithParamInterface<float> {};

TEST_P(AileronTest, FullStickMovesTheAileronsWhateverTheRollSensitivity) {
  MakeJet({0, 300, 0}, 100, false);
  jet->airBornRoll_nonGyro = GetParam();
  jet->rightFlapers = {&jet->Owner().CreateChild("RightAileron")};
  jet->leftFlapers = {&jet->Owner().CreateChild("LeftAileron")};
  Steps(1);
  Axis("Horizontal", 1);
  Steps(150);
  // AngleDelta against 0 turns an Euler angle such as 330 into -30, so the opposite deflections of
  // the two sides can be compared by sign.
  EXPECT_LT(AngleDelta(jet->rightFlapers[0]->GetTransform().LocalEulerAngles().x, 0), -30);
  EXPECT_GT(AngleDelta(jet->leftFlapers[0]->GetTransform().LocalEulerAngles().x, 0), 30);
  Axis("Horizontal", 0.2f);  // a light touch leaves them at rest
  Steps(100);
  EXPECT_NEAR(AngleDelta(jet->rightFlapers[0]->GetTransform().LocalEulerAngles().x, 0), 0, 1);
}
INSTANTIATE_TEST_SUITE_P(Sensitivities, AileronTest, ::testing::Values(0.4f, 0.45f, 0.5f, 0.65f));

}  // namespace
