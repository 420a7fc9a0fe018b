/*
 * Formats floats with std::to_chars, which ignores the locale; non-finite values are handled first
 * to fix their spelling.
 */
#include "state/save/float_text.h"

#include <charconv>
#include <cmath>

namespace game {

std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace game
