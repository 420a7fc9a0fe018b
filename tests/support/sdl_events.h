#pragma once

#include <SDL.h>

// SDL events as a window reports them, for tests that feed the input service by hand.
namespace test_events {

inline SDL_Event Key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  return e;
}

}  // namespace test_events
