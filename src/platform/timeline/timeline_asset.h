#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/reflection.h"

// A cut-scene timeline as stored in a JSON resource (content/resources/Timelines/<name>.json):
//   {"duration": 8,
//    "tracks": [
//      {"type": "transform", "target": "Plane", "interpolation": "smooth", "space": "local",
//       "position": [{"time": 0, "value": [0, 50, -200]}, {"time": 8, "value": [0, 60, 300]}],
//       "rotation": [{"time": 0, "value": [0, 0, 0]}]},
//      {"type": "activation", "target": "@Rig/Cameras/Wide", "clips": [{"start": 0, "end": 3}]}]}
// Times are seconds from the start; rotations are Euler angles in degrees. A target is an object path
// below the player's object, or "@Root/Child" from a scene root. interpolation (linear or smooth) and
// space (local or world) are optional; linear and local by default.
namespace platform::timeline {

enum class Interpolation : std::uint8_t {
  Linear,  // straight from key to key
  Smooth,  // through every key without corners (cubic, with tangents from the neighbouring keys)
};

struct VectorKey {
  float time;  // seconds
  glm::vec3 value;
};

struct RotationKey {
  float time;  // seconds
  glm::quat value;
};

struct Track {
  enum class Kind : std::uint8_t { Transform, Activation };
  Kind kind = Kind::Transform;
  std::string target;
  std::string jsonPath;  // "/tracks/2": where the track sits in its file, for error lines
  Interpolation interpolation = Interpolation::Linear;
  bool worldSpace = false;
  std::vector<VectorKey> position;    // in time order
  std::vector<RotationKey> rotation;  // in time order, each on the same side of the sphere as the last
  std::vector<glm::vec2> clips;       // activation: active while start <= time < end, seconds
};

struct TimelineAsset {
  float duration = 0.0f;  // seconds
  std::vector<Track> tracks;
};

// Reads a timeline document. On a fault returns false with `error` as "SOURCE: /json/path: what".
bool ParseTimeline(const Json& doc, const std::string& source, TimelineAsset& out, std::string* error);

// The track's values at a time; before the first key the first value, after the last the last.
glm::vec3 SamplePosition(const Track& track, float time);
glm::quat SampleRotation(const Track& track, float time);
bool SampleActive(const Track& track, float time);

}  // namespace platform::timeline
