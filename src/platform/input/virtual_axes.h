#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_code.h"

namespace platform::input {

// The on-screen controls' share of the input: the HUD's joystick writes axis values and its buttons
// hold key codes (the turbo button holds 304). Values hold until changed, so a writer sets its axes
// back to 0 and releases its keys when it is disabled. Main thread only.
class VirtualAxes {
 public:
  static VirtualAxes& Get();

  // -1..1 (clamped; a value that is not a number reads as 0). Any name may be written; the input
  // service reads those of its axes.
  void SetVirtualAxis(std::string_view name, float value);
  float Axis(std::string_view name) const;  // 0 when never set
  // Codes outside 0..kKeyCodeCount-1 are ignored.
  void SetVirtualKey(int code, bool down);
  bool KeyDown(int code) const;
  // Keys held now or pressed since the last frame.
  std::bitset<kKeyCodeCount> KeysForFrame() const { return held_ | pressed_; }
  // Called by the input service after it has read a frame.
  void EndFrame() { pressed_.reset(); }
  void Reset();

 private:
  struct Entry {
    std::string name;
    float value;
  };
  std::vector<Entry> axes_;
  std::bitset<kKeyCodeCount> held_;
  std::bitset<kKeyCodeCount> pressed_;
};

}  // namespace platform::input
