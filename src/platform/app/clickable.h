#pragma once

#include <string>

namespace platform {

// Something the console's `click PATH` can press: buttons and toggles mix this into their component
// (class Button : public Selectable, public Clickable). The console finds it on the object at PATH
// with a cast, so the widget needs no registration.
class Clickable {
 public:
  virtual ~Clickable() = default;
  // Presses and releases the widget as a tap would, on the main thread, between frames (at the input
  // step). Returns an empty string when the click took effect, else why the widget refused it (for
  // example "not interactable"). May run any game reaction; must not destroy the console.
  virtual std::string Click() = 0;
};

}  // namespace platform
