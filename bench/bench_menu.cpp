// The lucky wheel turning on a menu canvas with its two state-reporting buttons: the CPU cost of a
// frame and the heap allocations per frame, counted by the app's counting operator new.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/app/alloc_counter.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

#include "frame_loop.h"
#include "menu/button_extended.h"
#include "rewards/spin_wheel.h"
#include "scenes/register_types.h"

namespace {

using namespace platform;

struct WheelMenu {
  World world;
  // Declared after the world it is built on, so it is destroyed first.
  ui::UiSystem ui{world};
  game::SpinWheel* wheel = nullptr;

  explicit WheelMenu(bool wiredButtons) {
    game::RegisterGameTypes();
    // The sink discards every message and is not restored here, so later log output in this
    // process is silent too.
    log::SetSink([](log::Level, std::string_view) {});  // one prize line per spin
    // A fixed seed gives each run the same random sequence.
    random::Seed(1);
    ui::SetScreenSize({1280.0f, 720.0f});
    SceneObject& canvas = world.CreateScene("Menu").CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    SceneObject& o = canvas.CreateChild("Wheel");
    o.AddComponent<ui::RectLayout>()->sizeDelta = {600.0f, 600.0f};
    o.AddComponent<ui::ImageView>();
    wheel = o.AddComponent<game::SpinWheel>();
    // Prizes and segment images are appended in the same pass, so index i means the same segment
    // in both lists. Rewards run from 100 for i = 0 to 800 for i = 7.
    for (int i = 0; i < 8; ++i) {
      game::Item prize;
      prize.itemID = "cash";
      prize.cunsumable = true;
      prize.isJet = false;
      prize.rewardAmount = 100 * (i + 1);
      wheel->prizes.push_back(prize);
      SceneObject& img = o.CreateChild("Segment" + std::to_string(i));
      img.AddComponent<ui::RectLayout>()->sizeDelta = {80.0f, 80.0f};
      img.AddComponent<ui::ImageView>();
      wheel->prizeImgs.emplace_back(&img);
    }
    // The first letter of the name decides which wheel field receives the button: S fills
    // spinButton, anything else ClaimBtn.
    for (const char* name : {"Spin", "Claim"}) {
      SceneObject& b = canvas.CreateChild(name);
      b.AddComponent<ui::RectLayout>();
      b.AddComponent<ui::ImageView>();
      auto* button = b.AddComponent<game::ButtonExtended>();
      if (wiredButtons) {  // a scene-data reaction on every state report, as menus wire them
        // Passing true keeps the button active, so the reaction costs a call without hiding what
        // is being measured.
        button->OnInteractable.bindings.push_back({&b, "SceneObject", "SetActive", true});
        button->OnNotInteractable.bindings.push_back({&b, "SceneObject", "SetActive", true});
      }
      (name[0] == 'S' ? wheel->spinButton : wheel->ClaimBtn) = button;
    }
    wheel->pointer = &canvas.CreateChild("Pointer");
    wheel->spinCount = canvas.CreateChild("Count").AddComponent<ui::Text>();
    world.RunFrame(1.0f / 60.0f);
  }

  // Starts a new spin as soon as the last one has ended, so the wheel is kept turning however many
  // frames are run. The stack is cleared before each new spin.
  void Frame() {
    if (!wheel->spinning) {
      wheel->ClearStack();
      wheel->SpinTheWheelFree();
    }
    world.RunFrame(1.0f / 60.0f);
  }
};

void Run(benchmark::State& state, bool wired) {
  WheelMenu menu(wired);
  // 600 frames at 1/60 s are ten seconds of turning. The returned result is dropped, so
  // allocations do not fail this benchmark as they do the flight ones.
  MeasureFrames(state, 600, [&] { menu.Frame(); });
}

void BM_SpinningWheelFrame(benchmark::State& state) {
  Run(state, false);
}
BENCHMARK(BM_SpinningWheelFrame);

// Same menu and seed as the plain run, so the difference between the two is the cost of the bound
// reactions.
void BM_SpinningWheelFrameWiredButtons(benchmark::State& state) {
  Run(state, true);
}
BENCHMARK(BM_SpinningWheelFrameWiredButtons);

}  // namespace
