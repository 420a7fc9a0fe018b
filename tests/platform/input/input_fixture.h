/*
 * Gives the input tests a world, a settings directory of their own and helpers that feed the
 * service hand-made SDL events. SetUp() clears the state the input code shares between tests; a
 * test then writes its settings file if it wants one, calls Start(), sends events and calls
 * Frame() before reading results. The event helpers use the service directly, so they need Start()
 * first.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/app/console_input.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/input_service.h"
#include "platform/input/virtual_axes.h"

#include "../../support/sdl_events.h"

namespace input_test {

// A world, a fresh settings directory and, once Start() ran, an input service, stepped at 60 fps.
class InputFixture : public ::testing::Test {
 protected:
  // Together with the process id it gives each fixture object its own directory, even when test
  // binaries run side by side.
  static inline int counter_ = 0;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("skylark-input-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
  platform::World world;
  // Null until Start(). Declared after the world it is built on, so it is also destroyed before
  // it.
  std::unique_ptr<platform::input::InputService> service;

  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::input::Input::ResetWishes();
    platform::input::VirtualAxes::Get().Reset();
    platform::app::ConsoleInput::Get().Reset();
  }
  void TearDown() override {
    service.reset();
    std::filesystem::remove_all(dir);
  }

  void Start(platform::input::InputService::Devices devices = platform::input::InputService::Devices::None) {
    service = std::make_unique<platform::input::InputService>(
        world, platform::input::InputService::Options{devices, dir});
  }
  // The temporary stream closes at the end of the statement, so the text is on disk when Start()
  // looks for it.
  void WriteSettings(const std::string& text) { std::ofstream(dir / "input.json") << text; }
  // A file that cannot be opened reads as an empty string.
  std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  void Frame() { world.RunFrame(1.0f / 60.0f); }

  void Key(SDL_Scancode code, bool down) { service->HandleEvent(test_events::Key(code, down)); }
  void MouseButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    service->HandleEvent(e);
  }
  void MouseMotion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    service->HandleEvent(e);
  }
  // x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    service->HandleEvent(e);
  }
};

}  // namespace input_test
