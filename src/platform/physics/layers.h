#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::physics {

// Number of object layers; a layer is an index in [0, kLayerCount).
inline constexpr int kLayerCount = 32;

// The named object layers and which layers collide with which. Defaults: "Default" = 0, "Ground" = 1,
// "Player" = 2, "Checkpoint" = 3, "Camera" = 4, every pair of layers colliding. Global, like project
// settings; main thread only.
class Layers {
 public:
  // Index of a named layer, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Name of a layer, or "" for an unnamed or out-of-range index.
  static std::string_view LayerToName(int layer);
  // Names a layer (an empty name clears it). False, with an error line, for a bad index or a name
  // another layer already has.
  static bool SetLayerName(int layer, std::string_view name);

  // Whether objects on the two layers collide and report triggers (symmetric).
  static bool Collide(int a, int b);
  static void SetCollide(int a, int b, bool collide);
  // Bit i set when `layer` collides with layer i.
  static std::uint32_t CollisionMask(int layer);

  // Bumped by every change of names or of the matrix, so the physics world can refresh its filters.
  static std::uint64_t Revision();
  // Back to the defaults (for tests and a fresh run).
  static void Reset();
};

// A set of layers, one bit per layer, as ray casts and ground sensors take them.
struct LayerMask {
  std::uint32_t value = 0;

  static constexpr LayerMask Everything() { return {0xffffffffu}; }
  static constexpr LayerMask Nothing() { return {0u}; }
  static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < kLayerCount ? 1u << layer : 0u}; }
  // The layers with these names. An unknown name adds nothing and logs an error line.
  template <class... Names>
  static LayerMask GetMask(const Names&... names) {
    if constexpr (sizeof...(Names) == 0) {
      return Nothing();
    } else {
      const std::string_view list[] = {std::string_view(names)...};
      return FromNames(list);
    }
  }
  static LayerMask FromNames(std::span<const std::string_view> names);

  constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }
  constexpr LayerMask operator|(LayerMask o) const { return {value | o.value}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace platform::physics
