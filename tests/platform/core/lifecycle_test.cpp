/*
 * Follows components through creation, activation, frames and destruction by comparing a journal
 * of their hooks. Recorder components write to the fixture's journal, Frame advances the world,
 * and Take returns the entries so far and empties the journal. Each expectation therefore covers
 * just what happened since the last Take. References and scene unloading are tested the same way,
 * because memory is released only at the end of a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/world.h"

#include "recorder.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

struct LifecycleTest : ::testing::Test {
  World world;
  Scene& scene = world.CreateScene("Test");
  std::vector<std::string> journal;

  Recorder* Make(SceneObject& o) { return o.AddComponent<Recorder>(&journal); }
  void Frame() { world.RunFrame(1.0f / 60.0f); }
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
  // Matching the step to the frame length gives exactly one physics step per frame.
  Time::SetFixedDeltaTime(1.0f / 60.0f);
  SceneObject& a = scene.CreateObject("A");
  Make(a);
  // Both hooks run inside AddComponent, before any frame.
  EXPECT_THAT(Take(), ElementsAre("A.create", "A.enable"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("A.physics", "A.start", "A.frame", "A.late"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("A.physics", "A.frame", "A.late"));
  Destroy(a);
  EXPECT_TRUE(Take().empty()) << "destroy waits for the end of the frame";
  Frame();
  EXPECT_THAT(Take(), ElementsAre("A.physics", "A.frame", "A.late", "A.disable", "A.destroyed"));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreateUntilFirstActivation) {
  SceneObject& a = scene.CreateObject("A");
  a.SetActive(false);
  Recorder* r = Make(a);
  // Disabling it while the object is inactive separates the two conditions: activation brings
  // create, and enabling the component brings enable.
  r->SetEnabled(false);
  EXPECT_TRUE(Take().empty());
  a.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("A.create")) << "a disabled component is created but not enabled";
  r->SetEnabled(true);
  EXPECT_THAT(Take(), ElementsAre("A.enable"));
  Frame();
  // Discards the first frame's entries, including the single start.
  Take();
  a.SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("A.disable"));
  a.SetActive(true);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("A.enable", "A.physics", "A.frame", "A.late")) << "start runs only once";
}

TEST_F(LifecycleTest, DeactivatingAnAncestorDisablesTheSubtree) {
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& child = root.CreateChild("Child");
  Make(root);
  Make(child);
  Take();
  root.SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("Root.disable", "Child.disable"));
  // The child's own flag is untouched; only its state in the hierarchy follows the root.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(LifecycleTest, RefReadsEmptyOnceTheTargetIsGone) {
  SceneObject& a = scene.CreateObject("A");
  // A Ref does not keep its target alive, and destroying the object empties references to its
  // components too.
  Ref<Recorder> ref = Make(a);
  Ref<SceneObject> objRef = &a;
  Destroy(a);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  // A new object in the recycled slot must not revive the old reference.
  scene.CreateObject("B");
  EXPECT_FALSE(objRef);
}

TEST_F(LifecycleTest, ComponentCreatedDuringAFrameStartsNextFrame) {
  SceneObject& a = scene.CreateObject("A");
  Recorder* r = Make(a);
  Frame();
  Take();
  r->onFrame = [&] {
    r->onFrame = nullptr;
    Make(scene.CreateObject("B"));
  };
  Frame();
  // B gets create and enable at once but misses this frame's late hook.
  EXPECT_THAT(Take(), ElementsAre("A.physics", "A.frame", "B.create", "B.enable", "A.late"));
  Frame();
  // B's physics step comes before its start, as start waits for the frame part.
  EXPECT_THAT(Take(),
              ElementsAre("A.physics", "B.physics", "B.start", "A.frame", "B.frame", "A.late", "B.late"));
}

TEST_F(LifecycleTest, DestroyInsideAHookIsSafe) {
  SceneObject& a = scene.CreateObject("A");
  SceneObject& b = scene.CreateObject("B");
  Recorder* ra = Make(a);
  Make(b);
  Frame();
  Take();
  // Covers removing an object whose turn is still to come, the running object itself, and a
  // repeated request.
  ra->onFrame = [&] {
    Destroy(b);
    Destroy(a);
    Destroy(a);
  };
  Frame();
  Frame();
  EXPECT_EQ(scene.Roots().size(), 0u);
  EXPECT_EQ(world.LiveComponentCount(), 0u);
}

TEST_F(LifecycleTest, UnloadStopsHooksAtOnceAndFreesAtFrameEnd) {
  Scene& content = world.CreateScene("Content");
  SceneObject& a = content.CreateObject("A");
  Ref<Recorder> r = Make(a);
  Frame();
  Take();
  world.UnloadScene(content);
  // The disable hook fires during the unload call; the component's memory lasts until the next
  // frame ends.
  EXPECT_THAT(Take(), ElementsAre("A.disable"));
  EXPECT_EQ(world.FindScene("Content"), nullptr);
  EXPECT_TRUE(r);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("A.destroyed"));
  EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, SurvivorMovesToThePersistentScene) {
  Scene& content = world.CreateScene("Content");
  SceneObject& keep = content.CreateObject("Keep");
  Make(keep);
  // Must come before the unload, which would otherwise take the object along with its scene.
  DontDestroyOnLoad(keep);
  world.UnloadScene(content);
  Frame();
  EXPECT_EQ(world.FindObject("Keep"), &keep);
  EXPECT_EQ(keep.GetScene(), &world.PersistentScene());
}

}  // namespace
