#include <vector>

#include <benchmark/benchmark.h>

#include "platform/camera/camera_brain.h"
#include "platform/camera/orbit_follow_camera.h"
#include "platform/camera/path.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace {

// Starts a tween on each surface every physics step, as the flight controller does.
struct Surfaces : Component {
  std::vector<Transform*> flaps;
  bool replace = false;
  void OnPhysicsStep() override {
    for (Transform* f : flaps) {
      tween::Handle h = tween::LocalRotate(*f, {-40, 0, 0}, 2.0f);
      if (replace) h.ReplaceOthers();
    }
  }
};

// One 0.02 s frame with one physics step: ten control-surface tweens started, then the tween stage.
void RunSurfaces(benchmark::State& state, bool replace) {
  World world;
  Scene& scene = world.CreateScene("S");
  auto* surfaces = scene.CreateObject("Jet").AddComponent<Surfaces>();
  surfaces->replace = replace;
  for (int i = 0; i < 10; ++i)
    surfaces->flaps.push_back(&scene.CreateObject("Flap").GetTransform());
  for (int i = 0; i < 200; ++i)
    world.RunFrame(0.02f);  // steady state
  for (auto _ : state)
    world.RunFrame(0.02f);
  state.counters["live"] = static_cast<double>(tween::ActiveCount());
}

// Every started tween runs its 2 s: about 1000 live tweens.
void BM_ControlSurfaceTweensPerStep(benchmark::State& state) {
  RunSurfaces(state, false);
}
BENCHMARK(BM_ControlSurfaceTweensPerStep);

// Each new tween replaces the older ones on its surface.
void BM_ControlSurfaceTweensReplacing(benchmark::State& state) {
  RunSurfaces(state, true);
}
BENCHMARK(BM_ControlSurfaceTweensReplacing);

// A whole frame with an orbit camera following a moving target and a brain blending to it.
void BM_CameraFrame(benchmark::State& state) {
  World world;
  Scene& scene = world.CreateScene("S");
  SceneObject& main = scene.CreateObject("Main");
  main.AddComponent<render::Camera>();
  main.AddComponent<camera::CameraBrain>();
  SceneObject& jet = scene.CreateObject("Jet");
  for (int i = 0; i < 4; ++i) {
    auto* orbit = scene.CreateObject("Orbit").AddComponent<camera::OrbitFollowCamera>();
    orbit->follow = &jet;
    orbit->positionDamping = 0.2f;
  }
  float x = 0.0f;
  for (auto _ : state) {
    jet.GetTransform().localPosition.x = (x += 1.0f);
    world.RunFrame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_CameraFrame);

// A cart's lookup on a smooth path of 32 waypoints.
void BM_PathPositionAt(benchmark::State& state) {
  World world;
  auto* path = world.CreateScene("S").CreateObject("Path").AddComponent<camera::Path>();
  for (int i = 0; i < 32; ++i)
    path->waypoints.push_back(
        {static_cast<float>(i) * 10.0f, static_cast<float>(i % 3), static_cast<float>(i % 5)});
  path->looped = true;
  float d = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path->PositionAt(d += 0.7f));
  }
}
BENCHMARK(BM_PathPositionAt);

}  // namespace
