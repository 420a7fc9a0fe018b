/*
 * Plays a timeline onto scene objects by sampling its tracks each frame and writing the results to
 * their targets. Play loads the asset, resolves the targets and applies time 0; OnFrame then
 * advances the clock until the end. Targets match tracks by index, so Prepare must fill them
 * before Evaluate has any effect. Objects keep the last values written to them when playback
 * stops.
 */
#include "platform/timeline/timeline_player.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"

namespace platform::timeline {

void TimelinePlayer::LoadAsset() {
  // A failed load is remembered too, so the error is logged once and not retried until the name
  // changes.
  if (loaded_ && loadedName_ == timeline) return;
  loaded_ = true;
  loadedName_ = timeline;
  broken_ = false;
  asset_ = TimelineAsset{};
  file_ = (ContentDirectory() / "resources" / (timeline + ".json")).string();
  std::string error = "no timeline set";
  const Json* doc = timeline.empty() ? nullptr : resources::Load(timeline, &error);
  if (!doc || !ParseTimeline(*doc, file_, asset_, &error)) {
    log::Error("timeline of " + Owner().Path() + ": " + error);
    asset_ = TimelineAsset{};
    broken_ = true;
  }
}

bool TimelinePlayer::Prepare() {
  LoadAsset();
  targets_.clear();
  if (broken_) return false;
  // Targets are looked up at every start: the objects may have been made anew since the last one.
  for (const Track& track : asset_.tracks) {
    // "@Rig/Cameras/Wide" is looked up in the world as "Rig/Cameras/Wide". The parser refuses
    // empty targets, so front() is valid.
    SceneObject* target = track.target.front() == '@' ? World::Current().FindObject(track.target.substr(1))
                                                      : Owner().Find(track.target);
    if (!target) {
      log::Error("timeline of " + Owner().Path() + ": " + file_ + ": " + track.jsonPath +
                 "/target: no object \"" + track.target + "\"");
      targets_.clear();
      return false;
    }
    targets_.emplace_back(target);
  }
  return true;
}

float TimelinePlayer::Duration() {
  LoadAsset();
  return asset_.duration;
}

void TimelinePlayer::Play() {
  if (state_ == State::Playing) return;
  if (state_ == State::Paused) {
    state_ = State::Playing;
    return;
  }
  // A broken timeline plays as an empty one of no length: it ends, with `stopped`, in the next frame.
  playDuration_ = Prepare() ? asset_.duration : 0.0f;
  // Set before Evaluate: if a track disables this player, the Stopped state from OnDisable must
  // not be overwritten.
  state_ = State::Playing;
  time_ = 0.0f;
  Evaluate(0.0f);
}

void TimelinePlayer::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void TimelinePlayer::Stop() {
  if (state_ != State::Stopped) End();
}

void TimelinePlayer::SetTime(float seconds) {
  // While stopped, this shows the pose at that time without starting playback; a later Play begins
  // at 0 again.
  if (state_ == State::Stopped && !Prepare()) return;
  time_ = std::clamp(seconds, 0.0f, state_ == State::Stopped ? asset_.duration : playDuration_);
  Evaluate(time_);
}

void TimelinePlayer::OnStart() {
  if (playOnAwake) Play();
}

void TimelinePlayer::OnFrame() {
  if (state_ != State::Playing) return;
  // Capped so that the last frame samples the end exactly: 7.99 + 0.02 becomes 8 in an 8 second
  // timeline.
  time_ = std::min(time_ + Time::DeltaTime(), playDuration_);
  Evaluate(time_);
  // A track may have deactivated this player's own object, which ends playback quietly.
  if (state_ == State::Playing && time_ >= playDuration_) End();
}

// Unlike End, this does not fire `stopped`.
void TimelinePlayer::OnDisable() {
  state_ = State::Stopped;
  time_ = 0.0f;
}

void TimelinePlayer::Evaluate(float time) {
  // Targets are all found or none are (a broken timeline).
  const std::size_t n = std::min(targets_.size(), asset_.tracks.size());
  for (std::size_t i = 0; i < n; ++i) {
    SceneObject* target = targets_[i].Get();
    if (!target) continue;  // destroyed during playback
    const Track& track = asset_.tracks[i];
    if (track.kind == Track::Kind::Activation) {
      const bool active = SampleActive(track, time);
      if (target->ActiveSelf() != active) target->SetActive(active);
      continue;
    }
    Transform& t = target->GetTransform();
    if (!track.position.empty()) {
      const glm::vec3 p = SamplePosition(track, time);
      if (track.worldSpace)
        t.SetPosition(p);
      else
        t.localPosition = p;
    }
    if (!track.rotation.empty()) {
      const glm::quat q = SampleRotation(track, time);
      if (track.worldSpace)
        t.SetRotation(q);
      else
        t.localRotation = q;
    }
  }
}

void TimelinePlayer::End() {
  // State is reset before the event, so a listener can call Play to start again at once.
  state_ = State::Stopped;
  time_ = 0.0f;
  stopped.Invoke(*this);
}

}  // namespace platform::timeline
