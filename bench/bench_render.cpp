#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/data/scene_loader.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sample_scene.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/window.h"

#include "effects/bloom_effect.h"
#include "effects/radial_blur.h"
#include "gl_frame_times.h"

// A level in flight at 1280x720: terrain with its close-up detail and trees, 20 aircraft with exhaust
// particles, wing trails and blob shadows, a HUD-sized draw list, and the camera's speed blur. Four cases:
// normal flight (the blur at rest, so the scene draws straight into the frame), turbo (the blur smearing),
// normal flight with bloom, and normal flight with a single aircraft (ground, trees, one jet and the HUD, as
// in a simpler game's opening view). Run with SDL_VIDEODRIVER=offscreen; the figures that count are fps,
// median_ms and p95_ms on two cores (taskset -c 0,1, LP_NUM_THREADS=2). SKYLARK_BENCH_SCREENSHOT=DIR writes
// each case's last frame to DIR/<case>.png.
namespace {

using namespace platform;
using namespace platform::render;

// A HUD: panels, gauge bars and about 400 glyph-sized quads of text.
void Hud(glm::ivec2 screen, ui::DrawList& out) {
  auto quad = [&](glm::vec2 a, glm::vec2 b, glm::u8vec4 c) { out.AddQuad(a, b, c); };
  const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
  quad({20, 20}, {420, 90}, {10, 20, 40, 160});
  quad({w - 420, 20}, {w - 20, 90}, {10, 20, 40, 160});
  quad({20, h - 220}, {220, h - 20}, {10, 20, 40, 160});
  quad({w - 220, h - 220}, {w - 20, h - 20}, {10, 20, 40, 160});
  for (int i = 0; i < 10; ++i)
    quad({40.0f + 18.0f * static_cast<float>(i), h - 200}, {52.0f + 18.0f * static_cast<float>(i), h - 40},
         {80, 220, 120, 220});
  out.commands.push_back(
      {ui::kWhiteTexture, 0, static_cast<std::uint32_t>(out.indices.size()), {0, 0, -1, -1}, false});
  const auto first = static_cast<std::uint32_t>(out.indices.size());
  for (int line = 0; line < 8; ++line)
    for (int g = 0; g < 50; ++g) {
      const float x = 40.0f + static_cast<float>(g) * 9.0f + (line % 2 ? w - 500 : 0),
                  y = 30.0f + static_cast<float>(line % 4) * 14.0f;
      quad({x, y}, {x + 7, y + 11}, {255, 255, 255, 255});
    }
  out.commands.push_back(
      {1, first, static_cast<std::uint32_t>(out.indices.size()) - first, {0, 0, -1, -1}, true});
}

struct Flight {
  World world;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  ui::Image font;
  std::vector<SceneObject*> planes;
  SceneObject* camera = nullptr;
  double t = 0;

  enum class Mode { Normal, Turbo, Bloom };

  explicit Flight(Mode mode, int aircraft = 20) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // SKYLARK_BENCH_CONTENT points an older build at its own copy of the shaders, for A/B runs.
    const char* content = std::getenv("SKYLARK_BENCH_CONTENT");
    SetContentDirectory(content ? content : SKYLARK_CONTENT_DIR);
    random::Seed(5);
    std::string error;
    WindowOptions o;
    o.vsync = false;
    window = Window::Create(o, &error);
    if (!window) return;
    renderer = std::make_unique<Renderer>(world, *window);
    font.width = font.height = 64;
    font.channels = 1;
    font.pixels.assign(64 * 64, 200);
    renderer->SetUiSource(Hud);
    renderer->SetImageSource([this](ui::TextureId id) { return id == 1 ? &font : nullptr; });

    Scene& s = world.CreateScene("Flight");
    Terrain* terrain = sample::AddTerrain(s, 4000.0f, 257);
    terrain->treeDistance = 900;
    // SKYLARK_BENCH_NO_GROUND_DETAIL=1 leaves the close-up detail off, to weigh its cost in one binary.
    if (!std::getenv("SKYLARK_BENCH_NO_GROUND_DETAIL"))
      terrain->groundDetailTexture = "world/ground_detail.png";
    auto tree = std::make_shared<Mesh>(meshes::Cone(3.0f, 10.0f, 6));
    tree->SetColor({40, 110, 50, 255});
    terrain->treePrototypes.push_back({tree, std::make_shared<Material>("lit")});
    for (int i = 0; i < 3000; ++i) {
      const float x = random::Value(), z = random::Value();
      const glm::vec3 at(-2000 + x * 4000, 0, -2000 + z * 4000);
      const float y = (terrain->SampleHeight(at.x, at.z) + 5.0f) / terrain->size.y;
      terrain->treeInstances.push_back(
          {{x, y, z}, 1.0f, random::Range(0.8f, 1.5f), random::Range(0.0f, 360.0f), 0});
    }
    sample::AddSun(s);
    auto* cam = sample::AddCamera(s, {0, 260, -120}, {0, 230, 0});
    camera = &cam->Owner();
    auto* blur = camera->AddComponent<game::RadialBlur>();
    blur->blurMaterial = std::make_shared<Material>("radial_blur");
    // The flight controller's turbo smear; at rest neither smear nor grey.
    blur->blurAmount = mode == Mode::Turbo ? 0.05f : 0.0f;
    blur->grayAmount = 0.0f;
    if (mode == Mode::Bloom) camera->AddComponent<game::BloomEffect>();

    auto jet = sample::JetMesh(2);
    auto paint = std::make_shared<Material>("lit");
    for (int i = 0; i < aircraft; ++i) {
      auto& p = s.CreateObject("Jet");
      auto* r = p.AddComponent<MeshRenderer>();
      r->mesh = jet;
      r->material = paint;
      auto& exhaust = p.CreateChild("Exhaust");
      exhaust.GetTransform().localPosition = {0, 0, -4};
      exhaust.GetTransform().SetLocalEulerAngles({0, 180, 0});
      auto* ps = exhaust.AddComponent<ParticleSystem>();
      ps->emissionRate = 60;
      ps->lifetime = 0.8f;
      ps->startSize = 0.8f;
      ps->endSize = 2.5f;
      ps->additive = true;
      ps->startColor = {1, 0.6f, 0.2f, 0.9f};
      ps->seed = static_cast<std::uint32_t>(i + 1);
      for (float side : {-4.0f, 4.0f}) {
        auto& tip = p.CreateChild("Tip");
        tip.GetTransform().localPosition = {side, 0, 0};
        auto* trail = tip.AddComponent<TrailRenderer>();
        trail->time = 1.5f;
        trail->startWidth = 0.3f;
      }
      auto& shadow = s.CreateObject("Shadow");
      shadow.AddComponent<BlobShadow>()->size = {10, 10};
      planes.push_back(&p);
      planes.push_back(&shadow);
    }
    Terrain* ground = terrain;
    Place(ground);
  }

  // Aircraft circle in front of the camera; their shadows sit on the ground below them.
  void Place(Terrain* ground) {
    for (std::size_t i = 0; i < planes.size(); i += 2) {
      const double a = t * 0.4 + static_cast<double>(i) * 0.31;
      const float r = 60.0f + static_cast<float>(i) * 6.0f;
      auto& tr = planes[i]->GetTransform();
      tr.localPosition = {r * static_cast<float>(std::cos(a)), 220.0f + static_cast<float>(i),
                          150.0f + r * static_cast<float>(std::sin(a))};
      tr.SetEulerAngles({0, static_cast<float>(-a * 57.2958), 25});
      glm::vec3 below = tr.localPosition;
      below.y = ground->SampleHeight(below.x, below.z) + 0.2f;
      planes[i + 1]->GetTransform().localPosition = below;
    }
  }

  void Frame() {
    t += 1.0 / 60.0;
    Place(Terrain::Active());
    world.RunFrame(1.0f / 60.0f);
    window->Present();
  }
};

void RunFlight(benchmark::State& state, Flight::Mode mode, const char* name, int aircraft = 20) {
  Flight f(mode, aircraft);
  if (!f.window) {
    state.SkipWithError("no GL window (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  for (int i = 0; i < 30; ++i)
    f.Frame();  // warm up: uploads, pools, particles reach their steady count
  ReportGlFrameTimes(state, [&] { f.Frame(); });
  state.counters["draw_calls"] = f.renderer->LastDrawCalls();
  state.counters["triangles"] = static_cast<double>(f.renderer->LastTriangles());
  if (const char* dir = std::getenv("SKYLARK_BENCH_SCREENSHOT"))
    f.renderer->Screenshot(std::string(dir) + "/" + name + ".png");
}

void BM_FlightScene(benchmark::State& state) {
  RunFlight(state, Flight::Mode::Normal, "normal");
}
void BM_FlightSceneTurbo(benchmark::State& state) {
  RunFlight(state, Flight::Mode::Turbo, "turbo");
}
void BM_FlightSceneOneJet(benchmark::State& state) {
  RunFlight(state, Flight::Mode::Normal, "one_jet", 1);
}
void BM_FlightSceneWithBloom(benchmark::State& state) {
  RunFlight(state, Flight::Mode::Bloom, "bloom");
}

}  // namespace

BENCHMARK(BM_FlightScene)->Unit(benchmark::kMillisecond)->Iterations(BenchFrames(200));
BENCHMARK(BM_FlightSceneTurbo)->Unit(benchmark::kMillisecond)->Iterations(BenchFrames(200));
BENCHMARK(BM_FlightSceneWithBloom)->Unit(benchmark::kMillisecond)->Iterations(BenchFrames(200));
BENCHMARK(BM_FlightSceneOneJet)->Unit(benchmark::kMillisecond)->Iterations(BenchFrames(200));
