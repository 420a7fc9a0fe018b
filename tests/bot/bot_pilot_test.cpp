#include "bot/bot_pilot.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using game::AimWithRoomToTurn;
using game::BankDegrees;
using game::SteerTowards;
using game::StickInput;

constexpr float kRollSpeed = 200;  // the jets' full-stick rates, degrees a second
constexpr float kPitchSpeed = 100;

glm::quat Axis(float degrees, glm::vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), axis);
}

// Yaw (positive turns +z towards +x), then climb, then bank (positive: right wing down), as the
// flight controller composes its local turns.
glm::quat Attitude(float yaw, float climb, float bank) {
  return Axis(yaw, {0, 1, 0}) * Axis(-climb, {1, 0, 0}) * Axis(-bank, {0, 0, 1});
}

TEST(BankDegrees, ReadsTheRollOfTheWings) {
  struct Row {
    float bank;
    float climb;
  };
  for (const Row r : {Row{0, 0}, Row{30, 0}, Row{-45, 0}, Row{80, 20}, Row{-120, -10}}) {
    SCOPED_TRACE(std::to_string(r.bank) + " at climb " + std::to_string(r.climb));
    EXPECT_NEAR(BankDegrees(Attitude(37, r.climb, r.bank)), r.bank, 0.5f);
  }
  EXPECT_NEAR(std::fabs(BankDegrees(Attitude(0, 0, 180))), 180, 0.5f);
}

// From level flight along +z, the first stick a target asks for.
TEST(SteerTowards, FirstStickFromLevelFlight) {
  struct Row {
    const char* what;
    glm::vec3 target;
    int roll;   // sign expected: +1 right, -1 left, 0 neutral
    int pitch;  // -1 nose up, +1 nose down, 0 neutral
  };
  const Row rows[] =
      {
          {"ahead", {0, 0, 500}, 0, 0},        {"right", {300, 0, 500}, 1, 0},
          {"left", {-300, 0, 500}, -1, 0},     {"above", {0, 80, 500}, 0, -1},
          {"just below", {0, -20, 500}, 0, 1},  // a shallow dive is pushed, wings level
      };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const StickInput s = SteerTowards(glm::quat(1, 0, 0, 0), {0, 0, 0}, r.target, kRollSpeed, kPitchSpeed);
    auto sign = [](float v) { return v > 0.02f ? 1 : v < -0.02f ? -1 : 0; };
    EXPECT_EQ(sign(s.roll), r.roll);
    EXPECT_EQ(sign(s.pitch), r.pitch);
  }
}

TEST(SteerTowards, DegenerateInputsGiveANeutralStick) {
  const glm::quat level(1, 0, 0, 0);
  const glm::vec3 at(10, 100, -20);
  for (const glm::vec3 aim : {at, glm::vec3(NAN, 0, 0), glm::vec3(INFINITY, 0, 0)}) {
    const StickInput s = SteerTowards(level, at, aim, kRollSpeed, kPitchSpeed);
    EXPECT_EQ(s.roll, 0);
    EXPECT_EQ(s.pitch, 0);
  }
  // A jet whose rates read zero (not started yet) gets no stick, not a division by zero.
  const StickInput s = SteerTowards(level, at, {500, 100, 500}, 0, 0);
  EXPECT_EQ(s.roll, 0);
  EXPECT_EQ(s.pitch, 0);
}

TEST(SteerTowards, StickScalesWithTheJetsRates) {
  const glm::quat banked = Attitude(0, 0, 30);
  const glm::vec3 target(200, 30, 600);
  const StickInput fast = SteerTowards(banked, {}, target, kRollSpeed, kPitchSpeed);
  const StickInput slow = SteerTowards(banked, {}, target, kRollSpeed * 2, kPitchSpeed * 2);
  EXPECT_NEAR(slow.roll, fast.roll / 2, 1e-4f);
  EXPECT_NEAR(slow.pitch, fast.pitch / 2, 1e-4f);
}

// Flies the stick as the controller does (roll about the nose, then pitch about the wings, nose
// ahead at constant speed) with a fixed step, and reports the closest pass to the target.
float ClosestPass(glm::quat attitude, glm::vec3 position, glm::vec3 target, float seconds) {
  constexpr float kDt = 0.02f, kSpeed = 90;
  float closest = glm::length(target - position);
  for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
    const StickInput s = SteerTowards(attitude, position, target, kRollSpeed, kPitchSpeed);
    attitude =
        attitude * Axis(-s.roll * kRollSpeed * kDt, {0, 0, 1}) * Axis(s.pitch * kPitchSpeed * kDt, {1, 0, 0});
    attitude = glm::normalize(attitude);
    position += attitude * glm::vec3(0, 0, 1) * (kSpeed * kDt);
    closest = std::fmin(closest, glm::length(target - position));
  }
  return closest;
}

// Each start once left the jet flying away for good: a bank held with no pull, or a climbing orbit.
// A pass within 20 m goes through a 40 m ring.
TEST(SteerTowards, ReachesTargetsFromAwkwardStarts) {
  struct Row {
    const char* what;
    glm::quat attitude;
    glm::vec3 position;
    glm::vec3 target;
  };
  const Row rows[] = {
      {"gentle turn", Attitude(0, 0, 0), {-900, 150, -269}, {-760, 165, 150}},
      {"hard turn after a gate", Attitude(0, 0, 0), {0, 130, 1150}, {-380, 165, 1450}},
      {"target behind", Attitude(0, 0, 0), {0, 200, 0}, {0, 200, -600}},
      {"climbing away, banked, target behind and below",
       Attitude(30, 40, 65),
       {-800, 400, 200},
       {-760, 165, -400}},
      {"inverted", Attitude(90, 0, 180), {0, 300, 0}, {400, 250, 400}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_LT(ClosestPass(r.attitude, r.position, r.target, 40), 20.0f);
  }
}

// A checkpoint abeam and close lies inside the turn: the bot flies on, level with it, until it is far
// enough to turn back in; one ahead, or far off, is aimed at straight away.
TEST(AimWithRoomToTurn, FliesOnPastACheckpointTooCloseToTurnIntoThenComesBack) {
  const glm::vec3 north(0, 0, 1);
  struct Row {
    const char* name;
    glm::vec3 goal;
    bool flyOn;
  };
  const Row rows[] = {
      {"ahead and close", {0, 200, 200}, false},
      {"abeam and close", {150, 260, 0}, true},
      {"behind and close", {0, 200, -250}, true},
      {"abeam and far", {900, 200, 0}, false},
      {"60 degrees off and close", {173, 200, 100}, false},
  };
  for (const Row& r : rows) {
    bool extending = false;
    const glm::vec3 aim = AimWithRoomToTurn(r.goal, {0, 200, 0}, north, extending);
    EXPECT_EQ(extending, r.flyOn) << r.name;
    if (r.flyOn) {
      EXPECT_NEAR(aim.x, 0, 1e-3) << r.name << ": straight on";
      EXPECT_GT(aim.z, 100) << r.name;
      EXPECT_FLOAT_EQ(aim.y, r.goal.y) << r.name << ": at the checkpoint's height";
    } else {
      EXPECT_EQ(aim, r.goal) << r.name;
    }
  }
  // Flying on keeps going while the checkpoint is still near, even once it lies behind; far enough
  // out it turns back in.
  bool extending = false;
  const glm::vec3 goal(150, 200, 0);
  AimWithRoomToTurn(goal, {0, 200, 0}, north, extending);
  ASSERT_TRUE(extending);
  EXPECT_NE(AimWithRoomToTurn(goal, {0, 200, 400}, north, extending), goal);
  EXPECT_EQ(AimWithRoomToTurn(goal, {0, 200, 560}, north, extending), goal);
  EXPECT_FALSE(extending);
  EXPECT_EQ(AimWithRoomToTurn(goal, {0, 200, 560}, glm::vec3(0.0f), extending), goal) << "no heading: aim";
}

}  // namespace
