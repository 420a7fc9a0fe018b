#include "flight/touchdown.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "flight_fixture.h"

namespace {

using game::Touchdown;

// A heading of `yaw` with the nose `noseDown` degrees below the horizon and the wings banked `bank`.
glm::quat Attitude(float yaw, float noseDown, float bank = 0) {
  return glm::quat(glm::radians(glm::vec3(0, yaw, 0))) * glm::quat(glm::radians(glm::vec3(noseDown, 0, 0))) *
         glm::quat(glm::radians(glm::vec3(0, 0, bank)));
}

TEST(TouchdownRules, WhichTouchDownsPutTheJetOnItsWheels) {
  const struct {
    const char* what;
    float speed;
    bool gearDown;
    glm::quat attitude;
    bool lands;
  } cases[] = {
      {"at landing speed, as always", 60, false, Attitude(0, 30), true},
      {"on the approach, gear down, 4 degrees down", 65, true, Attitude(30, 4), true},
      {"at the top of the band", 72, true, Attitude(0, 4), true},
      {"above the band", 72.5f, true, Attitude(0, 4), false},
      {"belly: gear up", 65, false, Attitude(0, 4), false},
      {"nose first", 65, true, Attitude(0, 15), false},
      {"steep bank", 65, true, Attitude(0, 4, 30), false},
      {"flying level: not coming down", 65, true, Attitude(0, 0), false},
      {"climbing away after a lift-off", 65, true, Attitude(0, -5), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Touchdown::Lands(c.speed, 60, c.gearDown, c.attitude), c.lands) << c.what;
}

TEST(TouchdownRules, OnItsWheelsTheJetKeepsItsHeadingWithNoseAndWingsLevel) {
  const glm::quat wheels = Touchdown::OnWheels(Attitude(40, 6, 10));
  const glm::vec3 forward = wheels * glm::vec3(0, 0, 1);
  EXPECT_NEAR(forward.y, 0, 1e-5f);
  EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 40, 1e-3f);
  EXPECT_NEAR((wheels * glm::vec3(1, 0, 0)).y, 0, 1e-5f);
}

struct Approach {
  const char* what;
  float speed;
  bool gearDown;
  float noseDown;  // degrees
  bool lands;
};

class TouchdownTest : public FlightFixture, public ::testing::WithParamInterface<Approach> {};

// A jet flown down onto the ground at its approach speed, the throttle closed once it touches: a
// gentle landing rolls to a stop on its wheels within a few hundred metres; the rest crash.
TEST_P(TouchdownTest, AnApproachEndsOnTheWheelsOrInACrash) {
  const Approach a = GetParam();
  MakeJet({0, 12, 0}, a.speed, a.gearDown);
  jet->GetTransform().SetRotation(Attitude(0, a.noseDown));
  for (int i = 0; i < 1000 && !jet->touchedDown && !jet->planeIsDead; ++i)
    Steps(1);
  ASSERT_TRUE(jet->touchedDown || jet->planeIsDead) << a.what << ": never came down";
  const float touchdownZ = jet->GetTransform().Position().z;
  throttle->SetValue(0);
  Steps(750);
  EXPECT_EQ(!jet->planeIsDead, a.lands) << a.what;
  if (!a.lands) return;
  EXPECT_TRUE(jet->isGrounded) << a.what;
  EXPECT_LE(jet->currentSpeed, 5) << a.what;
  EXPECT_NEAR((jet->GetTransform().Rotation() * glm::vec3(0, 0, 1)).y, 0, 1e-3f) << a.what << ": not level";
  // The brakes: from 65 m/s a roll-out of about 65² / (2 × 8) = 264 m.
  EXPECT_LT(jet->GetTransform().Position().z - touchdownZ, 320) << a.what;
}
INSTANTIATE_TEST_SUITE_P(Approaches, TouchdownTest,
                         ::testing::Values(Approach{"gentle, gear down", 65, true, 4, true},
                                           Approach{"gear up", 65, false, 4, false},
                                           Approach{"too fast", 80, true, 4, false},
                                           Approach{"nose first", 65, true, 15, false}));

}  // namespace
