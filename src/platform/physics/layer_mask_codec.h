#pragma once

#include <string>

#include "platform/data/field_codec.h"
#include "platform/physics/layers.h"

namespace platform {

// Layer masks in scene data: a list of layer names (["Ground", "Default"]), a bit mask integer, or
// "Everything" / "Nothing". Written back as the list of names when every set layer has one.
template <>
struct Codec<physics::LayerMask> {
  static constexpr const char* kName = "layer mask";
  static Json ToJson(const physics::LayerMask& m) {
    if (m == physics::LayerMask::Everything()) return "Everything";
    Json names = Json::array();
    for (int i = 0; i < physics::kLayerCount; ++i) {
      if (!m.Contains(i)) continue;
      const std::string_view name = physics::Layers::LayerToName(i);
      if (name.empty()) return m.value;
      names.push_back(std::string(name));
    }
    return names;
  }
  static std::string FromJson(const Json& j, physics::LayerMask& out, const ReferenceResolver&) {
    if (j.is_string()) {
      if (j == "Everything") {
        out = physics::LayerMask::Everything();
        return {};
      }
      if (j == "Nothing") {
        out = physics::LayerMask::Nothing();
        return {};
      }
    } else if (j.is_number_unsigned() || (j.is_number_integer() && j.get<std::int64_t>() >= 0)) {
      const auto v = j.get<std::uint64_t>();
      if (v <= 0xffffffffu) {
        out.value = static_cast<std::uint32_t>(v);
        return {};
      }
    } else if (j.is_array()) {
      physics::LayerMask mask;
      for (const Json& e : j) {
        const int layer = e.is_string() ? physics::Layers::NameToLayer(e.get<std::string>()) : -1;
        if (layer < 0) return "unknown layer " + e.dump() + " (expected a layer name)";
        mask.value |= physics::LayerMask::Of(layer).value;
      }
      out = mask;
      return {};
    }
    return "expected a list of layer names, a bit mask, \"Everything\" or \"Nothing\"";
  }
};

}  // namespace platform
