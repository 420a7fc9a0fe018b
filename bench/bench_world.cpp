// The real island world in a 1280x720 GL window: the gameplay scene started as `--level` starts it,
// on the busiest level (chapter 2, level 3: three rings, a star and the finish, the most checkpoints of
// any level, with the scenery traffic and clouds), the level bot flying the player's jet through it at a
// fixed frame time of 1/60 s, the real HUD drawn over it. Each iteration is one whole frame (update,
// physics, render, present), run back to back as the game's loop runs them. Reports fps, median_ms and
// p95_ms, latency_ms (a frame waited for to its last pixel), the render stage's own time (render_ms: the
// software renderer finishes most pixels later), draw calls and triangles. Run with
// SDL_VIDEODRIVER=offscreen; the figures that count come from two cores (taskset -c 0,1,
// LP_NUM_THREADS=2). The jet flies faster than the speed blur's threshold for much of the route, so the cases
// pin the blur: off, and on as at turbo speed. SKYLARK_BENCH_SCREENSHOT=DIR writes each case's last frame to
// DIR/world_<case>.png.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include "platform/app/alloc_counter.h"
#include "platform/app/app_services.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/image_registry.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"

#include "bot/level_bot.h"
#include "effects/radial_blur.h"
#include "flight/simple_air_plane_controller.h"
#include "game_bench_world.h"
#include "gl_frame_times.h"
#include "missions/game_manager.h"
#include "scenes/custom_scene_manager.h"
#include "scenes/register_types.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr game::BotLevel kBusiestLevel{1, 2};
// Frames before measuring: the scene load, the intro, the briefing and the climb out over the coast.
constexpr int kWarmUpFrames = 420;

// Sets the speed blur after the flight controller has set it from the speed (late frame hooks run
// after every frame hook, before the render stage).
struct PinBlur : Component {
  float amount = 0;
  void OnLateFrame() override {
    if (game::GameManager::instance)
      if (game::RadialBlur* blur = game::GameManager::instance->radialBlur.Get()) blur->blurAmount = amount;
  }
};

struct IslandRun {
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("skylark-bench-world-" + std::to_string(::getpid()));
  std::unique_ptr<render::Window> window;
  World world;
  std::unique_ptr<physics::PhysicsWorld> physicsWorld = physics::PhysicsWorld::Install(world);
  ui::UiSystem ui{world};
  audio::AudioSystem audio{world, audio::AudioSystem::OpenBackend(audio::AudioSystem::Output::Null)};
  std::unique_ptr<render::Renderer> renderer;
  std::string error;

  explicit IslandRun(float blurAmount) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::WindowOptions o;
    o.vsync = false;
    window = render::Window::Create(o, &error);
    if (!window) return;
    StartFromFreshGameState(dataDir);
    renderer = std::make_unique<render::Renderer>(world, *window);
    renderer->SetImageSource(&ui::FindImage);
    renderer->SetUiSource([this](glm::ivec2 pixels, ui::DrawList& out) {
      ui::SetScreenSize(glm::vec2(pixels));
      out = ui.DrawListForFrame();
    });
    InstallSceneSource(world);
    game::RegisterGameTypes();
    game::CustomSceneManager::startSceneOverride = "Envoirnment_a";
    if (!world.LoadSceneNow("Boot")) {
      error = "the boot scene did not load";
      return;
    }
    if (!game::SelectLevelForPlay(kBusiestLevel, &error)) return;
    Scene* boot = world.FindScene("Boot");
    SceneObject& bot = boot->CreateObject("BenchBot");
    bot.AddComponent<game::LevelBot>()->levels = {kBusiestLevel};
    bot.AddComponent<PinBlur>()->amount = blurAmount;
  }
  ~IslandRun() {
    renderer.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  void Frame() {
    world.RunFrame(kFrame);
    window->Present();
  }
};

void RunIsland(benchmark::State& state, float blurAmount, const char* name) {
  IslandRun run(blurAmount);
  if (!run.window || !run.error.empty()) {
    state.SkipWithError(("no island run: " + run.error).c_str());
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i)
    run.Frame();
  if (!game::GameManager::instance || !game::GameManager::instance->playerJet) {
    state.SkipWithError("the level did not start");
    return;
  }
  double renderMs = 0;
  int frames = 0, minCalls = 1 << 30, maxCalls = 0;
  std::int64_t allocations = 0;  // inside frames only, not the benchmark's own bookkeeping
  ReportGlFrameTimes(state, [&] {
    const auto before = app::AllocationCount();
    run.Frame();
    allocations += static_cast<std::int64_t>(app::AllocationCount() - before);
    ++frames;
    renderMs += run.world.LastFrameTimings().renderMs;
    minCalls = std::min(minCalls, run.renderer->LastDrawCalls());
    maxCalls = std::max(maxCalls, run.renderer->LastDrawCalls());
  });
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["render_ms"] = renderMs / frames;
  state.counters["draw_calls"] = run.renderer->LastDrawCalls();
  state.counters["draw_calls_min"] = minCalls;
  state.counters["draw_calls_max"] = maxCalls;
  state.counters["triangles"] = static_cast<double>(run.renderer->LastTriangles());
  if (const char* dir = std::getenv("SKYLARK_BENCH_SCREENSHOT"))
    run.renderer->Screenshot(std::string(dir) + "/world_" + name + ".png");
}

void BM_IslandFlight(benchmark::State& state) {
  RunIsland(state, 0.0f, "normal");
}
void BM_IslandFlightTurbo(benchmark::State& state) {
  RunIsland(state, 0.05f, "turbo");
}

}  // namespace

BENCHMARK(BM_IslandFlight)->Unit(benchmark::kMillisecond)->Iterations(BenchFrames(300));
BENCHMARK(BM_IslandFlightTurbo)->Unit(benchmark::kMillisecond)->Iterations(BenchFrames(300));
