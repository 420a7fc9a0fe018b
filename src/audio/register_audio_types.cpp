/*
 * Publishes the sound table as a field that scene data can fill, and play, stop and the playing
 * check as operations called by name.
 */
#include "audio/register_audio_types.h"

#include "platform/audio/register_audio_types.h"
#include "platform/data/field_codec.h"

#include "audio/sound_codec.h"
#include "audio/sound_manager.h"

namespace game {

void RegisterAudioTypes() {
  platform::audio::RegisterAudioTypes();
  platform::RegisterType<SoundManager>("SoundManager")
      .Field("sounds", &SoundManager::sounds)
      .Op("Play", &SoundManager::Play)
      .Op("Stop", &SoundManager::Stop)
      .Op("IsPlaying", &SoundManager::IsPlaying);
}

}  // namespace game
