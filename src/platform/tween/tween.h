#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/tween/ease.h"

// Tweens: a property of a transform or a component moves from its value at the tween's start to a
// goal over a duration, shaped by an ease. All tweens advance once per frame in the tween stage (after
// the timed sequences, before the late-frame hooks), in the order they were started, so of two tweens on
// the same property the one started later writes last and wins that frame.
//
// Timing: a tween's clock starts with the frame it is started in, so a tween started from a frame hook
// or a physics step already advances by that frame's time in the same frame's tween stage. The start
// value is read when the delay has run out. A tween started from an OnComplete callback first advances
// in the next frame.
//
// Ownership: each tween holds its target through a weak reference; a destroyed target ends its tweens
// silently (no OnComplete). Starting a tween allocates nothing once the pool has grown to the number
// of tweens alive at once (an OnComplete callback that captures more than two pointers does allocate).
namespace platform::tween {

enum class LoopType : std::uint8_t {
  Restart,  // every loop starts again from the start value
  Yoyo,     // every other loop runs backwards
};

enum class RotateMode : std::uint8_t {
  Fast,           // the shortest way from the start rotation to the goal (never more than 180 degrees)
  FastBeyond360,  // each Euler angle moves numerically, so a goal of 720 spins twice
};

enum class ShakeRandomness : std::uint8_t {
  Full,      // every shake point has a random length up to the strength
  Harmonic,  // every shake point has the full strength
};

// A started tween. Copies refer to the same tween; once it has ended, every call is a no-op.
// The setters are meant to be chained right after starting it:
//   tween::Scale(t, 1.0f, 0.2f).SetDelay(0.1f).SetEase(Ease::OutBack);
class Handle {
 public:
  Handle() = default;

  Handle& SetDelay(float seconds);
  Handle& SetEase(Ease ease);
  // count: number of runs (1 = no repeat), -1 for ever.
  Handle& SetLoops(int count, LoopType type = LoopType::Restart);
  // Advance with unscaled time (menus that animate while the game is paused).
  Handle& SetUnscaled(bool unscaled = true);
  // A number for KillById.
  Handle& SetId(int id);
  // The goal is an offset from the start value (for rotations: a rotation applied after the start).
  Handle& SetRelative(bool relative = true);
  // Ends every other tween on the same target and property (position, rotation, scale or the same
  // value setter), so only this one writes it. Without this, tweens on one property all run and the
  // newest writes last. Code that restarts a tween every physics step (control surfaces) should replace:
  // the view is much the same, but one tween stays alive instead of one per step, and no older tween
  // with a longer duration takes over once the restarts stop.
  Handle& ReplaceOthers();
  // Fires once, on the main thread in the tween stage, when the tween reaches its end (not when it is
  // killed or its target dies). The callback may start and kill tweens; its own tween has already ended.
  Handle& OnComplete(std::function<void()> callback);

  // Ends the tween now; with complete it first jumps to its end value and fires OnComplete.
  void Kill(bool complete = false);
  bool IsActive() const;

  bool operator==(const Handle&) const = default;

 private:
  friend class TweenSystem;
  Handle(std::uint32_t index, std::uint64_t tag) : index_(index), tag_(tag) {}
  std::uint32_t index_ = 0;
  std::uint64_t tag_ = 0;
};

// Moves to a world position (metres).
Handle Move(Transform& target, const glm::vec3& worldPosition, float duration);
// Moves to a local position (metres, in the parent's space).
Handle LocalMove(Transform& target, const glm::vec3& localPosition, float duration);
// Moves one local axis only; the other two stay free for other code.
Handle LocalMoveX(Transform& target, float x, float duration);
Handle LocalMoveY(Transform& target, float y, float duration);
Handle LocalMoveZ(Transform& target, float z, float duration);
// Rotates to a world rotation given as Euler angles (degrees).
Handle Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration,
              RotateMode mode = RotateMode::Fast);
// Rotates to a local rotation given as Euler angles (degrees).
Handle LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration,
                   RotateMode mode = RotateMode::Fast);
// Turns the forward axis (+Z) to face a world point (read once, when the tween starts), keeping `up`.
Handle LookAt(Transform& target, const glm::vec3& worldPoint, float duration,
              const glm::vec3& up = {0, 1, 0});
// Scales to a local scale.
Handle Scale(Transform& target, const glm::vec3& localScale, float duration);
Handle Scale(Transform& target, float uniformScale, float duration);

// Punches: the value swings out by `punch` and back to its start, `vibrato` times, fading out over the
// duration. elasticity 0..1: how far it swings back past the start (0: never). Eases do not apply.
Handle PunchPosition(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
Handle PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                  float elasticity = 1.0f);
// punch in Euler degrees.
Handle PunchRotation(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);

// Shakes: the value jumps between `vibrato` random offsets up to `strength` per axis, then returns to its
// start. randomness (degrees, 0..180): how far each shake direction may turn from the opposite of the
// previous one. snapping rounds offsets to whole units; fadeOut shrinks them towards the end. Draws
// from the seeded game random numbers. Eases do not apply.
Handle ShakePosition(Transform& target, float duration, const glm::vec3& strength, int vibrato = 10,
                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                     ShakeRandomness mode = ShakeRandomness::Full);
Handle ShakeRotation(Transform& target, float duration, const glm::vec3& strengthDegrees, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true,
                     ShakeRandomness mode = ShakeRandomness::Full);
Handle ShakeScale(Transform& target, float duration, const glm::vec3& strength, int vibrato = 10,
                  float randomness = 90.0f, bool fadeOut = true,
                  ShakeRandomness mode = ShakeRandomness::Full);

namespace detail {
using RawFn = void (*)();
// Type-erased getter and setter of a component value, held as plain function pointers so that starting
// a value tween allocates nothing.
struct ValueAccess {
  RawFn get = nullptr;
  RawFn set = nullptr;
  glm::vec4 (*read)(RawFn get, Component& target) = nullptr;
  void (*write)(RawFn set, Component& target, const glm::vec4& value) = nullptr;
};
inline glm::vec4 ToVec4(float v) {
  return {v, 0, 0, 0};
}
inline glm::vec4 ToVec4(const glm::vec2& v) {
  return {v, 0, 0};
}
inline glm::vec4 ToVec4(const glm::vec3& v) {
  return {v, 0};
}
inline glm::vec4 ToVec4(const glm::vec4& v) {
  return v;
}
template <class V>
V FromVec4(const glm::vec4& v) {
  if constexpr (std::is_same_v<V, float>)
    return v.x;
  else if constexpr (std::is_same_v<V, glm::vec2>)
    return glm::vec2(v);
  else if constexpr (std::is_same_v<V, glm::vec3>)
    return glm::vec3(v);
  else
    return v;
}
Handle StartValue(Component& target, const ValueAccess& access, const glm::vec4& goal, float duration);
}  // namespace detail

// Tweens any float or vector value of a component through a getter and a setter (a canvas group's
// alpha, a light's intensity, a slider's value, a layout rectangle's position). Captureless lambdas:
//   tween::To(group, [](const CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a;
//   },
//             0.0f, 0.3f);
template <class C, class V>
Handle To(C& target, std::type_identity_t<V (*)(const C&)> get, std::type_identity_t<void (*)(C&, V)> set,
          V goal, float duration) {
  static_assert(std::is_base_of_v<Component, C>, "value tweens target components");
  using Get = V (*)(const C&);
  using Set = void (*)(C&, V);
  detail::ValueAccess access;
  access.get = reinterpret_cast<detail::RawFn>(get);
  access.set = reinterpret_cast<detail::RawFn>(set);
  access.read = [](detail::RawFn g, Component& c) {
    return detail::ToVec4(reinterpret_cast<Get>(g)(static_cast<const C&>(c)));
  };
  access.write = [](detail::RawFn s, Component& c, const glm::vec4& v) {
    reinterpret_cast<Set>(s)(static_cast<C&>(c), detail::FromVec4<V>(v));
  };
  return detail::StartValue(target, access, detail::ToVec4(goal), duration);
}

// Ends every tween of a target (a scene object's transform tweens, or a component's value tweens).
// With complete, each first jumps to its end and fires OnComplete. Returns how many ended.
int Kill(const Object& target, bool complete = false);
int Kill(const Transform& target, bool complete = false);
int KillById(int id, bool complete = false);
void KillAll();
bool IsTweening(const Object& target);
bool IsTweening(const Transform& target);
// Tweens alive in the current world.
int ActiveCount();

// The ease of tweens that set none (OutQuad unless changed).
void SetDefaultEase(Ease ease);
Ease DefaultEase();

}  // namespace platform::tween

template <>
struct platform::EnumNames<platform::tween::LoopType> {
  static constexpr const char* names[] = {"Restart", "Yoyo"};
};
template <>
struct platform::EnumNames<platform::tween::RotateMode> {
  static constexpr const char* names[] = {"Fast", "FastBeyond360"};
};
