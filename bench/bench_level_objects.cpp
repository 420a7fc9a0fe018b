// The FlightTest scene with 10 more jets from the jet template, each flown by its autopilot round a
// square of four waypoints, and 40 scenery aircraft gliding after them. Each iteration is one frame
// of 0.02 s (one physics step). Counts operator new per frame once the scene has settled: the autopilot
// and the scenery aircraft must allocate nothing while they fly. Bullet's own allocator is not counted
// here: jets crossing the terrain's chunks make new contact pairs now and then (bench_flight keeps its
// jets in one place to count those).

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/app/alloc_counter.h"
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
#include "missions/airplane_ai.h"
#include "missions/game_manager.h"
#include "missions/jet_ai.h"
#include "scenes/register_types.h"

namespace {

using namespace platform;
using Jet = game::SimpleAirPlaneController;

constexpr float kStep = 0.02f;
constexpr int kAutopilots = 10;
constexpr int kSceneryPerJet = 4;

struct AiScene : GameBenchWorld {
  std::vector<Jet*> jets;
  std::vector<game::AirplaneAI*> scenery;

  AiScene() {
    Scene* scene = world.LoadSceneNow("FlightTest");
    if (!scene) return;
    world.SetActiveScene(*scene);
    // A wide square over the field; each autopilot flies it at its own height from its own corner, so
    // none of them meet.
    const glm::vec2 corners[] = {{-900, -900}, {900, -900}, {900, 900}, {-900, 900}};
    for (int i = 0; i < kAutopilots; ++i) {
      SceneObject* o = Instantiate("Jets/Jet01");
      if (!o) return;
      // Inside the altimeter's 500 m: above it the reading is the last one, and the autopilot climbs
      // whenever that reads under 10 m.
      const float height = 300.0f + 20.0f * static_cast<float>(i);
      o->GetTransform().localPosition = glm::vec3(-1350.0f + 300.0f * static_cast<float>(i), height, 0.0f);
      auto* ai = o->AddComponent<game::JetAI>();
      ai->waypointDistance = 150;
      for (int k = 0; k < 4; ++k) {
        const glm::vec2 c = corners[(i + k) % 4];
        SceneObject& wp = scene->CreateObject("Waypoint");
        wp.GetTransform().localPosition = {c.x, height, c.y};
        ai->checkPoints.emplace_back(&wp);
      }
      jets.push_back(o->GetComponent<Jet>());
      for (int k = 0; k < kSceneryPerJet; ++k) {
        SceneObject& plane = scene->CreateObject("Scenery");
        plane.GetTransform().localPosition = o->GetTransform().localPosition + glm::vec3(40.0f * k, 20, -200);
        auto* glide = plane.AddComponent<game::AirplaneAI>();
        glide->target = o;
        glide->speed = 80;
        glide->desiredDistance = 60;
        scenery.push_back(glide);
      }
    }
    LaunchExtraJets(world, jets, kStep);
  }

  bool Ready() const { return jets.size() == kAutopilots && game::GameManager::instance; }
};

void BM_AutopilotFrame(benchmark::State& state) {
  AiScene scene;
  if (!scene.Ready()) {
    state.SkipWithError("the FlightTest scene or the jet template did not load");
    return;
  }
  // Ten seconds of flight: every tween, trail and contact buffer has its size.
  const FrameRun run = MeasureFrames(state, 500, [&] { scene.world.RunFrame(kStep); });
  int alive = 0;
  for (Jet* jet : scene.jets)
    alive += jet->planeIsDead ? 0 : 1;
  state.counters["autopilots_alive"] = alive;
  if (!platform::app::AllocationCounting()) state.SkipWithError("allocation counting is not linked in");
  if (alive != kAutopilots)
    state.SkipWithError("an autopiloted jet crashed, so the load is not the one measured");
  if (run.allocations != 0)
    state.SkipWithError("a frame of the autopilots allocated on the heap once running");
}
// A fixed 30 s of flight per run: the autopilots are measured in the air, not after one has crashed.
BENCHMARK(BM_AutopilotFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
