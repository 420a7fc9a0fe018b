#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

// Decoded sound data: 16-bit signed samples, interleaved when stereo. Immutable once made, shared by
// every channel that plays it.
class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  // A clip of silence, what a missing or broken asset plays instead (0.1 s, mono, 44.1 kHz).
  static std::shared_ptr<const AudioClip> Silent(std::string name);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }  // frames per second
  int Channels() const { return channels_; }      // 1 mono, 2 stereo
  std::size_t Frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  double Duration() const { return static_cast<double>(Frames()) / sampleRate_; }  // seconds
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  // True for the stand-in of a clip that could not be loaded.
  bool IsFallback() const { return fallback_; }

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<std::int16_t> samples_;
  bool fallback_ = false;
};

using ClipHandle = std::shared_ptr<const AudioClip>;

}  // namespace platform::audio
