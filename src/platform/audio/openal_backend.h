#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/backend.h"

namespace platform::audio {

// The backend on OpenAL Soft: each voice is an OpenAL source, each clip an OpenAL buffer made the
// first time it plays. Placement is worked out by the audio system, so sources are listener-relative
// and OpenAL's own distance model is off.
class OpenAlBackend final : public Backend {
 public:
  // The default output device; nullptr, with `error` set, when it cannot be opened.
  static std::unique_ptr<OpenAlBackend> OpenDevice(std::string* error);
  // A device that mixes only when Render is called (stereo, 16-bit, `sampleRate` frames per second):
  // needs no sound hardware, and gives the same samples on every run.
  static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate, std::string* error);

  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  const char* Name() const override { return "openal"; }
  void Start(int voice, const ClipHandle& clip, const VoiceParams& params, double offset) override;
  void Apply(int voice, const VoiceParams& params) override;
  void SetPaused(int voice, bool paused) override;
  void Stop(int voice) override;
  VoiceStatus Status(int voice) const override;
  void SetListenerGain(float gain) override;
  void Advance(double /*seconds*/) override {}

  // Loopback devices only: mixes the next out.size() / 2 stereo frames into `out`, interleaved.
  void Render(std::span<std::int16_t> out);

 private:
  struct State;
  explicit OpenAlBackend(std::unique_ptr<State> state);
  static std::unique_ptr<OpenAlBackend> Finish(std::unique_ptr<State> state, const int* attributes,
                                               std::string* error);
  std::unique_ptr<State> s_;
};

}  // namespace platform::audio
