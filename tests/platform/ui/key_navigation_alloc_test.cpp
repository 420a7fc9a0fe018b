/*
 * Drives keyboard navigation with scripted key events for hundreds of frames and checks that, once
 * warm, neither the world's frames nor the building of the draw list allocates on the heap. The
 * fixture sends keys into an input service kept in a temporary folder; the test lays out a grid of
 * buttons and a full-screen panel that two of its buttons open and close. The allocation count is
 * first read after a warm-up run, so first-use storage is left out.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/app/alloc_counter.h"
#include "platform/input/input_service.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_role.h"
#include "platform/ui/image_view.h"

#include "../../support/sdl_events.h"
#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Keyboard navigation runs every frame a player uses keys, levels included: once warm it must not
// touch the heap, whether the focus moves, a button is pressed or a panel comes and goes.
class KeyNavigationAllocTest : public UiTest {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("skylark-keynav-alloc-" + std::to_string(::getpid()));
  std::unique_ptr<input::InputService> service;

  void SetUp() override {
    // Skipping returns before anything is built, yet TearDown still runs: resetting the null
    // service and removing a folder that was never made both do nothing.
    if (!app::AllocationCounting()) GTEST_SKIP() << "sanitizer builds keep the sanitizer's operator new";
    UiTest::SetUp();
    std::filesystem::create_directories(dir);
    service = std::make_unique<input::InputService>(
        world, input::InputService::Options{input::InputService::Devices::None, dir});
  }
  void TearDown() override {
    service.reset();
    std::filesystem::remove_all(dir);
  }
  Button* MakeButton(SceneObject& parent, const std::string& name, float x, float y) {
    SceneObject& o = Box(parent, name, x, y, 100, 40);
    o.AddComponent<ImageView>();
    return o.AddComponent<Button>();
  }
  void Key(SDL_Scancode code, bool down) { service->HandleEvent(test_events::Key(code, down)); }
};

TEST_F(KeyNavigationAllocTest, SteadyNavigationFramesAllocateNothing) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      MakeButton(root, "B" + std::to_string(r * 4 + c), 50.0f + 150 * c, 50.0f + 120 * r);
  SceneObject& panel = Box(root, "Panel", 0, 0, 800, 600);
  panel.AddComponent<ImageView>();
  Button* close = MakeButton(panel, "Close", 350, 280);
  auto* role = close->Owner().AddComponent<FocusRole>();
  role->mainButton = role->backButton = true;
  close->onClick.AddListener([&panel] { panel.SetActive(false); });
  MakeButton(root, "Open", 650, 520)->onClick.AddListener([&panel] { panel.SetActive(true); });

  const SDL_Scancode keys[] = {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN,   SDL_SCANCODE_TAB,   SDL_SCANCODE_LEFT,
                               SDL_SCANCODE_UP,    SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE};
  auto play = [&](int frames) {
    for (int f = 0; f < frames; ++f) {
      // A key goes down on an even frame and up on the next, so the seven keys take 14 frames.
      // Both runs have an even length and end with no key held.
      const SDL_Scancode k = keys[(f / 2) % std::size(keys)];
      Key(k, f % 2 == 0);
      world.RunFrame(1.0f / 60.0f);
      ui.BuildDrawList();
    }
  };
  play(200);  // warm up: first-use storage
  const std::uint64_t before = app::AllocationCount();
  play(400);
  EXPECT_EQ(app::AllocationCount() - before, 0u);
  // Shows that the keys really drove the UI; with navigation idle, a zero count would mean little.
  EXPECT_TRUE(Events().KeyboardMode());
}

}  // namespace
