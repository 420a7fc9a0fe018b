/*
 * Fills a label with a hint text whose placeholders in braces are replaced by the keys and pad
 * controls bound to them. Write picks the settings and hands the format to Expand, which cuts out
 * each name and asks Placeholder for its text. Placeholder finds the binding, and Describe joins
 * its labels into one string.
 */
#include "platform/ui/controls_hint.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/input/input_settings.h"
#include "platform/input/key_code.h"
#include "platform/ui/text.h"

namespace platform::ui {
namespace {

using input::GamepadAxis;
using input::GamepadButton;
using input::InputSettings;

// How a pad's controls are printed on its buttons.
std::string_view PadLabel(GamepadButton b) {
  switch (b) {
    case GamepadButton::LeftShoulder:
      return "LB";
    case GamepadButton::RightShoulder:
      return "RB";
    case GamepadButton::DPadUp:
      return "D-pad up";
    case GamepadButton::DPadDown:
      return "D-pad down";
    case GamepadButton::DPadLeft:
      return "D-pad left";
    case GamepadButton::DPadRight:
      return "D-pad right";
    default:
      return input::GamepadButtonName(b);
  }
}

std::string_view PadAxisLabel(GamepadAxis a) {
  switch (a) {
    case GamepadAxis::LeftTrigger:
      return "LT";
    case GamepadAxis::RightTrigger:
      return "RT";
    default:
      return input::GamepadAxisName(a);
  }
}

// A stick is named as a whole: which way of it steers is the same way as the keys.
std::string_view StickLabel(GamepadAxis a) {
  // Triggers and other axes that belong to no stick fall through to PadAxisLabel.
  switch (a) {
    case GamepadAxis::LeftX:
    case GamepadAxis::LeftY:
      return "left stick";
    case GamepadAxis::RightX:
    case GamepadAxis::RightY:
      return "right stick";
    default:
      return PadAxisLabel(a);
  }
}

// "E/PgUp, pad RT": the keys, then the pad's controls.
std::string Describe(const std::vector<int>& keys, std::vector<std::string_view> pad) {
  std::string out;
  for (int k : keys) {
    if (!out.empty()) out += "/";
    out += input::KeyLabel(k);
  }
  if (!pad.empty()) {
    // The comma appears only after keys, so a binding with pad controls alone reads "pad LB/RB".
    out += out.empty() ? "pad " : ", pad ";
    for (std::size_t i = 0; i < pad.size(); ++i)
      out += (i ? "/" : "") + std::string(pad[i]);
  }
  return out.empty() ? "(unbound)" : out;
}

std::vector<std::string_view> PadLabels(const std::vector<GamepadButton>& buttons) {
  std::vector<std::string_view> out;
  for (GamepadButton b : buttons)
    out.push_back(PadLabel(b));
  return out;
}

// Action names are tried first, then the fixed names below. An empty optional means the name is
// unknown or its axis is missing, and Expand then leaves the placeholder as written.
std::optional<std::string> Placeholder(std::string_view name, const InputSettings& s) {
  if (auto action = input::ActionFromName(name)) {
    const input::ActionBinding& b = s.Binding(*action);
    return Describe(b.keys, PadLabels(b.buttons));
  }
  if (name == "Turbo") {
    // Turbo is found by the key code it reports, not by a name; with no such entry, the left shift
    // key itself is shown.
    for (const input::KeyBinding& k : s.keys)
      if (k.code == input::key::kLeftShift) return Describe(k.keys, PadLabels(k.buttons));
    return Describe({input::key::kLeftShift}, {});
  }
  if (name == "NoseUp" || name == "NoseDown" || name == "BankLeft" || name == "BankRight") {
    const bool pitch = name.substr(0, 4) == "Nose";
    const input::AxisBinding* a = s.FindAxis(pitch ? InputSettings::kPitchAxis : "Horizontal");
    if (!a) return std::nullopt;
    // The pitch axis's positive way pushes the nose down, unless the player inverted it.
    const bool positive = pitch ? (name == "NoseDown") != s.invertPitch : name == "BankRight";
    // NoseDown with invertPitch set compares true with true, so positive is false and the negative
    // keys and buttons are listed. The stick is added for both directions.
    std::vector<std::string_view> pad = PadLabels(positive ? a->positiveButtons : a->negativeButtons);
    if (a->gamepadAxis) pad.push_back(StickLabel(*a->gamepadAxis));
    return Describe(positive ? a->positiveKeys : a->negativeKeys, pad);
  }
  if (name == "Throttle+" || name == "Throttle-") {
    const input::AxisBinding* a = s.FindAxis(InputSettings::kThrottleAxis);
    if (!a) return std::nullopt;
    const bool up = name.back() == '+';
    std::vector<std::string_view> pad = PadLabels(up ? a->positiveButtons : a->negativeButtons);
    // Each throttle direction can have its own pad axis, so only the one for the requested
    // direction is named, and as a trigger where it is one.
    if (const auto& axis = up ? a->gamepadAxis : a->negativeGamepadAxis) pad.push_back(PadAxisLabel(*axis));
    return Describe(up ? a->positiveKeys : a->negativeKeys, pad);
  }
  return std::nullopt;
}

}  // namespace

std::string ControlsHint::Expand(std::string_view format, const InputSettings& settings) {
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    const std::size_t open = format.find('{', i);
    if (open == std::string_view::npos) break;
    const std::size_t close = format.find('}', open);
    // An opening brace that is never closed ends the scan, and the rest is copied unchanged after
    // the loop.
    if (close == std::string_view::npos) break;
    out.append(format.substr(i, open - i));
    if (auto text = Placeholder(format.substr(open + 1, close - open - 1), settings))
      out += *text;
    else
      out.append(format.substr(open, close - open + 1));
    // Scanning resumes after the closing brace in the format, so inserted labels are never
    // expanded themselves.
    i = close + 1;
  }
  out.append(format.substr(std::min(i, format.size())));
  return out;
}

void ControlsHint::Write() {
  Text* label = Owner().GetComponent<Text>();
  // An empty format leaves the label's existing text alone.
  if (!label || format.empty()) return;
  const InputSettings* live = input::Input::Settings();
  // The text is rebuilt from format, not from what the label shows, so calling this again after a
  // binding changes still finds the placeholders. Default settings stand in when there are no live
  // ones.
  label->text = Expand(format, live ? *live : InputSettings::Defaults());
}

}  // namespace platform::ui
