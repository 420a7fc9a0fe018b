/*
 * Translates between key codes and the two sets of names people see: those in input.json and the
 * shorter ones for hints. Letters, digits and function keys are computed from their ranges, while
 * the rest come from tables searched in order. The names handed out are views into literals or a
 * static array, so callers may keep them without copying.
 */
#include "platform/input/key_code.h"

#include <array>
#include <string>

namespace platform::input {
namespace {

struct NamedKey {
  std::string_view name;
  int code;
};

constexpr NamedKey kNamedKeys[] = {
    {"Backspace", key::kBackspace},
    {"Tab", key::kTab},
    {"Return", key::kReturn},
    {"Escape", key::kEscape},
    {"Space", key::kSpace},
    {"Up", key::kUp},
    {"Down", key::kDown},
    {"Right", key::kRight},
    {"Left", key::kLeft},
    {"RightShift", key::kRightShift},
    {"LeftShift", key::kLeftShift},
    {"RightCtrl", key::kRightCtrl},
    {"LeftCtrl", key::kLeftCtrl},
    {"RightAlt", key::kRightAlt},
    {"LeftAlt", key::kLeftAlt},
    {"Home", key::kHome},
    {"End", key::kEnd},
    {"PageUp", key::kPageUp},
    {"PageDown", key::kPageDown},
};

// Shorter names for hints, where the input.json name is long or not what the keycap says.
constexpr NamedKey kKeyLabels[] = {
    {"Enter", key::kReturn},   {"Esc", key::kEscape},          {"PgUp", key::kPageUp},
    {"PgDn", key::kPageDown},  {"Shift", key::kLeftShift},     {"R-Shift", key::kRightShift},
    {"Ctrl", key::kLeftCtrl},  {"R-Ctrl", key::kRightCtrl},    {"Alt", key::kLeftAlt},
    {"R-Alt", key::kRightAlt}, {"Backspace", key::kBackspace},
};

// "F1".."F12" share one rule, as do letters and digits; their names are built once.
const std::array<std::string, 12>& FunctionKeyNames() {
  // Built on first use and kept until the program ends, which the views returned by KeyName depend
  // on.
  static const std::array<std::string, 12> names = [] {
    std::array<std::string, 12> n;
    for (int i = 0; i < 12; ++i)
      n[static_cast<std::size_t>(i)] = "F" + std::to_string(i + 1);
    return n;
  }();
  return names;
}

constexpr std::string_view kLetterNames = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigitNames = "0123456789";

}  // namespace

std::optional<int> KeyCodeFromName(std::string_view name) {
  // One-character names are settled here and do not reach the table. "W" and "w" both give 119,
  // the lowercase code.
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    if (c >= 'a' && c <= 'z') return c;
    if (c >= '0' && c <= '9') return c;
    return std::nullopt;
  }
  for (const NamedKey& k : kNamedKeys)
    if (k.name == name) return k.code;
  const auto& fn = FunctionKeyNames();
  for (std::size_t i = 0; i < fn.size(); ++i)
    if (fn[i] == name) return key::kF1 + static_cast<int>(i);
  return std::nullopt;
}

std::string_view KeyName(int code) {
  // The letter's offset picks one character of the literal: 'c' is offset 2, giving "C".
  if (code >= 'a' && code <= 'z') return kLetterNames.substr(static_cast<std::size_t>(code - 'a'), 1);
  if (code >= '0' && code <= '9') return kDigitNames.substr(static_cast<std::size_t>(code - '0'), 1);
  for (const NamedKey& k : kNamedKeys)
    if (k.code == code) return k.name;
  // Code 284 is offset 2 from kF1, giving "F3".
  if (code >= key::kF1 && code < key::kF1 + 12)
    return FunctionKeyNames()[static_cast<std::size_t>(code - key::kF1)];
  return {};
}

std::string_view KeyLabel(int code) {
  // Labels win over input.json names. They are for display only: KeyCodeFromName does not know
  // "Enter" or "PgUp".
  for (const NamedKey& k : kKeyLabels)
    if (k.code == code) return k.name;
  return KeyName(code);
}

}  // namespace platform::input
