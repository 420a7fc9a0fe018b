/*
 * Imitates audio output by keeping one clock per voice in clip seconds. Start and Stop replace a
 * voice's state, and Advance moves the clocks, so Status changes with time only as Advance is
 * called.
 */
#include "platform/audio/null_backend.h"

#include <cmath>

namespace platform::audio {

void NullBackend::Start(int voice, const ClipHandle& clip, const VoiceParams& params, double offset) {
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  v.clip = clip;
  v.params = params;
  // A null clip leaves the voice stopped, so Advance skips it before reading the clip's length.
  v.playing = clip != nullptr;
  v.paused = false;
  v.position = offset;
}

void NullBackend::Apply(int voice, const VoiceParams& params) {
  voices_[static_cast<std::size_t>(voice)].params = params;
}

void NullBackend::SetPaused(int voice, bool paused) {
  voices_[static_cast<std::size_t>(voice)].paused = paused;
}

void NullBackend::Stop(int voice) {
  voices_[static_cast<std::size_t>(voice)] = Voice{};
}

VoiceStatus NullBackend::Status(int voice) const {
  const Voice& v = voices_[static_cast<std::size_t>(voice)];
  return {v.playing, v.position};
}

void NullBackend::Advance(double seconds) {
  for (Voice& v : voices_) {
    if (!v.playing || v.paused) continue;
    // Position is clip time: 0.5 s at pitch 2 moves it 1 s.
    v.position += seconds * static_cast<double>(v.params.pitch);
    const double length = v.clip->Duration();
    if (v.position < length) continue;
    // A zero-length loop ends here, as fmod by zero gives NaN. With length 2, position 5 wraps to
    // 1.
    if (v.params.loop && length > 0) {
      v.position = std::fmod(v.position, length);
    } else {
      v.playing = false;
      v.position = 0;
      v.clip.reset();
    }
  }
}

}  // namespace platform::audio
