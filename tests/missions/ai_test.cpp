/*
 * Checks the steering of three AI components against hand-computed values. JetAI turns the
 * direction to its current waypoint into roll, yaw and pitch inputs on the jet's controller, and
 * moves on through its list as waypoints are reached. AirplaneAI has no such controller and moves
 * and banks its own transform toward a target, while CivilianJet looks up the cart that carries
 * it. Most expectations hold after a single step, so they depend on the 0.02 s frame time.
 */
#include <cmath>
#include <numbers>

#include "platform/camera/path_cart.h"
#include "platform/core/log.h"

#include "../flight/flight_fixture.h"
#include "missions/airplane_ai.h"
#include "missions/civilian_jet.h"
#include "missions/jet_ai.h"

namespace {

using game::JetAI;
using platform::SceneObject;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFrame = 0.02f;  // the fixture's frame time: one physics step a frame
constexpr float kGain = 2;       // default sensitivities

// The roll is given as a size and a separate sign because a target directly behind may be turned
// to from either side; its sign of 0 skips that check.
struct SteerCase {
  const char* name;
  float jetHeight;   // above the ground, so also the altitude reading
  glm::vec3 target;  // relative to the jet, which faces +Z
  float rollInput;   // expected |inputH|
  float rollSign;    // +1 right, -1 left, 0 none
  float pitchInput;  // expected inputV
};

class JetAISteerTest : public FlightFixture, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(JetAISteerTest, HeadingAndClimbErrorsBecomeStickInputs) {
  const SteerCase& c = GetParam();
  MakeJet({0, c.jetHeight, 0}, 0, false);
  SceneObject& wp = scene->CreateObject("Waypoint");
  wp.GetTransform().localPosition = glm::vec3(0, c.jetHeight, 0) + c.target;
  auto* ai = jet->Owner().AddComponent<JetAI>();
  ai->checkPoints = {&wp};
  Steps(1);
  ASSERT_EQ(ai->target.Get(), &wp);
  ASSERT_EQ(ai->controller.Get(), jet);
  EXPECT_TRUE(jet->isAI);
  // Input is the heading error in radians times gain times frame time: a target at a right angle
  // gives 1.5708 * 2 * 0.02, about 0.063.
  EXPECT_NEAR(std::abs(jet->inputH), c.rollInput, 1e-4f);
  if (c.rollSign != 0) {
    EXPECT_EQ(jet->inputH > 0, c.rollSign > 0);
  }
  // The yaw flags follow the sign of the roll input, and both must be off when it is 0.
  EXPECT_EQ(jet->inputYawRight, jet->inputH > 0);
  EXPECT_EQ(jet->inputYawLeft, jet->inputH < 0);
  // Negative input climbs: a target 45 degrees up gives -0.785 * 2 * 0.02, about -0.031. At 9.9 m
  // the error is replaced by a fixed climb of -1, giving -0.04 although the target is far below;
  // at 10.5 m the target is followed down again.
  EXPECT_NEAR(jet->inputV, c.pitchInput, 1e-4f);
}

// The aim point is 4 m above the waypoint, so a waypoint 4 m below the nose is dead ahead.
const SteerCase kSteerCases[] = {
    {"StraightAhead", 100, {0, -4, 2000}, 0, 0, 0},
    {"DirectlyBehind", 100, {0, -4, -2000}, kPi* kGain* kFrame, 0, -kPi* kGain* kFrame},
    {"ToTheRight", 100, {2000, -4, 0}, kPi / 2 * kGain* kFrame, 1, 0},
    {"ToTheLeft", 100, {-2000, -4, 0}, kPi / 2 * kGain* kFrame, -1, 0},
    {"FortyFiveDegreesUp", 100, {0, 1996, 2000}, 0, 0, -kPi / 4 * kGain* kFrame},
    {"LowAndTargetFarBelowStillClimbs", 9.9f, {0, -500, 2000}, 0, 0, -kGain* kFrame},
    {"AtTenMetresFollowsTheTargetDown", 10.5f, {0, -2004, 2000}, 0, 0, kPi / 4 * kGain* kFrame},
};

// GoogleTest needs these names to be unique within the suite and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, JetAISteerTest, ::testing::ValuesIn(kSteerCases),
                         [](const ::testing::TestParamInfo<SteerCase>& row) { return row.param.name; });

using AiTest = FlightFixture;

TEST_F(AiTest, JetAIFliesItsWaypointsInTurnAndWrapsToTheFirst) {
  MakeJet({0, 100, 0}, 0, false);
  SceneObject* wps[3];
  for (int i = 0; i < 3; ++i) {
    wps[i] = &scene->CreateObject("Waypoint");
    wps[i]->GetTransform().localPosition = {300.0f * static_cast<float>(i), 150, 500};
  }
  auto* ai = jet->Owner().AddComponent<JetAI>();
  ai->checkPoints = {wps[0], wps[1], wps[2]};
  Steps(1);
  EXPECT_EQ(ai->target.Get(), wps[0]);  // far away: still the first
  // The offset's 4 m puts the jet level with the aim point, leaving 9 m between them. After the
  // last waypoint (2 + 1) % 3 gives 0, the first again.
  for (int i = 0; i < 3; ++i) {
    // Within waypointDistance of the aim point above the current waypoint.
    jet->GetTransform().SetPosition(wps[i]->GetTransform().Position() + glm::vec3(0, 4, 9));
    Steps(1);
    EXPECT_EQ(ai->currentCheckpoint, (i + 1) % 3);
    EXPECT_EQ(ai->target.Get(), wps[(i + 1) % 3]);
  }
}

TEST_F(AiTest, JetAIWithoutWaypointsOrControllerSteersNothing) {
  MakeJet({0, 100, 0}, 0, false);
  SceneObject& wp = scene->CreateObject("Waypoint");
  wp.GetTransform().localPosition = {2000, 100, 0};
  auto* ai = jet->Owner().AddComponent<JetAI>();
  ai->checkPoints = {&wp, &wp};
  Steps(1);
  // Proves there is a roll input to clear; without it the zeros below could be values that were
  // never set.
  ASSERT_GT(jet->inputH, 0);
  ai->checkPoints.clear();  // emptied under it, target still set
  Steps(2);
  EXPECT_EQ(jet->inputH, 0);
  EXPECT_EQ(jet->inputV, 0);
  EXPECT_FALSE(jet->inputYawLeft || jet->inputYawRight);

  // An index left out of range by scene data wraps into the list on reaching the waypoint.
  ai->checkPoints = {&wp, &wp, &wp};
  ai->currentCheckpoint = 7;
  jet->GetTransform().SetPosition(wp.GetTransform().Position());
  Steps(1);
  // Reaching the waypoint advances 7 to 8, and 8 % 3 is 2.
  EXPECT_EQ(ai->currentCheckpoint, 2);

  SceneObject& bare = scene->CreateObject("NoController");
  // Capturing starts before the component exists, so an error from its start is counted as well.
  // Target and list are filled in, which leaves the controller as the one thing lacking, and three
  // steps must still log a single error.
  platform::log::Capture log;
  auto* lonely = bare.AddComponent<JetAI>();
  lonely->target = &wp;
  lonely->checkPoints = {&wp};
  Steps(3);
  EXPECT_EQ(log.Count(platform::log::Level::Error), 1);
  EXPECT_FALSE(lonely->controller);
}

struct BankCase {
  const char* name;
  float targetBearing;  // degrees right of the nose
  float yaw, roll;      // degrees after one frame
};

class AirplaneAIBankTest : public FlightFixture, public ::testing::WithParamInterface<BankCase> {};

TEST_P(AirplaneAIBankTest, TurnsPartOfTheWayAndBanksByWhatIsLeftUpToTheLimit) {
  const BankCase& c = GetParam();
  SceneObject& plane = scene->CreateObject("Plane");
  SceneObject& goal = scene->CreateObject("Goal");
  // Bearing 0 is +Z and positive is to the right, hence sine for x and cosine for z.
  const float b = glm::radians(c.targetBearing);
  goal.GetTransform().localPosition = glm::vec3(std::sin(b), 0, std::cos(b)) * 100.0f;
  auto* ai = plane.AddComponent<game::AirplaneAI>();
  ai->target = &goal;
  Steps(1);
  // 5 m/s for one frame, straight at the target.
  EXPECT_NEAR(glm::length(plane.GetTransform().Position()), 5 * kFrame, 1e-5f);
  // The path goes straight to the goal even though the nose has turned just 9 of 90 degrees, so
  // movement does not follow the facing.
  EXPECT_GT(glm::dot(glm::normalize(plane.GetTransform().Position()),
                     glm::normalize(goal.GetTransform().Position())),
            0.9999f);
  // Slerp by frame time × turnSpeed = 0.1 of the way; the bank is the remaining 0.9, capped at 45.
  const glm::vec3 e = plane.GetTransform().EulerAngles();
  // remainder folds whole turns away, so a yaw read as 351 matches an expected -9. For 90 degrees
  // the plane yaws 9 and the 81 left are capped to a bank of 45; for 10 degrees it yaws 1 and
  // banks 9.
  EXPECT_NEAR(std::remainder(e.y - c.yaw, 360.0f), 0, 0.01f);
  EXPECT_NEAR(std::remainder(e.z - c.roll, 360.0f), 0, 0.01f);
  EXPECT_NEAR(std::remainder(e.x, 360.0f), 0, 0.01f);
}

const BankCase kBankCases[] = {
    {"HardRight", 90, 9, 45},
    {"HardLeft", -90, -9, -45},
    {"GentleRight", 10, 1, 9},
};

INSTANTIATE_TEST_SUITE_P(Cases, AirplaneAIBankTest, ::testing::ValuesIn(kBankCases),
                         [](const ::testing::TestParamInfo<BankCase>& row) { return row.param.name; });

TEST_F(AiTest, AirplaneAIHoldsWithinItsDistanceAndResumesWhenTheTargetMovesAway) {
  SceneObject& plane = scene->CreateObject("Plane");
  SceneObject& goal = scene->CreateObject("Goal");
  goal.GetTransform().localPosition = {0, 0, 30};
  auto* ai = plane.AddComponent<game::AirplaneAI>();
  ai->target = &goal;
  // The plane has 20 m to cover before the 10 m limit, 4 s at 5 m/s, so it has been holding for
  // about two seconds.
  Seconds(6, kFrame);
  const float held = glm::distance(plane.GetTransform().Position(), goal.GetTransform().Position());
  EXPECT_LE(held, 10.0f);
  // A frame covers 0.1 m, so the plane must stop on the first frame inside the limit, between 9.9
  // and 10 m.
  EXPECT_GT(held, 10.0f - 5 * kFrame);
  const glm::vec3 at = plane.GetTransform().Position();
  Steps(10);
  EXPECT_EQ(plane.GetTransform().Position(), at);
  goal.GetTransform().localPosition.z += 50;
  Steps(1);
  EXPECT_GT(plane.GetTransform().Position().z, at.z);

  ai->target.Reset();
  const glm::vec3 stopped = plane.GetTransform().Position();
  Steps(5);
  EXPECT_EQ(plane.GetTransform().Position(), stopped);
}

TEST_F(AiTest, CivilianJetFindsTheCartThatCarriesIt) {
  SceneObject& cartObject = scene->CreateObject("Cart");
  auto* cart = cartObject.AddComponent<platform::camera::PathCart>();
  // The cart is two levels up, so looking at the direct parent alone would not find it.
  auto* civilian = cartObject.CreateChild("Airliner").CreateChild("Body").AddComponent<game::CivilianJet>();
  Steps(1);
  EXPECT_EQ(civilian->cart.Get(), cart);
}

}  // namespace
