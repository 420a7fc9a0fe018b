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
  float maxBank = 135;     // steepest bank it pulls in; past it, it pushes banked the other way
  float turnGain = 1.5f;   // heading rate asked per degree of heading error
  float climbGain = 2;     // climb-angle rate asked per degree of climb-angle error
  float maxClimb = 35;     // steepest climb or dive it aims along
  float bankSoftness = 6;  // rate (deg/s) below which a heading wish banks only partly
  float rollGain = 3;      // roll rate per degree of bank error
  float maxRollRate = 150;
  float maxPitchRate = 70;
};

// Steers an aircraft that flies where its nose points (no lift, no slip) towards `aim`. It wants the
// nose to swing sideways by the heading error and up or down by the climb-angle error, banks so that
// pulling the stick swings the nose that way (past knife edge for a diving turn; a swing mostly
// downwards is pushed, banked the other way), and pulls only the share of that swing the current
// bank can deliver. `rollSpeed` and `pitchSpeed` are the controller's current rates for a full stick
// (degrees a second), so the same command suits every jet's tuning. A target at the aircraft's own
// position, or one that is not finite, gives a neutral stick.
StickInput SteerTowards(const glm::quat& attitude, const glm::vec3& position, const glm::vec3& aim,
                        float rollSpeed, float pitchSpeed, const PilotTuning& tuning = {});

// Bank angle in degrees: positive with the right wing down, beyond ±90 when inverted.
float BankDegrees(const glm::quat& attitude);

// Where to aim for `goal` from `position`, nose along `forward`: the goal itself, or, while the goal
// lies too close and too far off the nose to turn into (the aircraft would circle it for ever), a
// point straight on at the goal's height until there is room to turn back in. `extending` carries
// that choice from one frame to the next; start it false for each new goal.
glm::vec3 AimWithRoomToTurn(const glm::vec3& goal, const glm::vec3& position, const glm::vec3& forward,
                            bool& extending);

}  // namespace game
