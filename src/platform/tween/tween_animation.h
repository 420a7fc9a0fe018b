#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/data/configured_event.h"
#include "platform/tween/tween.h"

namespace platform::tween {

// What a scene-configured tween animates.
enum class AnimationType : std::uint8_t {
  LocalMove,
  Move,
  LocalRotate,
  Rotate,
  Scale,
  PunchPosition,
  PunchScale,
  PunchRotation,
  ShakePosition,
};

// A tween set up in scene data: panels restart these one after another when they open.
class TweenAnimation : public Component {
 public:
  TweenAnimation() : ease(DefaultEase()) {}

  AnimationType animationType = AnimationType::LocalMove;
  Ref<SceneObject> target;   // the object to animate; empty: this one
  glm::vec3 endValue{0.0f};  // goal (metres, Euler degrees or scale), or the punch or shake strength
  float duration = 1.0f;     // seconds
  float delay = 0.0f;        // seconds
  Ease ease;                 // the package's default ease when the component was made
  int loops = 1;             // runs; -1 for ever
  LoopType loopType = LoopType::Restart;
  bool isRelative = false;    // endValue is an offset from the start value
  bool unscaledTime = false;  // runs on while the game is paused
  bool autoPlay = true;       // plays on its first frame
  int vibrato = 10;           // punch swings or shake points
  float elasticity = 1.0f;    // punch: 0..1
  float randomness = 90.0f;   // shake: degrees
  int id = 0;                 // for KillById
  ConfiguredEvent onComplete;

  // Starts from the current state unless it is already playing.
  void Play();
  // Puts the target back as it was when this first played and plays again from there.
  void Restart();
  // Stops where it is.
  void Stop();
  bool IsPlaying() const { return handle_.IsActive(); }

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  Transform& TargetTransform();

  Handle handle_;
  bool captured_ = false;
  glm::vec3 startPosition_{0.0f};
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 startScale_{1.0f};
};

}  // namespace platform::tween

template <>
struct platform::EnumNames<platform::tween::AnimationType> {
  static constexpr const char* names[] = {"LocalMove",  "Move",          "LocalRotate",
                                          "Rotate",     "Scale",         "PunchPosition",
                                          "PunchScale", "PunchRotation", "ShakePosition"};
};
