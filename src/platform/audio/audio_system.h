#pragma once

#include <array>
#include <memory>

#include "platform/audio/backend.h"
#include "platform/audio/spatial.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace platform::audio {

class AudioSource;

// The audio service: hands the backend's voices to playing channels (by priority when all are busy)
// and, in the frame's audio stage, moves the listener and every playing channel to the backend:
// gain, pitch, loop, 3D placement, pauses and clip ends. It must not outlive `world`; one at a time.
class AudioSystem {
 public:
  enum class Output { Null, Device };

  // The backend for a run: Null for headless runs and tests; Device opens the default output and,
  // when there is none, logs one information line (a machine without sound is no error of the
  // game) and gives the null backend.
  static std::unique_ptr<Backend> OpenBackend(Output output);

  // Starts the audio stage on `world`, with the listener unpaused at full volume.
  AudioSystem(World& world, std::unique_ptr<Backend> backend);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The live audio system, or nullptr (channels then keep their state but stay silent).
  static AudioSystem* Current();

  Backend& GetBackend() { return *backend_; }

  // One voice as the system last set it up: which channel plays what, and how.
  struct Voice {
    Ref<AudioSource> source;  // empty: the voice is free
    ClipHandle clip;
    VoiceParams params;
    bool paused = false;
    double position = 0;  // seconds into the clip
  };
  const std::array<Voice, Backend::kVoices>& Voices() const { return voices_; }
  // The voice playing `source`, or nullptr.
  const Voice* VoiceOf(const AudioSource& source) const;
  int VoicesInUse() const;
  // Gain the listener was given at the last stage: 0 while no listener is enabled.
  float ListenerGain() const { return listenerGain_; }

  // The audio stage (FrameStage::Audio): runs once per frame; allocates nothing.
  void Update();

 private:
  friend class AudioSource;

  // Gives `source` a voice (or restarts its own) and plays its clip from `offset` seconds. A channel
  // that finds every voice held by channels of equal or higher priority is stopped instead.
  void Start(AudioSource& source, double offset);
  void Release(AudioSource& source);
  int Acquire(const AudioSource& source);
  void Free(int voice);
  VoiceParams ParamsFor(const AudioSource& source) const;

  World& world_;
  World::StageToken stage_;
  std::unique_ptr<Backend> backend_;
  std::array<Voice, Backend::kVoices> voices_;
  ListenerPose listener_;
  float listenerGain_ = -1;  // not yet given to the backend
};

}  // namespace platform::audio
