/*
 * Checks the format of decoded samples on construction and makes the silent fallback clip.
 */
#include "platform/audio/audio_clip.h"

#include <cassert>

namespace platform::audio {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  assert(sampleRate_ > 0 && (channels_ == 1 || channels_ == 2) && "clip format out of range");
  // Stereo samples come in pairs: 5 samples on 2 channels would leave half a frame, which Frames()
  // would round away.
  assert(samples_.size() % static_cast<std::size_t>(channels_) == 0 && "clip holds a partial frame");
}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name) {
  constexpr int kRate = 44100;
  // 44100 / 10 gives 4410 zero samples, which is 0.1 s in mono.
  auto clip =
      std::make_shared<AudioClip>(std::move(name), kRate, 1, std::vector<std::int16_t>(kRate / 10, 0));
  clip->fallback_ = true;
  return clip;
}

}  // namespace platform::audio
