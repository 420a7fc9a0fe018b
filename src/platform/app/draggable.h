#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace platform {

// Something the console's `drag PATH DX DY` can drag: sliders, scroll views, the on-screen joystick
// mix this into their component, as with Clickable.
class Draggable {
 public:
  virtual ~Draggable() = default;
  // One whole drag gesture (begin, move by `deltaPixels` in screen pixels, +x right, +y up, end), on the
  // main thread between frames. Returns an empty string when it took effect, else why not.
  virtual std::string Drag(glm::vec2 deltaPixels) = 0;
};

}  // namespace platform
