/*
 * Changes the make-up of a physics world while it runs: colliders turn from solid to trigger and
 * back, bodies are added and destroyed, and the physics world itself is installed late and removed
 * before or after the World it serves. The changes are made between steps, and the tests then step
 * on and check which Rigidbody a collider belongs to and where the objects come to rest.
 */
#include <gmock/gmock.h>

#include "physics_fixture.h"

using namespace platform;
using namespace platform::physics;
using ::testing::Contains;

namespace {

using StructureTest = PhysicsTest;

// Flies its object forward along +z every physics step, as the flight controller does.
struct Forward : Component {
  // Units per second: a step of 0.02 s moves the object by 0.2.
  float speed = 10.0f;
  void OnPhysicsStep() override { GetTransform().localPosition.z += speed * Time::DeltaTime(); }
};

TEST_F(StructureTest, CrashSensorsTurnSolidAndJoinTheFallingAircraft) {
  Floor();
  SceneObject& tower = Object("Tower", glm::vec3(0.0f, 3.0f, 12.0f));
  Box(tower, glm::vec3(4.0f));
  SceneObject& jet = Object("Jet", glm::vec3(0.0f, 3.0f, 0.0f));
  Rigidbody* body = Body(jet, true);
  body->useGravity = false;
  jet.AddComponent<Forward>();
  SceneObject& sensors = jet.CreateChild("Sensors");
  SceneObject& nose = sensors.CreateChild("Nose");
  nose.GetTransform().localPosition = glm::vec3(0.0f, 0.0f, 1.0f);
  // The nose has no body of its own, so it belongs to the jet's, found two levels up past
  // "Sensors".
  BoxCollider* noseBox = Box(nose, glm::vec3(0.5f));
  SceneObject& belly = sensors.CreateChild("Belly");
  belly.GetTransform().localPosition = glm::vec3(0.0f, -1.0f, 0.0f);
  BoxCollider* bellyBox = Box(belly, glm::vec3(1.0f, 0.5f, 1.0f));
  std::vector<std::string> journal;
  bool hit = false;
  nose.AddComponent<TriggerLog>(&journal)->onEnter = [&](Collider&) { hit = true; };
  Steps(2);
  EXPECT_EQ(noseBox->AttachedRigidbody(), body) << "solid parts of the jet until the sensors are made";

  // Start-up: every collider below the sensor root becomes a trigger with its own kinematic body.
  for (BoxCollider* sensor : {noseBox, bellyBox}) {
    sensor->isTrigger = true;
    // A body on the sensor's own object takes the collider away from the jet's body. Being
    // kinematic, it still rides along with the jet's transform.
    Rigidbody* own = Body(sensor->Owner(), true);
    own->useGravity = false;
    own->collisionDetectionMode = CollisionDetectionMode::ContinuousSpeculative;
  }
  // The nose front starts at 1 + 0.25 and the tower's near face is at 12 - 2 = 10, so 8.75 units
  // lie between them. The limit makes a missed contact fail the check below instead of looping for
  // ever.
  for (int i = 0; i < 200 && !hit; ++i)
    Steps(1);
  ASSERT_THAT(journal, Contains("Nose.enter:Tower"));
  EXPECT_EQ(noseBox->AttachedRigidbody(), nose.GetComponent<Rigidbody>());

  // The crash: the jet becomes dynamic, its sensors solid, and their own bodies go.
  jet.GetComponent<Forward>()->SetEnabled(false);
  // Forward is switched off before this, or it would go on writing the position of a body that the
  // simulation now moves.
  body->isKinematic = false;
  body->useGravity = true;
  for (BoxCollider* sensor : {noseBox, bellyBox}) {
    sensor->isTrigger = false;
    // Nothing attaches the collider to the jet by hand: with its own body gone, it has to fall
    // back to the next one up.
    Destroy(*sensor->Owner().GetComponent<Rigidbody>());
  }
  Steps(250);
  EXPECT_EQ(noseBox->AttachedRigidbody(), body);
  EXPECT_EQ(bellyBox->AttachedRigidbody(), body);
  EXPECT_NEAR(belly.GetTransform().Position().y, 0.25f, 0.05f) << "the belly rests on the floor";
  EXPECT_LT(nose.GetTransform().Position().z + 0.25f, 12.0f - 2.0f + 0.05f)
      << "the solid nose stays out of the tower";
}

TEST_F(StructureTest, BodiesAndCollidersMayComeAndGoAtAnyStep) {
  Floor();
  SceneObject& crate = Object("Crate", glm::vec3(0.0f, 2.0f, 0.0f));
  BoxCollider* crateBox = Box(crate, glm::vec3(1.0f));
  SceneObject& ball = Object("Ball", glm::vec3(0.0f, 5.0f, 0.0f));
  ball.AddComponent<SphereCollider>();
  Body(ball)->constraints = RigidbodyConstraints::kFreezeRotation;
  auto y = [](SceneObject& o) { return o.GetTransform().localPosition.y; };

  // Resting heights follow from the sizes. The static crate's top is at 2 + 0.5, so the ball of
  // radius 0.5 rests at 3.0; with the crate on the floor it rests at 1.5, and with the crate's
  // collider off at 0.5.
  Steps(150);
  EXPECT_NEAR(y(ball), 3.0f, 0.02f) << "resting on the static crate";
  Rigidbody* crateBody = Body(crate);
  crateBody->constraints = RigidbodyConstraints::kFreezeRotation;
  Steps(150);
  EXPECT_NEAR(y(crate), 0.5f, 0.02f) << "a body added later makes the crate fall";
  EXPECT_NEAR(y(ball), 1.5f, 0.02f);
  Destroy(*crateBody);
  Steps(50);
  EXPECT_NEAR(y(crate), 0.5f, 0.02f) << "static again where it lies";
  EXPECT_EQ(crateBox->AttachedRigidbody(), nullptr);
  EXPECT_NEAR(y(ball), 1.5f, 0.02f);
  crateBox->SetEnabled(false);
  Steps(100);
  EXPECT_NEAR(y(ball), 0.5f, 0.02f) << "a disabled collider holds nothing up";
}

TEST(PhysicsWorldLifetimeTest, JoinsLiveComponentsAndOutlivesOrPrecedesItsWorld) {
  Layers::Reset();
  // Either object may be destroyed first, so both orders are run.
  for (bool physicsFirst : {true, false}) {
    auto world = std::make_unique<World>();
    Time::SetFixedDeltaTime(0.02f);
    SceneObject& ball = world->CreateScene("S").CreateObject("Ball");
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    auto physics = PhysicsWorld::Install(*world);
    EXPECT_EQ(physics->Counts().bodies, 1) << "components live before the install join it";
    for (int i = 0; i < 10; ++i)
      world->RunFrame(0.02f);
    EXPECT_LT(ball.GetTransform().localPosition.y, 0.0f);
    if (physicsFirst) {
      physics.reset();
      const float y = ball.GetTransform().localPosition.y;
      world->RunFrame(0.02f);
      // The ball was already falling, so even one more simulated step would change its height;
      // exact equality is meant.
      EXPECT_EQ(ball.GetTransform().localPosition.y, y) << "no physics, no motion";
      world.reset();
    } else {
      world.reset();
      // The physics world is still there after its World has gone, and must have let go of the
      // bodies that went with it.
      EXPECT_EQ(physics->Counts().bodies, 0);
      physics.reset();
    }
  }
}

}  // namespace
