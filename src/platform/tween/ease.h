#pragma once

#include <cstdint>

namespace platform {
template <class E>
struct EnumNames;
}

namespace platform::tween {

// Shape of a tween's progress over its duration.
enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Eased progress for linear progress `t` (clamped to 0..1). Every ease maps 0 to 0 and 1 to 1; Back
// and Elastic overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace platform::tween

template <>
struct platform::EnumNames<platform::tween::Ease> {
  static constexpr const char* names[] = {
      "Linear",       "InSine",    "OutSine",    "InOutSine",  "InQuad",    "OutQuad",    "InOutQuad",
      "InCubic",      "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",  "InOutQuart", "InExpo",
      "OutExpo",      "InOutExpo", "InBack",     "OutBack",    "InOutBack", "InElastic",  "OutElastic",
      "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce"};
};
