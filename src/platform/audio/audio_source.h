#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace platform::audio {

class AudioSystem;

// A sound channel on a scene object: plays one clip at a time. It sounds only while enabled and
// active: deactivating or destroying its object stops it. Without an audio system (tests that do
// not make one) it keeps its state but its play time does not move.
class AudioSource : public Component {
 public:
  ClipHandle clip;          // what Play() plays; named in scene data
  float volume = 1;         // 0..1
  float pitch = 1;          // playback-rate factor: 2 is an octave up and twice as fast
  bool loop = false;        // repeat the clip until stopped
  int priority = 128;       // 0 most important .. 256 least: who keeps a voice when all are busy
  float spatialBlend = 0;   // 0 flat (2D) .. 1 fully positioned at this object (3D)
  bool playOnAwake = true;  // play the clip each time the channel becomes enabled and active
  float minDistance = 1;    // metres: a 3D channel is at full volume within this distance
  float maxDistance = 500;  // metres: it grows no quieter beyond this distance

  ~AudioSource() override;

  // Plays the clip from its start (or, when stopped, from where SetPlaybackTime put it); a channel
  // that is sounding restarts, so it never overlaps itself. Does nothing without a clip or while the
  // channel is disabled or inactive.
  void Play();
  void Stop();
  // Holds the clip where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Sounding or about to: true from Play until Stop, the end of a clip that does not loop, or the
  // loss of its voice to a channel of higher priority. False while paused.
  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsPaused() const { return state_ == State::Paused; }
  // Seconds into the clip, as of the last audio stage.
  float PlaybackTime() const { return static_cast<float>(position_); }
  // Jumps to `seconds` into the clip (clamped to its length); a playing channel goes on from there, a
  // stopped one starts there on its next Play.
  void SetPlaybackTime(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };

  State state_ = State::Stopped;
  double position_ = 0;
  int voice_ = -1;  // index of the voice in the audio system, or -1
};

}  // namespace platform::audio
