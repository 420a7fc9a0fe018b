#pragma once

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

namespace game {

// One row of the sound manager's table; its values come from scene data.
struct Sound {
  std::string name;  // key, compared exactly (case and blanks count)
  platform::audio::ClipHandle clip;
  float voleume = 0;  // volume given to the row's channel
  float pitch = 0;
  int priority = 100;
  float spatialBlend = 0;  // 0 flat .. 1 fully positional
  bool loop = false;
  bool playOnAwake = false;
  // Run-time only: the channel made for this row, empty until the start-up sequence reaches it.
  platform::Ref<platform::audio::AudioSource> source;
};

}  // namespace game
