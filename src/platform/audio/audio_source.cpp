/*
 * Keeps a channel's play state and position, and turns play, stop and seek into Start and Release
 * calls on the current audio system. Pause and UnPause change only the state, which the system's
 * next Update passes on.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"

namespace platform::audio {

AudioSource::~AudioSource() {
  if (voice_ >= 0)
    if (AudioSystem* system = AudioSystem::Current()) system->Release(*this);
}

void AudioSource::Play() {
  if (!clip || !IsActiveAndEnabled()) return;
  // A stopped channel starts where SetPlaybackTime put it; a sounding one restarts from the top.
  if (state_ != State::Stopped) position_ = 0;
  // Set before Start, which puts it back to Stopped when no voice can be had.
  state_ = State::Playing;
  if (AudioSystem* system = AudioSystem::Current()) system->Start(*this, position_);
}

void AudioSource::Stop() {
  if (AudioSystem* system = AudioSystem::Current(); system && voice_ >= 0) system->Release(*this);
  state_ = State::Stopped;
  position_ = 0;
}

void AudioSource::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::SetPlaybackTime(float seconds) {
  // Without a clip the length is 0, so any seek lands at 0.
  const double length = clip ? clip->Duration() : 0.0;
  position_ = std::clamp(static_cast<double>(seconds), 0.0, length);
  if (state_ == State::Stopped) return;
  if (AudioSystem* system = AudioSystem::Current()) system->Start(*this, position_);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace platform::audio
