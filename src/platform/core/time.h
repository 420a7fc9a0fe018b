#pragma once

#include <cstdint>

namespace platform {

// Game clock. Scaled time follows timeScale; the physics step length is set by the game and both
// changes take effect at once. Inside physics-step hooks DeltaTime() returns the step length.
class Time {
 public:
  static float DeltaTime() { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
  static double GameTime() { return time_; }  // seconds of scaled time since start
  static double UnscaledTime() { return unscaledTime_; }
  static float TimeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // The one rule for a time-scale change that also sets the physics step: the base step scaled
  // with the time, or five times finer (`Fine`), where slow motion must stay smooth on screen.
  enum class Steps { Normal, Fine };
  static constexpr float kBaseFixedDeltaTime = 0.02f;  // seconds per physics step at time scale 1
  static void SetTimeScale(float scale, Steps steps) {
    SetTimeScale(scale);
    SetFixedDeltaTime(kBaseFixedDeltaTime * (steps == Steps::Fine ? 0.2f : 1.0f) * timeScale_);
  }
  static float FixedDeltaTime() { return fixedDeltaTime_; }  // seconds per physics step
  static void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds < 0 ? 0 : seconds; }
  static float MaximumDeltaTime() { return maximumDeltaTime_; }  // longest frame the clock accepts
  static void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
  static std::uint64_t FrameCount() { return frameCount_; }
  static bool InPhysicsStep() { return inPhysicsStep_; }

  static void Reset();

 private:
  friend class World;
  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline float timeScale_ = 1;
  static inline float fixedDeltaTime_ = kBaseFixedDeltaTime;
  static inline float maximumDeltaTime_ = 1.0f / 3.0f;
  static inline std::uint64_t frameCount_ = 0;
  static inline bool inPhysicsStep_ = false;
};

inline void Time::Reset() {
  deltaTime_ = unscaledDeltaTime_ = 0;
  time_ = unscaledTime_ = 0;
  timeScale_ = 1;
  fixedDeltaTime_ = kBaseFixedDeltaTime;
  maximumDeltaTime_ = 1.0f / 3.0f;
  frameCount_ = 0;
  inPhysicsStep_ = false;
}

}  // namespace platform
