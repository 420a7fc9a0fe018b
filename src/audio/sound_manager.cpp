/*
 * Plays named sounds through channels that a start-up sequence adds to the owner one row at a
 * time. A request for a row without a channel is parked by row index in waiting_; the sequence
 * settles it on reaching that row, and Stop withdraws it. The wish for the background track is
 * kept apart in musicWanted_, which outlasts a switched-off music setting so that
 * ApplyMusicSetting can start the track later.
 */
#include "audio/sound_manager.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"
#include "platform/core/world.h"

#include "state/data_handler.h"

namespace game {

using platform::audio::AudioSource;

void SoundManager::OnCreate() {
  // When the claim fails nothing below runs: this object makes no channels and asks for no music.
  if (!platform::ClaimInstance(instance, this)) return;
  platform::DontDestroyOnLoad(Owner());
  StartSequence(GenerateSound());
  Play("MM");
}

Sound* SoundManager::Find(const std::string& name, std::size_t* index) {
  for (std::size_t i = 0; i < sounds.size(); ++i)
    if (sounds[i].name == name) {
      *index = i;
      return &sounds[i];
    }
  return nullptr;
}

bool SoundManager::MusicOn() {
  const DataHandler* handler = DataHandler::instance.Get();
  return !handler || !handler->data || handler->data->musicOn;
}

void SoundManager::Play(const std::string& name) {
  std::size_t row = 0;
  Sound* s = Find(name, &row);
  if (!s) return;
  if (name == kMusic) {
    // Noted before the switch is checked, so a request made while music is off still counts once
    // it is turned on.
    musicWanted_ = true;
    if (!MusicOn()) return;
  }
  if (AudioSource* channel = s->source.Get()) {
    channel->Play();
    return;
  }
  // The start-up sequence has not reached this row: keep the request for when it does, so that
  // "MM" at creation and early button sounds are not lost.
  if (std::find(waiting_.begin(), waiting_.end(), row) == waiting_.end()) waiting_.push_back(row);
}

void SoundManager::Stop(const std::string& name) {
  std::size_t row = 0;
  Sound* s = Find(name, &row);
  if (!s) return;
  if (name == kMusic) musicWanted_ = false;
  if (AudioSource* channel = s->source.Get()) channel->Stop();
  // Without this, a request still waiting for its channel would start the sound after it was
  // stopped.
  std::erase(waiting_, row);
}

bool SoundManager::IsPlaying(const std::string& name) {
  std::size_t row = 0;
  Sound* s = Find(name, &row);
  const AudioSource* channel = s ? s->source.Get() : nullptr;
  return channel && channel->IsPlaying();
}

void SoundManager::ResumeMusic() {
  musicWanted_ = true;
  ApplyMusicSetting();
}

void SoundManager::ApplyMusicSetting() {
  std::size_t row = 0;
  Sound* s = Find(kMusic, &row);
  if (!s) return;
  AudioSource* channel = s->source.Get();
  if (!MusicOn()) {
    if (channel) channel->Stop();
    // The parked request goes but musicWanted_ stays, so switching music on again brings the track
    // back through Play.
    std::erase(waiting_, row);
  } else if (musicWanted_ && !(channel && channel->IsPlaying())) {
    Play(kMusic);
  }
}

platform::Sequence SoundManager::GenerateSound() {
  // Indices, not references: the table may be edited (from the console) between steps.
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    Sound& row = sounds[i];
    auto* channel = Owner().AddComponent<AudioSource>();
    channel->clip = row.clip;
    channel->volume = row.voleume;
    channel->pitch = row.pitch;
    channel->loop = row.loop;
    channel->playOnAwake = row.playOnAwake;
    channel->priority = row.priority;
    channel->spatialBlend = row.spatialBlend;
    row.source = channel;
    if (auto it = std::find(waiting_.begin(), waiting_.end(), i); it != waiting_.end()) {
      waiting_.erase(it);
      // The music switch may have gone off while the request waited.
      if (row.name != kMusic || MusicOn()) channel->Play();
    }
    // Row 4 gets its channel about 2 s after row 0, so an early request for a late row sounds
    // late.
    co_await platform::Wait{0.5f};
  }
}

}  // namespace game
