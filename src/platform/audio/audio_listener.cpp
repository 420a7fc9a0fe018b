#include "platform/audio/audio_listener.h"

#include "platform/core/world.h"

namespace platform::audio {
namespace {

Ref<AudioListener> gActive;
// Set when the listener in use goes away, so the next query looks for another one exactly once.
bool gLookAgain = false;

}  // namespace

AudioListener* AudioListener::Active() {
  if (AudioListener* l = gActive.Get(); l && l->IsActiveAndEnabled()) return l;
  gActive.Reset();
  if (gLookAgain && World::HasCurrent()) {
    gLookAgain = false;
    gActive = World::Current().FindObjectOfType<AudioListener>();
  }
  return gActive.Get();
}

void AudioListener::OnEnable() {
  if (!gActive.Get() || !gActive->IsActiveAndEnabled()) {
    gActive = this;
    gLookAgain = false;
  }
}

void AudioListener::OnDisable() {
  if (gActive.Get() == this) {
    gActive.Reset();
    gLookAgain = true;
  }
}

}  // namespace platform::audio
