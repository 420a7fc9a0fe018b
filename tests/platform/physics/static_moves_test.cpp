#include <functional>
#include <string>

#include "physics_fixture.h"

using namespace platform;
using namespace platform::physics;

namespace {

// A static crate on a stand, left alone long enough for the world to treat it as resting, then moved
// in one of the ways game code moves things. The next step must see it at its new place only.
struct StaticMovesTest : PhysicsTest {
  using PhysicsTest::Object;
  using PhysicsTest::Steps;
  SceneObject* stand = nullptr;
  SceneObject* crate = nullptr;
  BoxCollider* box = nullptr;

  // Each case gets its own lane along z, away from the others.
  float lane = 0.0f;

  void SetUp() override {
    PhysicsTest::SetUp();
    Build();
  }
  void Build() {
    stand = &Object("Stand", glm::vec3(0.0f, 0.0f, lane));
    crate = &scene.CreateObject("Crate");
    crate->SetParent(stand, false);
    crate->GetTransform().localPosition = glm::vec3(0.0f, 2.0f, 0.0f);
    box = Box(*crate, glm::vec3(1.0f));
    Steps(3);
  }

  Collider* HitBelow(float x) {
    RaycastHit hit;
    if (!Physics::Raycast(glm::vec3(x, 10.0f, lane), glm::vec3(0, -1, 0), 20.0f, LayerMask::Everything(),
                          hit))
      return nullptr;
    return hit.collider;
  }
};

TEST_F(StaticMovesTest, AMovedStaticColliderIsHitAtItsNewPlaceOnTheNextStep) {
  struct Move {
    std::string how;
    float x;  // where the crate ends up
    std::function<void(StaticMovesTest&)> apply;
  };
  const Move moves[] = {
      {"its own position", 6.0f, [](StaticMovesTest& t) { t.crate->GetTransform().localPosition.x = 6.0f; }},
      {"its parent's position", 6.0f,
       [](StaticMovesTest& t) { t.stand->GetTransform().localPosition.x = 6.0f; }},
      {"its parent's rotation", -2.0f,
       [](StaticMovesTest& t) { t.stand->GetTransform().SetEulerAngles(glm::vec3(0.0f, 0.0f, 90.0f)); }},
      {"re-parenting to an object elsewhere", 6.0f,
       [](StaticMovesTest& t) {
         SceneObject& other = t.Object("Other", glm::vec3(6.0f, 0.0f, t.lane));
         t.crate->SetParent(&other, false);
       }},
      {"switched off, moved, switched on", 6.0f,
       [](StaticMovesTest& t) {
         t.crate->SetActive(false);
         t.Steps(1);
         t.crate->GetTransform().localPosition.x = 6.0f;
         t.crate->SetActive(true);
       }},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.how);
    lane += 20.0f;
    Build();
    ASSERT_EQ(HitBelow(0.0f), box);
    m.apply(*this);
    Steps(1);
    EXPECT_EQ(HitBelow(m.x), box) << "seen where it went";
    EXPECT_EQ(HitBelow(0.0f), nullptr) << "gone from where it was";
    // And it keeps following later moves.
    crate->GetTransform().localPosition.z += 3.0f;
    Steps(1);
    EXPECT_EQ(HitBelow(m.x), nullptr) << "moved on again";
  }
}

TEST_F(StaticMovesTest, AResizedOrRelayeredRestingColliderIsRebuilt) {
  box->size = glm::vec3(14.0f, 1.0f, 1.0f);
  Steps(1);
  EXPECT_EQ(HitBelow(6.0f), box) << "a new size on an unmoved object";
  crate->SetLayer(Layers::NameToLayer("Ground"));
  Steps(1);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0), 20.0f,
                                LayerMask::Of(Layers::NameToLayer("Default")), hit))
      << "a new layer on an unmoved object";
  EXPECT_TRUE(Physics::Raycast(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0), 20.0f,
                               LayerMask::Of(Layers::NameToLayer("Ground")), hit));
}

TEST_F(StaticMovesTest, ABodyRestingOnAStaticColliderFallsWhenItIsTakenAway) {
  SceneObject& ball = Object("Ball", glm::vec3(0.0f, 3.5f, 0.0f));
  ball.AddComponent<SphereCollider>()->radius = 0.5f;
  Body(ball);
  Steps(150);  // settles and falls asleep on the crate
  ASSERT_NEAR(ball.GetTransform().Position().y, 3.0f, 0.05f);
  stand->GetTransform().localPosition.x = 6.0f;
  Steps(60);
  EXPECT_LT(ball.GetTransform().Position().y, 0.0f) << "woken when its support moved away";
}

}  // namespace

namespace {

TEST_F(StaticMovesTest, AShapeOnABodyFollowsBothTheBodyAndItsOwnMoves) {
  SceneObject& craft = Object("Craft", glm::vec3(20.0f, 2.0f, 0.0f));
  Body(craft, true);
  Box(craft, glm::vec3(0.5f));  // keeps the body in the world with a shape of its own
  SceneObject& wing = craft.CreateChild("Wing");
  wing.GetTransform().localPosition = glm::vec3(3.0f, 0.0f, 0.0f);
  auto* wingBox = Box(wing, glm::vec3(1.0f));
  // A sensor riding the body further along z: rays that see triggers find it.
  SceneObject& nose = craft.CreateChild("Nose");
  nose.GetTransform().localPosition = glm::vec3(0.0f, 0.0f, 4.0f);
  auto* noseBox = Box(nose, glm::vec3(1.0f), true);
  Steps(3);
  auto hitAt = [&](float x, float z = 0.0f) {
    RaycastHit hit;
    return Physics::Raycast(glm::vec3(x, 10.0f, z), glm::vec3(0, -1, 0), 20.0f, LayerMask::Everything(), hit,
                            TriggerQuery::Collide)
               ? hit.collider
               : nullptr;
  };
  EXPECT_EQ(hitAt(20.0f, 4.0f), noseBox);
  EXPECT_EQ(hitAt(23.0f), wingBox);
  craft.GetTransform().localPosition.x = 30.0f;  // the body moves, the wing rides along
  Steps(1);
  EXPECT_EQ(hitAt(33.0f), wingBox);
  EXPECT_EQ(hitAt(30.0f, 4.0f), noseBox);
  craft.GetTransform().SetEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));  // turning takes the sensor round
  nose.GetTransform().localPosition.z = 5.0f;
  Steps(1);
  EXPECT_EQ(hitAt(35.0f, 0.0f), noseBox);
  craft.GetTransform().SetEulerAngles(glm::vec3(0.0f));
  wing.GetTransform().localPosition.x = -3.0f;  // the wing moves on the body
  Steps(1);
  EXPECT_EQ(hitAt(27.0f), wingBox);
  EXPECT_EQ(hitAt(33.0f), nullptr);
  craft.GetTransform().localScale = glm::vec3(2.0f);  // the body grows: the wing sits further out
  Steps(1);
  EXPECT_EQ(hitAt(24.0f), wingBox);
}

}  // namespace
