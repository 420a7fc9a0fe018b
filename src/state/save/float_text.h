#pragma once

#include <string>

namespace game {

// The shortest decimal text that reads back as the same float: 400 gives "400", 2.5f gives "2.5",
// 0.1f gives "0.1"; very large or small values use an exponent ("1e+10"). Non-finite values give
// "NaN", "Infinity" and "-Infinity". Used for the version in the save file's name and in the dump.
std::string FloatText(float value);

}  // namespace game
