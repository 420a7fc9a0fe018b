#pragma once

#include <string>

#include "platform/data/field_codec.h"

#include "audio/sound.h"

namespace platform {

// A sound row in scene data: {"name": "crash", "clip": "crash", "voleume": 1, "pitch": 1, ...}.
// Fields left out keep the record's defaults; `source` is made at run time and cannot be given.
template <>
struct Codec<game::Sound> {
  static constexpr const char* kName = "sound";
  static Json ToJson(const game::Sound& s);
  static std::string FromJson(const Json& j, game::Sound& out, const ReferenceResolver& r);
};

}  // namespace platform
