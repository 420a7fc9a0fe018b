// A whole level as the game runs it headless: the gameplay scene on its first level, the player's jet
// through the briefing, then 10 more jets on their autopilots and 30 more checkpoints. Each iteration
// is one frame of 1/60 s, the headless default, so the real-time ratio is (1/60 s) / frame time.
// Counts heap allocations per frame (operator new and Bullet's allocator) once the level runs.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unistd.h>

#include "platform/app/alloc_counter.h"
#include "platform/app/app_services.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui_system.h"

#include "flight/simple_air_plane_controller.h"
#include "frame_loop.h"
#include "game_bench_world.h"
#include "hud/ui_manager.h"
#include "missions/game_manager.h"
#include "missions/jet_ai.h"
#include "scenes/register_types.h"
#include "state/data_handler.h"

namespace {

using namespace platform;
using Jet = game::SimpleAirPlaneController;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAiJets = 10;
constexpr int kExtraCheckpoints = 30;

struct LevelScene : GameBenchWorld {
  std::vector<Jet*> ai;
  int checkpoints = 0;

  LevelScene()
      : GameBenchWorld(std::filesystem::temp_directory_path() /
                       ("skylark-bench-level-" + std::to_string(::getpid()))) {
    // The save that the menus would leave: the first chapter's first level, the first jet.
    world.CreateScene("Boot").CreateObject("DataHandler").AddComponent<game::DataHandler>();
    Scene* scene = world.LoadSceneNow("Envoirnment_a");
    if (!scene) return;
    world.SetActiveScene(*scene);
    world.RunFrame(kFrame);
    world.RunFrame(kFrame);
    if (!game::UI_Manager::instance) return;
    game::UI_Manager::instance->OnConfirmBreafing();

    // Autopilots on the scene's 3 km circuit, tuned as the scene tunes the player's, each on its own
    // height band 60 m apart and starting at its own point of the ring.
    constexpr int kRingPoints = 12;
    for (int i = 0; i < kAiJets; ++i) {
      const float y = 600.0f + 60.0f * static_cast<float>(i);
      std::vector<Ref<SceneObject>> loop;
      for (int k = 0; k < kRingPoints; ++k) {
        const float a = 2.0f * glm::pi<float>() * static_cast<float>((k + i) % kRingPoints) / kRingPoints;
        SceneObject& w = scene->CreateObject("BenchWaypoint");
        w.GetTransform().localPosition = glm::vec3(1500.0f * std::sin(a), y, 1500.0f * std::cos(a));
        loop.emplace_back(&w);
      }
      SceneObject* o = Instantiate("Jets/Jet01");
      if (!o) return;
      o->SetName("BenchJet" + std::to_string(i));
      o->SetTag("Untagged");
      // Just behind its first waypoint's predecessor, flying towards the first.
      const glm::vec3 from = loop.back()->GetTransform().localPosition;
      const glm::vec3 to = loop.front()->GetTransform().localPosition;
      o->GetTransform().localPosition = from;
      o->GetTransform().localRotation = glm::quatLookAtLH(glm::normalize(to - from), glm::vec3(0, 1, 0));
      Jet* jet = o->GetComponent<Jet>();
      jet->defaultSpeed = 90;  // its first frame starts it at cruise speed, in the air
      auto* pilot = o->AddComponent<game::JetAI>();
      pilot->checkPoints = loop;
      pilot->waypointDistance = 200;
      pilot->senctivity_X = 6;
      pilot->senctivity_Y = 10;
      ai.push_back(jet);
    }
    // Rings high above every flight path: 30 more trigger volumes in the broadphase.
    for (int i = 0; i < kExtraCheckpoints; ++i) {
      SceneObject* ring = Instantiate("Missions/Ring");
      if (!ring) return;
      ring->GetTransform().localPosition =
          glm::vec3(-1500.0f + 100.0f * static_cast<float>(i), 1400.0f, 200.0f * static_cast<float>(i % 5));
      ++checkpoints;
    }
  }

  bool Ready() const {
    return ai.size() == kAiJets && checkpoints == kExtraCheckpoints && game::GameManager::instance &&
           game::GameManager::instance->playerJet;
  }
  void Frame() { world.RunFrame(kFrame); }
};

void BM_LevelFrame(benchmark::State& state) {
  LevelScene scene;
  if (!scene.Ready()) {
    state.SkipWithError("the gameplay scene or its templates did not load");
    return;
  }
  // The first level flown to its finish (about 60 s in) and 15 s of autopilot after it: every
  // effect, trail, label and contact buffer has its size, and time runs at its normal scale again.
  const FrameRun run = MeasureFrames(
      state, 75 * 60, [&] { scene.Frame(); }, &scene.world);
  state.counters["realtime_x"] =
      benchmark::Counter(run.frames * kFrame, benchmark::Counter::kIsRate);  // game seconds per second
  int alive = 0;
  for (Jet* jet : scene.ai)
    alive += jet->planeIsDead ? 0 : 1;
  state.counters["ai_alive"] = alive;
  const Jet* player = game::GameManager::instance->playerJet.Get();
  state.counters["player_alive"] = player && !player->planeIsDead ? 1 : 0;
  state.counters["time_scale"] = Time::TimeScale();
  if (!platform::app::AllocationCounting()) state.SkipWithError("allocation counting is not linked in");
  if (alive != kAiJets || !player || player->planeIsDead)
    state.SkipWithError("a jet crashed, so the load is not the one measured");
  if (run.allocations != 0) state.SkipWithError("a frame of the level allocated on the heap once running");
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
