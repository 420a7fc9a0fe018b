// F11 in a small window: the very next frame lays the UI out, hit-tests it and scales touches at the
// window's new size, and coming back from fullscreen gives the window its old size again.

#include <ostream>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/app_services.h"
#include "platform/input/input.h"
#include "platform/input/input_service.h"
#include "platform/render/window_runner.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image_view.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"

#include "gl_fixture.h"

// Readable sizes in failure messages.
namespace glm {
template <length_t N, class T, qualifier Q>
void PrintTo(const vec<N, T, Q>& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace glm

using namespace platform;

namespace {

struct WindowFullscreenTest : GlFixture {
  WindowFullscreenTest() : GlFixture({320, 180}) {}
  void TearDown() override {
    ui::SetScreenSize({1280, 720});
    GlFixture::TearDown();
  }
};

void Push(SDL_Event e) {
  SDL_PushEvent(&e);
}
SDL_Event F11() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F11;
  e.key.keysym.scancode = SDL_SCANCODE_F11;
  return e;
}
// A finger at a fraction of the window, as SDL reports touches.
SDL_Event Finger(float x, float y) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 7;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST_F(WindowFullscreenTest, TheFrameAfterAToggleLaysOutAndHitsAtTheWindowsNewSize) {
  ui::UiSystem uiSystem(world);
  input::InputService input(world, {input::InputService::Devices::None, testing::TempDir()});
  SceneObject& root = world.CreateScene("Ui").CreateObject("Canvas");
  auto* canvas = root.AddComponent<ui::Canvas>();
  canvas->referenceResolution = {320, 180};
  canvas->screenMatchMode = ui::ScreenMatchMode::Expand;
  // A control in the top-right corner: it moves with the window's edge.
  SceneObject& corner = root.CreateChild("Corner");
  auto* r = corner.AddComponent<ui::RectLayout>();
  r->anchorMin = r->anchorMax = r->pivot = {1, 1};
  r->sizeDelta = {40, 40};
  corner.AddComponent<ui::ImageView>();

  // Wired as the game wires them: the drawing sizes the UI and the touch scale too.
  renderer->SetUiSource([&](glm::ivec2 pixels, ui::DrawList& out) {
    ui::SetScreenSize(glm::vec2(pixels));
    input.SetWindowSize(pixels.x, pixels.y);
    out = uiSystem.DrawListForFrame();
  });
  render::WindowRunner runner(world, *window, *renderer);
  runner.SetFixedFrameTime(1.0f / 60.0f);
  runner.AddEventHandler([&](const SDL_Event& e) { input.HandleEvent(e); });
  runner.RunOneFrame();
  ASSERT_EQ(ui::ScreenSize(), glm::vec2(320, 180));

  struct Case {
    const char* what;
    bool fullscreen;
  } cases[] = {{"into fullscreen", true}, {"back to the window", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Push(F11());
    runner.RunOneFrame();
    ASSERT_EQ(window->Fullscreen(), c.fullscreen);
    const glm::ivec2 size = window->DrawableSize();
    if (c.fullscreen)
      EXPECT_GT(size.x, 320) << "the window grew to the display";
    else
      EXPECT_EQ(window->Size(), glm::ivec2(320, 180)) << "the window's own size again";
    const glm::vec2 screen(size);
    EXPECT_EQ(ui::ScreenSize(), screen) << "the layout follows the window at once";
    uiSystem.Layout();
    const glm::vec4 rect = r->ScreenRect();
    EXPECT_NEAR(rect.x + rect.z, screen.x, 0.5f) << "laid out against the window's edge";
    EXPECT_EQ(uiSystem.Raycast({screen.x - 4, 4}).object, &corner) << "a tap in the corner hits the control";

    // A finger near the corner lands there, scaled to the window's size as it is now.
    Push(Finger(1.0f - 4.0f / screen.x, 4.0f / screen.y));
    runner.RunOneFrame();
    ASSERT_EQ(input::Input::PointerEvents().size(), 1u);
    const glm::vec2 at = input::Input::PointerEvents()[0].position;
    EXPECT_NEAR(at.x, screen.x - 4, 0.5f);
    EXPECT_NEAR(at.y, 4, 0.5f);
    EXPECT_EQ(uiSystem.Raycast(at).object, &corner);
    SDL_Event up = Finger(0, 0);
    up.type = SDL_FINGERUP;
    up.tfinger.x = at.x / screen.x;
    up.tfinger.y = at.y / screen.y;
    Push(up);
    runner.RunOneFrame();
  }
  app::ResetQuit();
}

}  // namespace
