/*
 * Drives a four-wheeled test car through the physics world and checks suspension, rolling,
 * braking, side grip and ground reports. Build assembles the car once per test; the tests then
 * advance the world with Steps and read the body's height and velocity. The wheel pointers kept by
 * the fixture let a test change the brakes or query contacts between steps.
 */
#include <glm/gtc/constants.hpp>
#include <gmock/gmock.h>

#include "platform/physics/wheel_collider.h"

#include "physics_fixture.h"

using namespace platform;
using namespace platform::physics;

namespace {

struct WheelsTest : PhysicsTest {
  // Each spring carries 200 * 9.81 / 4 = 490.5 N and so sags 490.5 / 20000 = 0.0245 m, which puts
  // kRestY near 0.925.
  static constexpr float kMass = 200.0f, kRadius = 0.35f, kTravel = 0.3f, kSpring = 20000.0f;
  // Resting height of the car's origin: wheel tops sit 0.3 below it, over radius + travel - sag.
  static constexpr float kRestY = 0.3f + kRadius + kTravel - kMass * 9.81f / 4.0f / kSpring;

  SceneObject* car = nullptr;
  Rigidbody* rb = nullptr;
  std::vector<WheelCollider*> wheels;

  void Build(bool kinematic, float y) {
    car = &Object("Car", glm::vec3(0.0f, y, 0.0f));
    Box(*car, glm::vec3(2.0f, 0.4f, 4.0f));
    rb = Body(*car, kinematic);
    rb->mass = kMass;
    for (glm::vec3 at : {glm::vec3(-0.9f, -0.3f, 1.5f), glm::vec3(0.9f, -0.3f, 1.5f),
                         glm::vec3(-0.9f, -0.3f, -1.5f), glm::vec3(0.9f, -0.3f, -1.5f)}) {
      SceneObject& o = car->CreateChild("Wheel");
      o.GetTransform().localPosition = at;
      auto* w = o.AddComponent<WheelCollider>();
      w->radius = kRadius;
      w->suspensionDistance = kTravel;
      w->spring = kSpring;
      w->damper = 2000.0f;
      wheels.push_back(w);
    }
  }
  float Y() const { return car->GetTransform().localPosition.y; }
};

TEST_F(WheelsTest, WheelsHoldTheBodyUpOnItsSprings) {
  Floor();
  Build(false, 1.5f);
  Steps(150);
  EXPECT_NEAR(Y(), kRestY, 0.01f);
  EXPECT_NEAR(rb->Velocity().y, 0.0f, 0.01f);
  for (WheelCollider* w : wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Floor");
    EXPECT_NEAR(hit.force, kMass * 9.81f / 4.0f, 5.0f) << "each wheel carries a quarter";
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  }
  EXPECT_NEAR(glm::degrees(glm::angle(car->GetTransform().localRotation)), 0.0f, 0.5f) << "stays level";
}

TEST_F(WheelsTest, WheelsRollFreelyBrakeToAStopAndHoldSideways) {
  Floor();
  // Starting at the resting height keeps a drop and its bounce out of the speed checks.
  Build(false, kRestY);
  Steps(20);
  rb->SetVelocity(glm::vec3(0.0f, 0.0f, 5.0f));
  Steps(100);
  EXPECT_GT(rb->Velocity().z, 4.5f) << "no drive torque: only rolling resistance slows it";
  EXPECT_NEAR(rb->Velocity().x, 0.0f, 0.01f);
  // Rolling without slip ties the two speeds: 5 m/s on a 0.35 m wheel is 5 / 2.199 * 60, about 136
  // rpm.
  EXPECT_NEAR(wheels[0]->Rpm(), rb->Velocity().z / (2.0f * glm::pi<float>() * kRadius) * 60.0f, 1.0f);
  EXPECT_NEAR(Y(), kRestY, 0.02f);

  for (WheelCollider* w : wheels)
    w->brakeTorque = 1500.0f;
  Steps(75);
  EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 0.05f) << "brakes stop it";
  // The brakes come off first, so that the stop checked below is down to side grip alone.
  for (WheelCollider* w : wheels)
    w->brakeTorque = 0.0f;

  rb->SetVelocity(glm::vec3(3.0f, 0.0f, 0.0f));
  Steps(50);
  EXPECT_NEAR(rb->Velocity().x, 0.0f, 0.05f) << "side grip stops a sideways slide";
}

TEST_F(WheelsTest, WheelsOfAKinematicBodyOnlyReportTheGround) {
  Floor();
  Build(true, kRestY);
  Steps(10);
  EXPECT_FLOAT_EQ(Y(), kRestY);
  for (WheelCollider* w : wheels)
    EXPECT_TRUE(w->IsGrounded());
  // With the car at 5 the wheel centres are at 4.7, while radius plus travel reaches only 0.65, so
  // no wheel touches the floor.
  car->GetTransform().localPosition.y = 5.0f;
  Steps(1);
  for (WheelCollider* w : wheels) {
    EXPECT_FALSE(w->IsGrounded());
    WheelHit hit;
    EXPECT_FALSE(w->GetGroundHit(hit));
  }
}

}  // namespace
