#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace platform::input {
struct InputSettings;
}

namespace platform::ui {

// Writes a hint line naming the keys and pad buttons in force into the Text on its object, so the
// hint follows a rebinding in input.json. `format` holds the line with placeholders: {Submit},
// {Cancel}, {Pause}, {Gear}, {Spray}, {NextWidget} (the actions), {Turbo}, and {Throttle+} /
// {Throttle-} (the throttle axis's two ways), {NoseUp} / {NoseDown} and {BankLeft} / {BankRight} (the
// steering axes' ways, following an inverted pitch). Written when the object is enabled and at its first
// frame (a hint made in code gets its format after it was enabled).
class ControlsHint : public Component {
 public:
  std::string format;

  // `format` with each placeholder replaced ("G, pad Y"); an unknown one is kept as written.
  static std::string Expand(std::string_view format, const input::InputSettings& settings);

 protected:
  void OnEnable() override { Write(); }
  void OnStart() override { Write(); }

 private:
  void Write();
};

}  // namespace platform::ui
