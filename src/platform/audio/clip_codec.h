#pragma once

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/clip_library.h"
#include "platform/data/field_codec.h"

namespace platform {

// Clips in scene data and the console: the clip's name ("engine_jet"), or null for none. A name
// whose file is missing or broken still loads (as silence, with one error line), so one bad sound
// never keeps a scene from loading.
template <>
struct Codec<audio::ClipHandle> {
  static constexpr const char* kName = "clip";
  static Json ToJson(const audio::ClipHandle& clip) { return clip ? Json(clip->Name()) : Json(nullptr); }
  static std::string FromJson(const Json& j, audio::ClipHandle& out, const ReferenceResolver&) {
    if (j.is_null()) {
      out.reset();
      return {};
    }
    if (!j.is_string()) return "expected a sound clip name or null";
    out = audio::LoadClip(j.get<std::string>());
    return {};
  }
};

}  // namespace platform
