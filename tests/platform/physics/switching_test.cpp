#include <atomic>
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>
#include <gmock/gmock.h>

#include "physics_fixture.h"

using namespace platform;
using namespace platform::physics;
using ::testing::ElementsAre;

namespace {

std::atomic<int> gBulletAllocations{0};

void* CountedAlloc(std::size_t size) {
  gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}

// Counts Bullet's own allocations while it lives; Bullet's default allocator is malloc and free too,
// so memory may change hands across the switch.
struct BulletAllocationCount {
  BulletAllocationCount() {
    gBulletAllocations = 0;
    btAlignedAllocSetCustom(CountedAlloc, std::free);
  }
  ~BulletAllocationCount() { btAlignedAllocSetCustom(nullptr, nullptr); }
  int Count() const { return gBulletAllocations.load(); }
};

struct SwitchingTest : PhysicsTest {
  std::vector<std::string> journal;
  TriggerLog* Log(SceneObject& o) { return o.AddComponent<TriggerLog>(&journal); }
};

// A zone switched off and on again, as chained checkpoints are: each time on it reports the mover
// inside it again, each time off it goes silently, and after the first cycle Bullet builds nothing.
TEST_F(SwitchingTest, ZoneSwitchedOffAndOnEntersEachTimeAndAllocatesNothingAfterTheFirstCycle) {
  SceneObject& zone = Object("Zone", glm::vec3(0.0f));
  Box(zone, glm::vec3(4.0f), true);
  Log(zone);
  // A jet's crash sensor: a trigger box on a kinematic body.
  SceneObject& mover = Object("Mover", glm::vec3(0.0f));
  Box(mover, glm::vec3(0.5f), true);
  Body(mover, true);
  Steps(2);
  ASSERT_THAT(journal, ElementsAre("Zone.enter:Mover"));

  auto cycle = [&] {
    journal.clear();
    zone.SetActive(false);
    Steps(2);
    EXPECT_TRUE(journal.empty()) << "no exit for a zone switched off";
    EXPECT_FALSE(zone.GetComponent<BoxCollider>()->InPhysics());
    zone.SetActive(true);
    Steps(2);
    EXPECT_THAT(journal, ElementsAre("Zone.enter:Mover"));
  };
  cycle();
  BulletAllocationCount bullet;
  for (int i = 0; i < 3; ++i)
    cycle();
  EXPECT_EQ(bullet.Count(), 0);
  EXPECT_EQ(physics->Counts().triggerPairs, 1);
}

// A zone that starts switched off is built with its scene and costs nothing when first switched on;
// while off, rays and bodies pass through it.
TEST_F(SwitchingTest, ZoneThatStartsOffIsBuiltAtLoadAndIgnoredUntilSwitchedOn) {
  SceneObject& zone = Object("Zone", glm::vec3(0.0f));
  Box(zone, glm::vec3(4.0f), true);
  Log(zone);
  SceneObject& wall = Object("Wall", glm::vec3(0.0f, 0.0f, 10.0f));
  Box(wall, glm::vec3(4.0f));
  zone.SetActive(false);
  wall.SetActive(false);
  SceneObject& mover = Object("Mover", glm::vec3(0.0f));
  Box(mover, glm::vec3(0.5f), true);
  Body(mover, true);
  Steps(5);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(physics->Counts().colliders, 1) << "only the mover";
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(0.0f, 0.0f, 1.0f), 20.0f,
                                LayerMask::Everything(), hit, TriggerQuery::Ignore))
      << "a switched-off wall is not hit";

  BulletAllocationCount bullet;
  zone.SetActive(true);
  wall.SetActive(true);
  Steps(2);
  EXPECT_EQ(bullet.Count(), 0);
  EXPECT_THAT(journal, ElementsAre("Zone.enter:Mover"));
  EXPECT_TRUE(Physics::Raycast(glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(0.0f, 0.0f, 1.0f), 20.0f,
                               LayerMask::Everything(), hit, TriggerQuery::Ignore));
  EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());
}

// Destroying a switched-off collider, or its object, frees it without a word and without a crash.
TEST_F(SwitchingTest, SwitchedOffCollidersCanBeDestroyed) {
  SceneObject& zone = Object("Zone", glm::vec3(0.0f));
  Box(zone, glm::vec3(4.0f), true);
  SceneObject& crate = Object("Crate", glm::vec3(0.0f, 0.0f, 10.0f));
  Box(crate, glm::vec3(1.0f));
  Steps(1);
  zone.SetActive(false);
  crate.GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(1);
  Destroy(zone);
  Destroy(*crate.GetComponent<BoxCollider>());
  Steps(2);
  EXPECT_EQ(physics->Counts().colliders, 0);
}

}  // namespace
