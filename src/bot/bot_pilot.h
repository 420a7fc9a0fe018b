#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

// Stick values in the flight controller's units: `roll` > 0 banks right, `pitch` < 0 lifts the nose.
// The controller turns them into rates (roll × its roll speed, pitch × its pitch speed, degrees a
// second) in its next physics step.
struct StickInput {
  float roll = 0;
  float pitch = 0;
};

// How hard the bot flies. Angles in degrees, rates in degrees a second.
struct PilotTuning {
  float maxBank = 65;           // steepest bank it asks for
  float bankPerHeading = 1.6f;  // degrees of bank per degree of heading error
  float rollGain = 3;           // roll rate per degree of bank error
  float pitchGain = 3;          // pitch rate per degree of elevation error
  float maxRollRate = 150;
  float maxPitchRate = 70;
};

// Steers an aircraft that flies where its nose points (no lift, no slip) towards `aim`: bank into the
// turn by the heading error, then pull the nose onto the target in the banked frame. `rollSpeed` and
// `pitchSpeed` are the controller's current rates for a full stick (degrees a second), so the same
// command suits every jet's tuning. A target at the aircraft's own position gives a neutral stick.
StickInput SteerTowards(const glm::quat& attitude, const glm::vec3& position, const glm::vec3& aim,
                        float rollSpeed, float pitchSpeed, const PilotTuning& tuning = {});

// Bank angle in degrees: positive with the right wing down, beyond ±90 when inverted.
float BankDegrees(const glm::quat& attitude);

}  // namespace game
