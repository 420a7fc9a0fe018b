#pragma once

#include "platform/core/component.h"

namespace platform::audio {

// The ears of the scene, on the camera: its position and orientation place every 3D channel. Only an
// enabled listener on an active object hears: with none, everything is muted (the game's sound
// switch disables it). With several, the first one enabled is used.
class AudioListener : public Component {
 public:
  // The listener in use, or nullptr when there is none (all sound muted).
  static AudioListener* Active();

  // Pauses every channel, and their play time with it (true), or resumes them (false).
  static void SetPaused(bool paused) { paused_ = paused; }
  static bool Paused() { return paused_; }
  // Master volume 0..1 over every channel.
  static void SetVolume(float volume) { volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }
  static float Volume() { return volume_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline bool paused_ = false;
  static inline float volume_ = 1;
};

}  // namespace platform::audio
