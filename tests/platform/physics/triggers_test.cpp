/*
 * Checks who is told when a trigger contact begins or ends, how often, in what order and when. The
 * tests set up overlapping or approaching boxes, move them through their transforms, step the
 * world and read the journal, one list of strings to which the listeners on all objects append
 * entries such as "Zone.enter:Mover". ElementsAre compares the order as well as the content, so a
 * test clears the journal when earlier contacts are not its concern. Later tests destroy,
 * deactivate or re-layer objects while they touch, some from inside a callback.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "physics_fixture.h"

using namespace platform;
using namespace platform::physics;
using ::testing::ElementsAre;

namespace {

// Moves its object by a fixed amount every physics step.
struct Slider : Component {
  // A distance per step, not a speed: it is not scaled by the step length, so the cases below can
  // be counted in steps.
  glm::vec3 perStep{0.0f};
  void OnPhysicsStep() override { GetTransform().localPosition += perStep; }
};

struct TriggersTest : PhysicsTest {
  std::vector<std::string> journal;

  // Each call adds one more listener, so an object can have several. They share one journal, which
  // makes the order between different objects visible.
  TriggerLog* Log(SceneObject& o) { return o.AddComponent<TriggerLog>(&journal); }
  int CountOf(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }
};

TEST_F(TriggersTest, OneEnterAndOneExitForEveryKindOfPair) {
  struct Case {
    const char* name;
    bool zoneTrigger, zoneKinematic, zoneMoves;  // zone: static unless it has a kinematic body
    bool moverTrigger, moverDynamic;
  } cases[] = {
      {"kinematic solid through static trigger", true, false, false, false, false},
      {"kinematic trigger through static solid", false, false, false, true, false},
      {"kinematic trigger through static trigger", true, false, false, true, false},
      {"kinematic trigger past kinematic trigger", true, true, true, true, false},
      {"dynamic solid falling through static trigger", true, false, false, false, true},
  };
  Scene* current = &scene;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first round unloads the fixture's own scene, later rounds that of the case before. The
    // step that follows lets physics drop the old colliders before the journal is cleared for the
    // new case.
    world.UnloadScene(*current);
    Steps(1);
    Scene& s = world.CreateScene(c.name);
    current = &s;
    journal.clear();

    SceneObject& zone = s.CreateObject("Zone");
    Box(zone, glm::vec3(2.0f), c.zoneTrigger);
    if (c.zoneKinematic) Body(zone, true);
    // Zone and mover close in by 0.05 + 0.1 = 0.15 per step from 5 units apart. They touch at a
    // distance of 1.25, after about 25 steps, and part again after about 42, well within the 150.
    if (c.zoneMoves) zone.AddComponent<Slider>()->perStep = glm::vec3(0.0f, 0.0f, -0.05f);
    Log(zone);

    SceneObject& mover = s.CreateObject("Mover");
    Box(mover, glm::vec3(0.5f), c.moverTrigger);
    if (c.moverDynamic) {
      // The scene has no floor, so the mover drops in at the top of the zone and leaves it at the
      // bottom.
      mover.GetTransform().localPosition = glm::vec3(0.0f, 5.0f, 0.0f);
      Body(mover);
    } else {
      mover.GetTransform().localPosition = glm::vec3(0.0f, 0.0f, -5.0f);
      Body(mover, true);
      mover.AddComponent<Slider>()->perStep = glm::vec3(0.0f, 0.0f, 0.1f);
    }
    Log(mover);
    Steps(150);
    // Both sides hear of the pair, the zone first, on entering and on leaving. A contact reported
    // twice would add a fifth entry and fail.
    EXPECT_THAT(journal,
                ElementsAre("Zone.enter:Mover", "Mover.enter:Zone", "Zone.exit:Mover", "Mover.exit:Zone"));
  }
}

// Notes what the frame loop was doing when each hook ran.
struct StepWatcher : Component {
  // Set this before the next step: both hooks write through it.
  std::vector<std::string>* journal = nullptr;
  void OnPhysicsStep() override { journal->push_back("physics-step"); }
  void OnTriggerEnter(Collider&) override {
    journal->push_back(Time::InPhysicsStep() ? "enter-inside-step" : "enter-after-step");
  }
};

TEST_F(TriggersTest, ContactsAreDeliveredAfterTheStepThatFoundThem) {
  SceneObject& zone = Object("Zone", glm::vec3(0.0f));
  Box(zone, glm::vec3(2.0f), true);
  zone.AddComponent<StepWatcher>()->journal = &journal;
  // The mover's front is at -1.5 + 0.25 = -1.25 and the zone begins at -1, which leaves a gap of
  // 0.25.
  SceneObject& mover = Object("Mover", glm::vec3(0.0f, 0.0f, -1.5f));
  Box(mover, glm::vec3(0.5f));
  Body(mover, true);
  Steps(1);
  EXPECT_THAT(journal, ElementsAre("physics-step")) << "not touching yet";
  journal.clear();
  mover.GetTransform().localPosition.z = -1.0f;  // now overlapping by 0.25 m
  // The frame is as long as one step, so the contact has to be found and delivered within this
  // single call.
  world.RunFrame(kStep);
  EXPECT_THAT(journal, ElementsAre("physics-step", "enter-after-step"));
}

TEST_F(TriggersTest, LeavingOneZoneForTheNextInOneStepExitsFirst) {
  // Two fill zones side by side: the step that crosses the border must end inside the second.
  SceneObject& first = Object("First", glm::vec3(0.0f, 0.0f, 0.0f));
  Box(first, glm::vec3(2.0f), true);
  Log(first);
  SceneObject& second = Object("Second", glm::vec3(0.0f, 0.0f, 2.0f));
  Box(second, glm::vec3(2.0f), true);
  Log(second);
  // The zones meet at z = 1. The mover reaches 0.1 to each side, so it goes from 0.5..0.7, wholly
  // in the first, to 1.3..1.5, wholly in the second, and no step sees it in both.
  SceneObject& mover = Object("Mover", glm::vec3(0.0f, 0.0f, 0.6f));
  Box(mover, glm::vec3(0.2f));
  Body(mover, true);
  Steps(1);
  journal.clear();
  mover.GetTransform().localPosition.z = 1.4f;
  Steps(1);
  EXPECT_THAT(journal, ElementsAre("First.exit:Mover", "Second.enter:Mover"));
}

TEST_F(TriggersTest, ManyContactPointsOfOnePairGiveOneEnter) {
  // A trigger slab lying on a bumpy heightfield touches many triangles at once.
  std::vector<float> heights(9 * 9);
  // A row has 9 samples, an odd number, so alternating by index gives a chequerboard: sample 0 is
  // low, while sample 1 beside it and sample 9 in the next row are high.
  for (std::size_t i = 0; i < heights.size(); ++i)
    heights[i] = (i % 2) ? 0.3f : 0.0f;
  SceneObject& ground = Object("Ground", glm::vec3(-4.0f, 0.0f, -4.0f));
  ground.AddComponent<HeightfieldCollider>()->SetHeights(9, 9, 1.0f, heights);
  Log(ground);
  SceneObject& slab = Object("Slab", glm::vec3(0.0f, 3.0f, 0.0f));
  Box(slab, glm::vec3(6.0f, 0.4f, 6.0f), true);
  Body(slab, true);
  Steps(2);
  // The slab is 0.4 thick, so it now spans -0.1 to 0.3 and reaches both the hollows at 0 and the
  // peaks at 0.3. Raised to 0.15 its underside is at -0.05, still in contact; at 3 it is clear.
  slab.GetTransform().localPosition.y = 0.1f;
  Steps(5);
  slab.GetTransform().localPosition.y = 0.15f;  // still touching, moved
  Steps(5);
  slab.GetTransform().localPosition.y = 3.0f;
  Steps(2);
  EXPECT_THAT(journal, ElementsAre("Ground.enter:Slab", "Ground.exit:Slab"));
  EXPECT_EQ(physics->Counts().triggerPairs, 0);
}

TEST_F(TriggersTest, EveryEnabledComponentOnBothObjectsHearsOfTheContact) {
  SceneObject& zone = Object("Zone", glm::vec3(0.0f));
  Box(zone, glm::vec3(2.0f), true);
  Log(zone);
  // The disabled listener sits between two enabled ones, so skipping it must not stop the delivery
  // to the one after it.
  Log(zone)->SetEnabled(false);
  Log(zone);
  SceneObject& mover = Object("Mover", glm::vec3(0.0f));
  Box(mover, glm::vec3(0.5f));
  Body(mover, true);
  Log(mover);
  Steps(1);
  EXPECT_EQ(CountOf("Zone.enter:Mover"), 2) << "the disabled listener is skipped";
  EXPECT_EQ(CountOf("Mover.enter:Zone"), 1);
}

TEST_F(TriggersTest, ListenersMayDestroyTheirOwnObjectOrAnotherCollider) {
  // Two pickups touched in the same step; the first one to hear of it destroys itself and the other.
  SceneObject& a = Object("PickupA", glm::vec3(-0.5f, 0.0f, 0.0f));
  SceneObject& b = Object("PickupB", glm::vec3(0.5f, 0.0f, 0.0f));
  Box(a, glm::vec3(0.5f), true);
  auto* boxB = Box(b, glm::vec3(0.5f), true);
  // A Ref turns false once its collider has been destroyed, which the raw pointer boxB cannot
  // show; the callback and the check at the end rely on that.
  Ref<Collider> refB = boxB;
  auto destroyBoth = [&](Collider&) {
    Destroy(a);
    if (refB) Destroy(*refB);
  };
  Log(a)->onEnter = destroyBoth;
  Log(b)->onEnter = destroyBoth;
  SceneObject& jet = Object("Jet", glm::vec3(0.0f, 0.0f, 0.0f));
  // The jet spans x from -1 to 1 and the pickups -0.75..-0.25 and 0.25..0.75, so both pairs are
  // found in the same step and the second is still waiting when the first callback destroys its
  // pickup.
  Box(jet, glm::vec3(2.0f, 0.5f, 0.5f), true);
  Body(jet, true);
  Log(jet);
  Steps(1);
  // PickupA registered first, so its pair is delivered first; after that no callback involves either.
  EXPECT_THAT(journal, ElementsAre("PickupA.enter:Jet"));
  // The object is already gone when Steps returns, although it was destroyed during its own
  // callback.
  EXPECT_EQ(scene.FindRoot("PickupA"), nullptr);
  EXPECT_FALSE(refB);
  Steps(3);
  EXPECT_THAT(journal, ElementsAre("PickupA.enter:Jet")) << "no exits for removed colliders";
  EXPECT_EQ(physics->Counts().triggerPairs, 0);
}

TEST_F(TriggersTest, DeactivatingAColliderMidCallbackDropsItsContactsAndReactivatingEntersAgain) {
  SceneObject& zone = Object("Zone", glm::vec3(0.0f));
  Box(zone, glm::vec3(4.0f), true);
  SceneObject& mover = Object("Mover", glm::vec3(0.0f));
  Box(mover, glm::vec3(0.5f));
  Body(mover, true);
  Log(mover);
  TriggerLog* zoneLog = Log(zone);
  // Switches the mover off between the two halves of one delivery: the zone has been told, the
  // mover's own listener has not.
  zoneLog->onEnter = [&](Collider& other) { other.Owner().SetActive(false); };
  Steps(2);
  EXPECT_THAT(journal, ElementsAre("Zone.enter:Mover")) << "the mover left before it heard of it";
  journal.clear();
  Steps(2);
  EXPECT_TRUE(journal.empty()) << "no exit for a collider that left physics";
  // Without this the zone would switch the mover off again as soon as it re-entered, and the
  // mover's own entry would be missing.
  zoneLog->onEnter = nullptr;
  mover.SetActive(true);
  Steps(1);
  EXPECT_THAT(journal, ElementsAre("Zone.enter:Mover", "Mover.enter:Zone"));
}

TEST_F(TriggersTest, LayersThatDoNotCollideReportNothing) {
  SceneObject& zone = Object("Zone", glm::vec3(0.0f));
  zone.SetLayer(Layers::NameToLayer("Checkpoint"));
  Box(zone, glm::vec3(2.0f), true);
  Log(zone);
  SceneObject& mover = Object("Mover", glm::vec3(0.0f));
  mover.SetLayer(Layers::NameToLayer("Player"));
  Box(mover, glm::vec3(0.5f));
  Body(mover, true);
  // The boxes overlap from the start, so the layer matrix alone keeps them silent.
  Layers::SetCollide(Layers::NameToLayer("Player"), Layers::NameToLayer("Checkpoint"), false);
  Steps(2);
  EXPECT_TRUE(journal.empty());
  Layers::SetCollide(Layers::NameToLayer("Player"), Layers::NameToLayer("Checkpoint"), true);
  Steps(1);
  EXPECT_THAT(journal, ElementsAre("Zone.enter:Mover")) << "matrix changes take effect at the next step";
  mover.SetLayer(Layers::NameToLayer("Camera"));
  // Both colliders stay in physics here, so the end of the contact is reported as an exit, unlike
  // the silent end when a collider is deactivated.
  Layers::SetCollide(Layers::NameToLayer("Camera"), Layers::NameToLayer("Checkpoint"), false);
  Steps(1);
  EXPECT_THAT(journal, ElementsAre("Zone.enter:Mover", "Zone.exit:Mover")) << "so do layer changes";
}

}  // namespace
