#include "bot/bot_pilot.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kTiny = 1e-4f;
constexpr float kTooCloseToTurn = 320;  // metres
constexpr float kTooFarOff = 70;        // degrees off the nose, seen from above
constexpr float kRoomToTurn = 520;      // metres away where it turns back in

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
  const glm::vec3 up = attitude * glm::vec3(0, 1, 0);

  // Heading error seen from above, positive when the target lies to the right.
  float heading = 0;
  const glm::vec2 ahead(forward.x, forward.z), to(d.x, d.z);
  const float flat = glm::length(to);
  if (glm::dot(ahead, ahead) > kTiny && flat > kTiny)
    heading = glm::degrees(std::atan2(ahead.y * to.x - ahead.x * to.y, glm::dot(ahead, to)));
  // Climb-angle error: the path to the target against the nose, both kept within the steepest climb.
  const float wantClimb = std::clamp(glm::degrees(std::atan2(d.y, flat)), -tuning.maxClimb, tuning.maxClimb);
  const float climb = glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
  float sideways = heading * tuning.turnGain;
  float vertical = (wantClimb - climb) * tuning.climbGain;
  const float swing = std::hypot(sideways, vertical);
  if (swing > tuning.maxPitchRate) {
    sideways *= tuning.maxPitchRate / swing;
    vertical *= tuning.maxPitchRate / swing;
  }

  // Bank so that the wings' up vector leans towards the wanted swing (a small wish banks gently), or
  // away from it and push when the swing points mostly down: the jet never rolls over for a dive.
  const float lean = glm::degrees(std::atan2(std::fabs(sideways), vertical + tuning.bankSoftness));
  const float side = sideways < 0 ? -1.0f : 1.0f;
  const float wantBank = lean <= tuning.maxBank ? side * lean : -side * (180 - lean);
  float bankError = wantBank - BankDegrees(attitude);
  if (bankError > 180) bankError -= 360;
  if (bankError < -180) bankError += 360;
  const float rollRate = std::clamp(bankError * tuning.rollGain, -tuning.maxRollRate, tuning.maxRollRate);

  // Pull (or push) only as far as the present bank turns the stick into the wanted swing.
  glm::vec3 right(forward.z, 0, -forward.x);  // level and square to the nose, towards +x heading right
  if (glm::dot(right, right) < kTiny) right = attitude * glm::vec3(1, 0, 0);
  right = glm::normalize(right);
  const glm::vec3 levelUp = glm::cross(forward, right);
  const float pitchRate = std::clamp(sideways * glm::dot(up, right) + vertical * glm::dot(up, levelUp),
                                     -tuning.maxPitchRate, tuning.maxPitchRate);

  out.roll = std::clamp(SafeDivide(rollRate, rollSpeed), -1.0f, 1.0f);
  out.pitch = std::clamp(-SafeDivide(pitchRate, pitchSpeed), -1.0f, 1.0f);
  return out;
}

glm::vec3 AimWithRoomToTurn(const glm::vec3& goal, const glm::vec3& position, const glm::vec3& forward,
                            bool& extending) {
  const glm::vec2 to(goal.x - position.x, goal.z - position.z);
  const glm::vec2 ahead(forward.x, forward.z);
  const float distance = glm::length(to);
  if (distance > kRoomToTurn || glm::dot(ahead, ahead) < kTiny || !std::isfinite(distance)) extending = false;
  if (!extending && distance < kTooCloseToTurn && distance > 1.0f && glm::dot(ahead, ahead) >= kTiny)
    extending = glm::dot(glm::normalize(ahead), to / distance) < std::cos(glm::radians(kTooFarOff));
  if (!extending) return goal;
  const glm::vec2 on = glm::normalize(ahead) * 500.0f;
  return {position.x + on.x, goal.y, position.z + on.y};
}

}  // namespace game
