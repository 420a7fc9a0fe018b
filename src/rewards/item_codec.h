#pragma once

#include <string>

#include "platform/data/field_codec.h"

#include "state/item.h"

// Reward items in scene data: an inline item record, or the name of an "Items/<name>" resource.
template <>
struct platform::Codec<game::Item> {
  static constexpr const char* kName = "item";
  static Json ToJson(const game::Item& item) { return item.ToJson(); }
  static std::string FromJson(const Json& j, game::Item& out, const ReferenceResolver&) {
    std::string error;
    if (!game::Item::FromJson(j, "item", &error, out)) return error;
    return {};
  }
};
