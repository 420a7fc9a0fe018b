/*
 * Runs a WindowRunner against a real SDL event queue: events are pushed first, then Run or
 * RunOneFrame picks them up, and the test checks the handlers, the F3 and F11 keys and the two
 * ways a run ends. Run returns the number of frames it completed.
 */
#include "platform/render/window_runner.h"

#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/app_services.h"
#include "platform/core/time.h"

#include "gl_fixture.h"

using namespace platform;
using namespace platform::render;

namespace {

struct WindowRunnerTest : GlFixture {
  // A quit request made through app::Quit would outlast the test, so it is cleared before the
  // fixture goes down.
  void TearDown() override {
    app::ResetQuit();
    GlFixture::TearDown();
  }
};

SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

TEST_F(WindowRunnerTest, EventsReachTheHandlersAndTheRunnerKeysAndQuitEndTheRun) {
  WindowRunner runner(world, *window, *renderer);
  runner.SetFixedFrameTime(0.025f);
  std::vector<Uint32> seen;
  const int id = runner.AddEventHandler([&](const SDL_Event& e) {
    // Other events, such as those about the window, may be queued too, so only these two kinds are
    // recorded.
    if (e.type == SDL_KEYDOWN || e.type == SDL_QUIT) seen.push_back(e.type);
  });
  SDL_Event f3 = Key(SDLK_F3);
  SDL_PushEvent(&f3);
  EXPECT_EQ(runner.Run(3), 3u);
  EXPECT_EQ(seen, std::vector<Uint32>{SDL_KEYDOWN});
  EXPECT_TRUE(renderer->OverlayVisible()) << "F3 shows the frame figures";
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.025f) << "the fixed frame time reaches the world";

  SDL_Event f11 = Key(SDLK_F11);
  SDL_PushEvent(&f11);
  runner.RunOneFrame();
  EXPECT_TRUE(window->Fullscreen());

  runner.RemoveEventHandler(id);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(runner.Run(100), 0u) << "closing the window ends the run before another frame";
  // The two are the F3 and F11 key presses; the quit event came after the removal.
  EXPECT_EQ(seen.size(), 2u) << "a removed handler hears nothing after its removal";
  EXPECT_TRUE(runner.QuitRequested());

  // The first runner has already taken a quit request, so the second half needs a fresh one.
  WindowRunner second(world, *window, *renderer);
  second.SetFixedFrameTime(0.01f);
  struct Quitter : Component {
    int frames = 0;
    void OnFrame() override {
      if (++frames == 5) app::Quit();
    }
  };
  auto* q = world.CreateScene("S").CreateObject("Q").AddComponent<Quitter>();
  EXPECT_EQ(second.Run(100), 5u) << "app::Quit ends the run after the frame that asked";
  EXPECT_EQ(q->frames, 5);
}

}  // namespace
