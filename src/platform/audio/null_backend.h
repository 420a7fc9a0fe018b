#pragma once

#include <array>

#include "platform/audio/backend.h"

namespace platform::audio {

// The backend of headless runs and tests: no device and no samples, but the same voice behaviour as
// a real output (a clip plays for its length divided by its pitch, loops wrap, pauses hold).
class NullBackend final : public Backend {
 public:
  const char* Name() const override { return "null"; }
  void Start(int voice, const ClipHandle& clip, const VoiceParams& params, double offset) override;
  void Apply(int voice, const VoiceParams& params) override;
  void SetPaused(int voice, bool paused) override;
  void Stop(int voice) override;
  VoiceStatus Status(int voice) const override;
  void SetListenerGain(float gain) override { listenerGain_ = gain; }
  void Advance(double seconds) override;

  float ListenerGain() const { return listenerGain_; }

 private:
  struct Voice {
    ClipHandle clip;
    VoiceParams params;
    bool playing = false;
    bool paused = false;
    double position = 0;
  };
  std::array<Voice, kVoices> voices_;
  float listenerGain_ = 1;
};

}  // namespace platform::audio
