#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

// Shared constant strings, a configured asset found by the name "Statics". The game reads the three
// wallet keys; the asset's values default to the key names.
class Statics {
 public:
  std::string cash = "cash";
  std::string gold = "gold";
  std::string spins = "spins";

  static constexpr const char* kResourceName = "Statics";

  // The held asset, loading it on first use; nullptr (and "There is no statics Instance in the
  // Resources") when it cannot be loaded.
  static const Statics* Instance();
  static void Release();

  // True when the device reports internet over the carrier's data network or a local network.
  static bool IsOnline();
  // Seconds as "MM:SS" of the time span: whole hours are dropped (75.4 gives "01:15").
  static std::string FlaotToTimeFormat(float time);
};

struct ExtensionMethods {
  // The ground-plane projection (x, z) of a point.
  static glm::vec2 ToXZ(const glm::vec3& v) { return {v.x, v.z}; }
};

}  // namespace game
