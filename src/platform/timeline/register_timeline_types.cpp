/*
 * Binds TimelinePlayer's settings, readouts and playback controls to string names in the type
 * registry, so they can be reached by name.
 */
#include "platform/timeline/register_timeline_types.h"

#include "platform/data/field_codec.h"
#include "platform/timeline/timeline_player.h"

namespace platform::timeline {

void RegisterTimelineTypes() {
  // Reading "duration" calls Duration(), which may load the timeline and log an error if that
  // fails.
  RegisterType<TimelinePlayer>("TimelinePlayer")
      .Field("timeline", &TimelinePlayer::timeline)
      .Field("playOnAwake", &TimelinePlayer::playOnAwake)
      .Property("time", &TimelinePlayer::PlaybackTime)
      .Property("duration", &TimelinePlayer::Duration)
      .Property("isPlaying", &TimelinePlayer::IsPlaying)
      .Op("Play", &TimelinePlayer::Play)
      .Op("Pause", &TimelinePlayer::Pause)
      .Op("Stop", &TimelinePlayer::Stop)
      .Op("SetTime", &TimelinePlayer::SetTime);
}

}  // namespace platform::timeline
