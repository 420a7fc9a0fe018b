// A full flight HUD (about 40 widgets, 15 labels rewritten every frame, gauges, two sliders, a
// toggle) laid out and built into a draw list: the CPU cost per frame and the heap allocations per
// frame once warm, counted by the replacement operator new below (this binary only).
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/app/alloc_counter.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace platform;
using namespace platform::ui;

// Uses one point for both anchors and the pivot, so size is the full extent and pos is the offset
// between matching points of child and parent. RightPanel, with anchor {1, 0.5} and pos {-20, 0},
// has its right edge 20 units inside the parent's.
RectLayout* Place(SceneObject& o, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  auto* r = o.AddComponent<RectLayout>();
  r->anchorMin = r->anchorMax = r->pivot = anchor;
  r->SetAnchoredPosition(pos);
  r->sizeDelta = size;
  return r;
}

// Returns the image so callers can turn the panel into something else: gauges change its fill
// settings, and buttons add a Button through Owner().
ImageView* Panel(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  SceneObject& o = parent.CreateChild(name);
  Place(o, anchor, pos, size);
  auto* img = o.AddComponent<ImageView>();
  img->color = {0.1f, 0.1f, 0.15f, 0.6f};
  return img;
}

// Builds the slider object with a FillArea child that holds both Fill and Handle. The long side,
// 300 units, follows the direction: upright for BottomToTop, otherwise lying flat.
Slider* MakeSlider(SceneObject& parent, const char* name, glm::vec2 pos, SliderDirection dir) {
  SceneObject& o = parent.CreateChild(name);
  Place(o, {0, 0}, pos, dir == SliderDirection::BottomToTop ? glm::vec2(40, 300) : glm::vec2(300, 40));
  o.AddComponent<ImageView>();
  auto* s = o.AddComponent<Slider>();
  s->direction = dir;
  s->maxValue = 100;
  SceneObject& area = o.CreateChild("FillArea");
  auto* ar = area.AddComponent<RectLayout>();
  // Anchors at opposite corners with a zero sizeDelta make the area as large as the slider itself.
  ar->anchorMin = {0, 0};
  ar->anchorMax = {1, 1};
  ar->sizeDelta = {0, 0};
  SceneObject& fill = area.CreateChild("Fill");
  s->fillRect = fill.AddComponent<RectLayout>();
  s->fillRect->sizeDelta = {0, 0};
  fill.AddComponent<ImageView>()->color = {0.2f, 0.8f, 0.2f, 1};
  SceneObject& handle = area.CreateChild("Handle");
  s->handleRect = handle.AddComponent<RectLayout>();
  s->handleRect->sizeDelta = {30, 30};
  handle.AddComponent<ImageView>();
  return s;
}

// Owns the world and keeps plain pointers to the components that Update rewrites, so these are
// valid only as long as the world keeps its objects.
struct Hud {
  World world;
  // Must stay declared after world: members are built in declaration order and destroyed in
  // reverse, so the system never outlives the world it refers to.
  UiSystem ui{world};
  std::vector<Text*> labels;
  std::vector<ImageView*> gauges;
  std::vector<Slider*> sliders;
  int widgets = 0;
  // Scratch space for one label. The longest text is 29 characters: a 15-character opening tag, 4
  // digits, an 8-character closing tag and " m".
  char buf[64];

  Hud() {
    SetScreenSize({1280, 720});
    Scene& scene = world.CreateScene("Hud");
    SceneObject& root = scene.CreateObject("HudCanvas");
    root.AddComponent<Canvas>();  // 1920x1080 reference, scaled to the window
    root.AddComponent<CanvasGroup>();
    Panel(root, "TopBar", {0.5f, 1}, {0, 0}, {1800, 120});
    Panel(root, "BottomBar", {0.5f, 0}, {0, 0}, {1800, 160});
    Panel(root, "LeftPanel", {0, 0.5f}, {20, 0}, {360, 600});
    Panel(root, "RightPanel", {1, 0.5f}, {-20, 0}, {360, 600});
    for (int i = 0; i < 15; ++i) {
      SceneObject& o = root.CreateChild("Label" + std::to_string(i));
      // Lays the labels out in three rows of five. Label 7 is in column 2, row 1, so its position
      // is {280, -100}.
      Place(o, {0, 1},
            {40.0f + 120.0f * static_cast<float>(i % 5), -30.0f - 70.0f * static_cast<float>(i / 5)},
            {220, 60});
      auto* t = o.AddComponent<Text>();
      t->fontSize = 28;
      t->alignment = i % 3 == 0 ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft;
      // Reserved up front for the longest label, 29 characters, so that later assignments need not
      // grow the string.
      t->text.reserve(48);
      labels.push_back(t);
    }
    for (int i = 0; i < 6; ++i) {
      // Gauges run leftwards from the bottom right corner in steps of 130; at 110 wide they leave
      // gaps of 20.
      ImageView* g = Panel(root, "Gauge", {1, 0}, {-60.0f - 130.0f * static_cast<float>(i), 40}, {110, 110});
      g->imageType = ImageType::Filled;
      g->fillMethod = i % 2 ? FillMethod::Radial : FillMethod::Horizontal;
      gauges.push_back(g);
    }
    sliders.push_back(MakeSlider(root, "Throttle", {60, 200}, SliderDirection::BottomToTop));
    sliders.push_back(MakeSlider(root, "Altitude", {600, 40}, SliderDirection::LeftToRight));
    SceneObject& gear = root.CreateChild("LandingGear");
    Place(gear, {1, 1}, {-40, -40}, {80, 80});
    gear.AddComponent<ImageView>();
    auto* toggle = gear.AddComponent<Toggle>();
    SceneObject& check = gear.CreateChild("Check");
    toggle->graphic = check.AddComponent<ImageView>();
    // The five buttons are centred at -400, -200, 0, 200 and 400 from the middle, leaving 40 units
    // between neighbours.
    for (int i = 0; i < 5; ++i) {
      ImageView* b =
          Panel(root, "Button", {0.5f, 1}, {-400.0f + 200.0f * static_cast<float>(i), -200}, {160, 70});
      b->Owner().AddComponent<Button>();
    }
    // Counts what was really built, 23 images and 15 texts, so the reported figure follows any
    // change to the layout.
    std::vector<ImageView*> all;
    root.GetComponentsInChildren(all);
    std::vector<Text*> texts;
    root.GetComponentsInChildren(texts);
    widgets = static_cast<int>(all.size() + texts.size());
  }

  // What the game writes into the HUD each frame.
  void Update(int frame) {
    const float f = static_cast<float>(frame);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      // Advances by 7 a frame and wraps below 10000, so every label has new text each frame. At
      // frame 1000, label 2 shows 7000 + 262 = 7262.
      const int value = (frame * 7 + static_cast<int>(i) * 131) % 10000;
      char* p = buf;
      // Every fourth label carries colour markup, so tagged text is part of the measured work. The
      // tag is copied by hand into buf to avoid temporary strings.
      if (i % 4 == 0) {
        static constexpr char kOpen[] = "<color=#FF4040>";
        for (const char* c = kOpen; *c; ++c)
          *p++ = *c;
      }
      // The end limit leaves room behind the number for the closing tag and the unit. At most four
      // digits are written, so the conversion cannot run out of space.
      p = std::to_chars(p, buf + 40, value).ptr;
      if (i % 4 == 0)
        for (const char* c = "</color>"; *c; ++c)
          *p++ = *c;
      for (const char* c = i % 2 ? " km/h" : " m"; *c; ++c)
        *p++ = *c;
      labels[i]->text.assign(buf, static_cast<std::size_t>(p - buf));
    }
    // The sine is scaled to stay within 0 and 1, and the index shifts each gauge by one radian so
    // they show different fills.
    for (std::size_t i = 0; i < gauges.size(); ++i)
      gauges[i]->fillAmount = 0.5f + 0.5f * std::sin(f * 0.05f + static_cast<float>(i));
    // Swings between 0 and 100, matching maxValue. One cycle takes about 209 frames, so the 400
    // warm-up frames cover the whole range.
    for (Slider* s : sliders)
      s->SetValue(50.0f + 50.0f * std::sin(f * 0.03f));
  }
};

// Runs both the world frame and an explicit draw list build, so either benchmark finds its own
// path already exercised.
void Warm(Hud& hud) {
  for (int i = 0; i < 400; ++i) {  // every digit and fill shape seen, every buffer at its largest
    hud.Update(i);
    hud.world.RunFrame(1.0f / 60.0f);
    hud.ui.BuildDrawList();
  }
}

// The UI's share of a frame: the game's writes, layout and the draw list.
void BM_HudLayoutAndDrawList(benchmark::State& state) {
  Hud hud;
  Warm(hud);
  int frame = 1000;
  // Read after the warm-up, so building the HUD and growing its buffers do not count.
  const std::uint64_t before = platform::app::AllocationCount();
  for (auto _ : state) {
    hud.Update(frame++);
    // The world's frame is deliberately left out here; only the text and value writes and the draw
    // list build are timed.
    benchmark::DoNotOptimize(hud.ui.BuildDrawList().vertices.data());
  }
  // Taken before the counters are filled in, because inserting them into the benchmark's map
  // allocates too.
  const auto allocs = static_cast<double>(platform::app::AllocationCount() - before);
  state.counters["widgets"] = hud.widgets;
  // Each quad contributes four vertices.
  state.counters["quads"] = static_cast<double>(hud.ui.LastDrawList().vertices.size() / 4);
  state.counters["commands"] = static_cast<double>(hud.ui.LastDrawList().commands.size());
  state.counters["allocs_per_frame"] = allocs / static_cast<double>(state.iterations());
  if (allocs > 0) state.SkipWithError("the warm HUD allocated on the heap");
}
BENCHMARK(BM_HudLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// A whole frame of the world with that HUD (widget hooks, layout and draw list in the render stage).
void BM_HudWholeFrame(benchmark::State& state) {
  Hud hud;
  // Set before the warm-up so that those frames already build the draw list as part of RunFrame,
  // the way the timed ones do.
  hud.ui.SetBuildEveryFrame(true);
  Warm(hud);
  int frame = 1000;
  const std::uint64_t before = platform::app::AllocationCount();
  for (auto _ : state) {
    hud.Update(frame++);
    // There is no separate BuildDrawList call, since the frame itself includes that work here.
    hud.world.RunFrame(1.0f / 60.0f);
  }
  const auto allocs = static_cast<double>(platform::app::AllocationCount() - before);
  state.counters["allocs_per_frame"] = allocs / static_cast<double>(state.iterations());
  if (allocs > 0) state.SkipWithError("the warm HUD allocated on the heap");
}
BENCHMARK(BM_HudWholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
