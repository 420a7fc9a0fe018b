#pragma once

namespace game {

// Critically damped approach of `current` to `goal` over about `smoothTime` seconds, without a speed
// limit. `velocity` is the caller's state between calls; an overshoot lands on the goal and stops.
inline float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float dt) {
  const float t0 = smoothTime > 0.0001f ? smoothTime : 0.0001f;
  const float omega = 2.0f / t0;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float d = current - goal;
  const float t = (velocity + omega * d) * dt;
  velocity = (velocity - omega * t) * e;
  float result = (current - d) + (d + t) * e;
  if ((goal - current > 0.0f) == (result > goal)) {
    result = goal;
    velocity = 0.0f;
  }
  return result;
}

}  // namespace game
