// The FlightTest scene with the player's jet and 10 more jets from the same template, all flown by
// their controllers: the extra ones as AI craft whose stick the benchmark moves. Each iteration is one
// frame of 0.02 s: the physics steps the game sets (its HUD makes them 0.004 s, five a frame) plus the
// frame hooks (ground rays, effects, HUD). Reports physics time per frame and per step, and counts
// heap allocations per frame (operator new and Bullet's allocator) once the scene has settled.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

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
#include "platform/ui/ui_system.h"

#include "flight/simple_air_plane_controller.h"
#include "flight_scene_launch.h"
#include "frame_loop.h"
#include "game_bench_world.h"
#include "hud/ui_manager.h"
#include "missions/game_manager.h"
#include "scenes/register_types.h"

namespace {

using namespace platform;
using Jet = game::SimpleAirPlaneController;

constexpr float kStep = 0.02f;
constexpr int kExtraJets = 10;

struct FlightScene : GameBenchWorld {
  std::vector<Jet*> ai;
  float time = 0;

  FlightScene() {
    Scene* scene = world.LoadSceneNow("FlightTest");
    if (!scene) return;
    world.SetActiveScene(*scene);
    for (int i = 0; i < kExtraJets; ++i) {
      SceneObject* o = Instantiate("Jets/Jet01");
      if (!o) return;
      // Side by side over the field, looping between 290 and about 540 m: clear of the hill and of
      // each other, mostly inside the altimeter's reach.
      o->GetTransform().localPosition = glm::vec3(-1350.0f + 300.0f * static_cast<float>(i), 290.0f, 400.0f);
      Jet* jet = o->GetComponent<Jet>();
      jet->isAI = true;
      ai.push_back(jet);
    }
    LaunchExtraJets(world, ai, kStep);
  }

  bool Ready() const { return ai.size() == kExtraJets && game::GameManager::instance; }

  // The AI stick: each jet pulls through a loop, rocking its wings a little.
  void Frame() {
    time += kStep;
    for (std::size_t i = 0; i < ai.size(); ++i) {
      const float phase = static_cast<float>(i) * 0.7f;
      ai[i]->inputH = 0.2f * std::sin(time * 2.0f + phase);
      ai[i]->inputV = -0.5f;
    }
    world.RunFrame(kStep);
  }
};

void BM_FlightFrame(benchmark::State& state) {
  FlightScene scene;
  if (!scene.Ready()) {
    state.SkipWithError("the FlightTest scene or the jet template did not load");
    return;
  }
  // A few seconds of flight: every tween, trail and contact buffer has its size.
  const FrameRun run = MeasureFrames(
      state, 500, [&] { scene.Frame(); }, &scene.world);
  const int steps = scene.world.LastFrameTimings().physicsSteps;
  state.counters["steps_per_frame"] = steps;
  if (steps > 0) state.counters["physics_us_per_step"] = state.counters["physics_us"].value / steps;
  int alive = 0;
  for (Jet* jet : scene.ai)
    alive += jet->planeIsDead ? 0 : 1;
  state.counters["ai_alive"] = alive;
  if (!platform::app::AllocationCounting()) state.SkipWithError("allocation counting is not linked in");
  if (alive != kExtraJets) state.SkipWithError("an AI jet crashed, so the load is not the one measured");
  if (run.allocations != 0) state.SkipWithError("a frame of the flight allocated on the heap once running");
}
BENCHMARK(BM_FlightFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
