#pragma once

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"

namespace platform::audio {

// Playback rates a channel may ask for; outside values are clamped.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 4.0f;

// How one voice should sound, worked out by the audio system from its channel and the listener.
struct VoiceParams {
  float gain = 1;                // linear 0..1, distance attenuation included
  float pitch = 1;               // playback-rate factor in [kMinPitch, kMaxPitch]
  bool loop = false;             // repeat the clip seamlessly
  bool positional = false;       // false: centred, heard as recorded; true: heard from `direction`
  glm::vec3 direction{0, 0, 1};  // unit vector in listener space (x right, y up, z ahead)
  bool operator==(const VoiceParams&) const = default;
};

// What a voice is doing, as the backend sees it.
struct VoiceStatus {
  bool playing = false;  // true while started and not at its end (paused counts as playing)
  double position = 0;   // seconds into the clip
};

// An output for mixed sound: a fixed set of voices, each playing one clip. The audio system decides
// which channel gets which voice; the backend only plays. Every call is made on the main thread.
class Backend {
 public:
  static constexpr int kVoices = 32;  // voices every backend offers

  virtual ~Backend() = default;
  virtual const char* Name() const = 0;

  // Begins `clip` on `voice` from `offset` seconds, replacing whatever it played, not paused.
  virtual void Start(int voice, const ClipHandle& clip, const VoiceParams& params, double offset) = 0;
  // Changes gain, pitch, loop and placement of a voice while it plays.
  virtual void Apply(int voice, const VoiceParams& params) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  // Silences the voice and forgets its clip.
  virtual void Stop(int voice) = 0;
  virtual VoiceStatus Status(int voice) const = 0;
  // Master gain 0..1 applied after every voice: 0 is exact silence.
  virtual void SetListenerGain(float gain) = 0;
  // Called once per audio stage with the frame's unscaled time (seconds). Backends that mix on
  // their own clock ignore it; the null backend moves its voices on by it.
  virtual void Advance(double seconds) = 0;
};

}  // namespace platform::audio
