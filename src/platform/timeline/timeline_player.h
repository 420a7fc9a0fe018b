#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/timeline/timeline_asset.h"

namespace platform::timeline {

// Plays a timeline resource on the objects it names: keyframed positions and rotations, and objects
// active between two times (a camera track is an activation track of virtual cameras). Advances in its
// frame hook by scaled game time. A broken or missing timeline logs one error line (file and JSON path)
// and plays as an empty timeline: nothing moves and playback ends, with `stopped`, in the next frame.
class TimelinePlayer : public Component {
 public:
  std::string timeline;     // resource name, e.g. "Timelines/Intro" (resources/Timelines/Intro.json)
  bool playOnAwake = true;  // starts on its first frame

  // Fires once per playback, when it reaches its end or is stopped, on the main thread. Listeners may
  // deactivate or destroy the player's objects and may call Play again. Deactivating the player's object
  // ends playback without it (a scene being unloaded must not run end-of-cut-scene logic).
  Event<TimelinePlayer&> stopped;

  // Starts from the beginning, or resumes after Pause. Shows the start at once.
  void Play();
  // Holds the current time; Play resumes.
  void Pause();
  // Ends playback (objects keep their last pose and activation) and raises `stopped`.
  void Stop();
  // Jumps to a time (seconds, clamped to the duration) and shows it.
  void SetTime(float seconds);

  float PlaybackTime() const { return time_; }  // seconds from the start
  float Duration();                             // seconds; reads the timeline if needed
  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsPaused() const { return state_ == State::Paused; }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };

  // Reads the timeline resource when the name changed; a broken one (one error line) leaves it empty.
  void LoadAsset();
  // Reads the timeline and finds its targets. False, after an error line, when either fails.
  bool Prepare();
  void Evaluate(float time);
  void End();

  State state_ = State::Stopped;
  float time_ = 0.0f;
  float playDuration_ = 0.0f;  // the timeline's length, or 0 for one that cannot play
  TimelineAsset asset_;
  std::string file_;
  std::string loadedName_;
  bool loaded_ = false;
  bool broken_ = false;
  std::vector<Ref<SceneObject>> targets_;
};

}  // namespace platform::timeline
