// One physics step of a level-sized scene: a hilly heightfield terrain, 11 kinematic aircraft that each
// carry 6 trigger box sensors with their own kinematic bodies (as after the flight controller's
// start-up), flying laps through 30 static trigger checkpoints. Measures PhysicsWorld::Step plus
// contact delivery, and counts heap allocations (operator new and Bullet's allocator) per step.

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/constants.hpp>

#include "platform/app/alloc_counter.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace platform;
using namespace platform::physics;

constexpr float kStep = 0.02f;
constexpr int kAircraft = 11;
constexpr int kCheckpoints = 30;
constexpr float kLapRadius = 150.0f;
constexpr float kSpeed = 60.0f;  // m/s: one lap in about 785 steps

// Counts what a crash sensor or a checkpoint would react to, without allocating.
struct ContactCounter : Component {
  static inline long enters = 0, exits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
};

float TerrainHeight(int x, int z) {
  return 12.0f + 8.0f * std::sin(static_cast<float>(x) * 0.11f) * std::cos(static_cast<float>(z) * 0.07f) +
         4.0f * std::sin(static_cast<float>(x + z) * 0.23f);
}

struct Level {
  World world;
  std::unique_ptr<PhysicsWorld> physics = PhysicsWorld::Install(world);
  std::vector<SceneObject*> jets;
  double time = 0;

  Level() {
    Layers::Reset();
    Time::SetFixedDeltaTime(kStep);
    Scene& scene = world.CreateScene("Envoirnment_a");

    constexpr int kSamples = 129;
    constexpr float kCell = 4.0f;
    std::vector<float> heights(kSamples * kSamples);
    for (int z = 0; z < kSamples; ++z)
      for (int x = 0; x < kSamples; ++x)
        heights[static_cast<std::size_t>(z * kSamples + x)] = TerrainHeight(x, z);
    SceneObject& terrain = scene.CreateObject("Terrain");
    terrain.SetLayer(Layers::NameToLayer("Ground"));
    terrain.GetTransform().localPosition = glm::vec3(-256.0f, 0.0f, -256.0f);
    terrain.AddComponent<HeightfieldCollider>()->SetHeights(kSamples, kSamples, kCell, heights);

    for (int i = 0; i < kCheckpoints; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / kCheckpoints;
      SceneObject& ring = scene.CreateObject("CheckPoint");
      ring.SetLayer(Layers::NameToLayer("Checkpoint"));
      ring.GetTransform().localPosition =
          glm::vec3(kLapRadius * std::cos(a), 50.0f, kLapRadius * std::sin(a));
      ring.GetTransform().SetEulerAngles(
          glm::vec3(0.0f, -glm::degrees(a) - 90.0f, 0.0f));  // thin side across the lap
      auto* box = ring.AddComponent<BoxCollider>();
      box->size = glm::vec3(4.0f, 30.0f, 30.0f);
      box->isTrigger = true;
      ring.AddComponent<ContactCounter>();
    }

    struct Sensor {
      glm::vec3 at, size;
    };
    const Sensor sensors[] = {{{0, 0, 3}, {1, 1, 2}},        {{-3, 0, 0}, {3, 0.3f, 1}},
                              {{3, 0, 0}, {3, 0.3f, 1}},     {{0, 1, -3}, {0.3f, 1.5f, 1}},
                              {{0, -0.6f, 0}, {1, 0.4f, 3}}, {{0, 0.6f, 1}, {0.6f, 0.4f, 1}}};
    for (int j = 0; j < kAircraft; ++j) {
      SceneObject& jet = scene.CreateObject("Jet");
      jet.SetLayer(Layers::NameToLayer("Player"));
      auto* rb = jet.AddComponent<Rigidbody>();
      rb->isKinematic = true;
      rb->useGravity = false;
      rb->collisionDetectionMode = CollisionDetectionMode::ContinuousSpeculative;
      SceneObject& root = jet.CreateChild("CrashColliders");
      for (const Sensor& s : sensors) {
        SceneObject& part = root.CreateChild("Sensor");
        part.SetLayer(Layers::NameToLayer("Player"));
        part.GetTransform().localPosition = s.at;
        auto* box = part.AddComponent<BoxCollider>();
        box->size = s.size;
        box->isTrigger = true;
        auto* own = part.AddComponent<Rigidbody>();
        own->isKinematic = true;
        own->useGravity = false;
        own->collisionDetectionMode = CollisionDetectionMode::ContinuousSpeculative;
        part.AddComponent<ContactCounter>();
      }
      jets.push_back(&jet);
    }
  }

  // Flies every jet along the lap, at staggered phases and heights, as the controllers would.
  void Fly() {
    time += kStep;
    for (int j = 0; j < kAircraft; ++j) {
      const float phase = static_cast<float>(j) * 0.57f;
      const float a = static_cast<float>(time) * kSpeed / kLapRadius + phase;
      const float height = 45.0f + 12.0f * std::sin(a * 3.0f + phase);
      Transform& t = jets[static_cast<std::size_t>(j)]->GetTransform();
      t.localPosition = glm::vec3(kLapRadius * std::cos(a), height, kLapRadius * std::sin(a));
      t.SetEulerAngles(glm::vec3(0.0f, -glm::degrees(a), 20.0f));
    }
  }

  void Step() {
    Fly();
    physics->Step(kStep);
    physics->DeliverContacts();
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  const long atStart = static_cast<long>(platform::app::AllocationCount());
  Level level;
  // Building the level allocates (in our code and in Bullet): proof that the counting hooks work.
  const long setupAllocations = static_cast<long>(platform::app::AllocationCount()) - atStart;
  // Two laps: every pair of sensor and checkpoint has met, and every buffer has its size.
  for (int i = 0; i < 1600; ++i)
    level.Step();
  ContactCounter::enters = ContactCounter::exits = 0;
  const long before = static_cast<long>(platform::app::AllocationCount());
  for (auto _ : state)
    level.Step();
  const long allocations = static_cast<long>(platform::app::AllocationCount()) - before;
  const auto steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
  state.counters["enters_per_step"] = static_cast<double>(ContactCounter::enters) / steps;
  state.counters["setup_allocs"] = static_cast<double>(setupAllocations);
  state.counters["trigger_pairs"] = level.physics->Counts().triggerPairs;
  if (allocations != 0) state.SkipWithError("the physics step allocated on the heap once running");
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
