#include "bot/bot_pilot.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kTiny = 1e-4f;

float SafeDivide(float value, float by) {
  return std::fabs(by) > kTiny ? value / by : 0.0f;
}

}  // namespace

float BankDegrees(const glm::quat& attitude) {
  const glm::vec3 right = attitude * glm::vec3(1, 0, 0);
  const glm::vec3 up = attitude * glm::vec3(0, 1, 0);
  return glm::degrees(std::atan2(-right.y, up.y));
}

StickInput SteerTowards(const glm::quat& attitude, const glm::vec3& position, const glm::vec3& aim,
                        float rollSpeed, float pitchSpeed, const PilotTuning& tuning) {
  StickInput out;
  const glm::vec3 d = aim - position;
  if (glm::dot(d, d) < kTiny || !std::isfinite(d.x + d.y + d.z)) return out;
  const glm::vec3 forward = attitude * glm::vec3(0, 0, 1);

  // Heading error seen from above, positive when the target lies to the right.
  float heading = 0;
  const glm::vec2 ahead(forward.x, forward.z), to(d.x, d.z);
  if (glm::dot(ahead, ahead) > kTiny && glm::dot(to, to) > kTiny)
    heading = glm::degrees(std::atan2(ahead.y * to.x - ahead.x * to.y, glm::dot(ahead, to)));
  const float wantBank = std::clamp(heading * tuning.bankPerHeading, -tuning.maxBank, tuning.maxBank);
  float bankError = wantBank - BankDegrees(attitude);
  if (bankError > 180) bankError -= 360;
  if (bankError < -180) bankError += 360;
  const float rollRate = std::clamp(bankError * tuning.rollGain, -tuning.maxRollRate, tuning.maxRollRate);

  // Elevation of the target above the wings' plane: pulling it to zero turns a banked jet.
  const glm::vec3 local = glm::inverse(attitude) * d;
  const float elevation = glm::degrees(std::atan2(local.y, std::hypot(local.x, local.z)));
  // Behind and below in the banked frame the pull would loop the jet: let the bank come round first.
  const float pull = local.z < 0 && local.y < 0 ? 0.0f : elevation;
  const float pitchRate = std::clamp(pull * tuning.pitchGain, -tuning.maxPitchRate, tuning.maxPitchRate);

  out.roll = std::clamp(SafeDivide(rollRate, rollSpeed), -1.0f, 1.0f);
  out.pitch = std::clamp(-SafeDivide(pitchRate, pitchSpeed), -1.0f, 1.0f);
  return out;
}

}  // namespace game
