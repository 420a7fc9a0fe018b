/*
 * Keeps the layer names and the collision matrix in one table, created on first use. Each matrix
 * row is a 32-bit mask, and SetCollide writes both rows of a pair so that either can answer for
 * it. Changes raise a revision that readers can compare with the one they last saw.
 */
#include "platform/physics/layers.h"

#include <array>

#include "platform/core/log.h"

namespace platform::physics {
namespace {

struct LayerTable {
  std::array<std::string, kLayerCount> names;
  std::array<std::uint32_t, kLayerCount> matrix;
  std::uint64_t revision = 1;

  LayerTable() { SetDefaults(); }
  void SetDefaults() {
    names = {};
    names[0] = "Default";
    names[1] = "Ground";
    names[2] = "Player";
    names[3] = "Checkpoint";
    names[4] = "Camera";
    matrix.fill(0xffffffffu);
    // Counts on rather than restarting at 1, so a reader holding an older revision notices a Reset
    // too.
    ++revision;
  }
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}

bool Valid(int layer) {
  return layer >= 0 && layer < kLayerCount;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
  // layer 5 by default.
  if (name.empty()) return -1;
  const auto& names = Table().names;
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string_view Layers::LayerToName(int layer) {
  // The view points into the table, so it must not be kept across a rename or Reset.
  return Valid(layer) ? std::string_view(Table().names[static_cast<std::size_t>(layer)]) : std::string_view();
}

bool Layers::SetLayerName(int layer, std::string_view name) {
  if (!Valid(layer)) {
    log::Error("layer " + std::to_string(layer) + " cannot be named: layers are 0 to 31");
    return false;
  }
  const int existing = NameToLayer(name);
  // Giving a layer its present name again passes, and so does clearing, since an empty name is
  // never found.
  if (existing >= 0 && existing != layer) {
    log::Error("layer name \"" + std::string(name) + "\" is already used by layer " +
               std::to_string(existing));
    return false;
  }
  Table().names[static_cast<std::size_t>(layer)] = std::string(name);
  ++Table().revision;
  return true;
}

bool Layers::Collide(int a, int b) {
  if (!Valid(a) || !Valid(b)) return false;
  return (Table().matrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

void Layers::SetCollide(int a, int b, bool collide) {
  if (!Valid(a) || !Valid(b)) return;
  auto& m = Table().matrix;
  const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
  if (collide) {
    // For layers 2 and 4 this sets bit 4 in row 2 and bit 2 in row 4.
    m[ia] |= 1u << b;
    m[ib] |= 1u << a;
  } else {
    m[ia] &= ~(1u << b);
    m[ib] &= ~(1u << a);
  }
  ++Table().revision;
}

std::uint32_t Layers::CollisionMask(int layer) {
  return Valid(layer) ? Table().matrix[static_cast<std::size_t>(layer)] : 0u;
}

std::uint64_t Layers::Revision() {
  return Table().revision;
}

void Layers::Reset() {
  Table().SetDefaults();
}

LayerMask LayerMask::FromNames(std::span<const std::string_view> names) {
  LayerMask mask;
  for (std::string_view n : names) {
    const int layer = Layers::NameToLayer(n);
    // An unknown name must not reach the shift below, as shifting by -1 is undefined.
    if (layer < 0)
      log::Error("layer mask: no layer named \"" + std::string(n) + "\"");
    else
      mask.value |= 1u << layer;
  }
  return mask;
}

}  // namespace platform::physics
