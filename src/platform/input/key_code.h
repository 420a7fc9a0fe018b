#pragma once

#include <optional>
#include <string_view>

// Key codes as the game numbers them: printable keys by their lowercase ASCII code, the others from
// 256 up. The game asks for kLeftShift (304), its turbo key.
namespace platform::input {

// Codes run from 0 to kKeyCodeCount - 1.
inline constexpr int kKeyCodeCount = 512;

namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kA = 'a';  // letters 'a'..'z', digits '0'..'9'
inline constexpr int kD = 'd';
inline constexpr int kE = 'e';
inline constexpr int kF = 'f';
inline constexpr int kG = 'g';
inline constexpr int kP = 'p';
inline constexpr int kQ = 'q';
inline constexpr int kR = 'r';
inline constexpr int kS = 's';
inline constexpr int kW = 'w';
inline constexpr int kUp = 273;
inline constexpr int kDown = 274;
inline constexpr int kRight = 275;
inline constexpr int kLeft = 276;
inline constexpr int kHome = 278;
inline constexpr int kEnd = 279;
inline constexpr int kPageUp = 280;
inline constexpr int kPageDown = 281;
inline constexpr int kF1 = 282;  // F1..F12 are 282..293
inline constexpr int kRightShift = 303;
inline constexpr int kLeftShift = 304;
inline constexpr int kRightCtrl = 305;
inline constexpr int kLeftCtrl = 306;
inline constexpr int kRightAlt = 307;
inline constexpr int kLeftAlt = 308;
}  // namespace key

// The code of a key by its name in input.json ("LeftShift", "W", "Up", "F3"); nullopt if unknown.
// Letters match in either case.
std::optional<int> KeyCodeFromName(std::string_view name);
// The name input.json uses for a code; empty for a code with no name.
std::string_view KeyName(int code);
// How a hint on screen names a key: "Enter", "Esc", "PgUp", "Shift"; else its input.json name.
std::string_view KeyLabel(int code);

}  // namespace platform::input
