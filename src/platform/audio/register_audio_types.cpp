/*
 * Describes the audio components to the type registry in chained calls: fields are bound to data
 * members, properties to getters and operations to methods. The strings are the names by which
 * scene data and the console reach them, so renaming one breaks whatever still uses the old name.
 */
#include "platform/audio/register_audio_types.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_codec.h"
#include "platform/data/field_codec.h"

namespace platform::audio {

void RegisterAudioTypes() {
  RegisterType<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("priority", &AudioSource::priority)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Property("isPlaying", &AudioSource::IsPlaying)
      .Property("time", &AudioSource::PlaybackTime)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause)
      .Op("SetPlaybackTime", &AudioSource::SetPlaybackTime);
  // Pause and volume are static on AudioListener, so the lambdas ignore the instance they receive.
  RegisterType<AudioListener>("AudioListener")
      .Property("paused", [](AudioListener&) { return AudioListener::Paused(); })
      .Property("volume", [](AudioListener&) { return AudioListener::Volume(); });
}

}  // namespace platform::audio
