/*
 * Front end of the tween system: the free functions pack their arguments into a TweenSystem::Setup
 * and start it, and the Handle setters then adjust the running tween's slot. Starting goes through
 * TweenSystem::Current(), while everything that looks up, ends or counts tweens uses Existing()
 * and does nothing, or reports false or 0, when that is null. Apart from the default ease, the
 * state of the tweens lives in the system and not here.
 */
#include "platform/tween/tween.h"

#include "platform/core/scene_object.h"
#include "platform/tween/tween_system.h"

namespace platform::tween {
namespace {

// Only stored and handed out here. TweenAnimation copies it in its constructor, so a later change
// does not alter the ease of components already made.
Ease gDefaultEase = Ease::OutQuad;

using Property = TweenSystem::Property;
using Motion = TweenSystem::Motion;

// Common part of every transform tween. The target is recorded as the id of the owning scene
// object, not as a pointer to the transform, and Kill and IsTweening for a Transform search by
// that same id. Settings not assigned here keep the defaults of Setup unless the caller fills them
// in.
TweenSystem::Setup TransformSetup(Transform& target, Property property, Motion motion, const glm::vec3& goal,
                                  float duration) {
  TweenSystem::Setup setup;
  setup.property = property;
  setup.motion = motion;
  setup.target = target.Owner().Id();
  setup.goal = glm::vec4(goal, 0.0f);
  setup.duration = duration;
  return setup;
}

Handle Start(const TweenSystem::Setup& setup) {
  return TweenSystem::Current().Start(setup);
}

// Looks the slot up afresh for each call, and callers use the pointer at once without keeping it.
// Null means there is no system or the tween was not found, which is what makes the setters
// harmless on an ended tween.
TweenSystem::Slot* Lookup(const Handle& h) {
  TweenSystem* system = TweenSystem::Existing();
  return system ? system->Find(h) : nullptr;
}

// axis is 0, 1 or 2 and becomes one bit of the mask: axis 1 with value 5 gives goal (0, 5, 0) and
// axes 2. The zeros in the goal are only filler; without the mask they would be goals for the
// other two axes.
Handle MoveAxis(Transform& target, int axis, float value, float duration) {
  glm::vec3 goal(0.0f);
  goal[axis] = value;
  auto setup = TransformSetup(target, Property::LocalPosition, Motion::To, goal, duration);
  setup.axes = static_cast<std::uint8_t>(1u << axis);
  return Start(setup);
}

// A punch ends where it began, so the goal stays zero and the swing travels in amount. vibrato and
// elasticity are passed on without a range check here.
Handle Punch(Transform& target, Property property, const glm::vec3& punch, float duration, int vibrato,
             float elasticity) {
  auto setup = TransformSetup(target, property, Motion::Punch, glm::vec3(0.0f), duration);
  setup.amount = punch;
  setup.vibrato = vibrato;
  setup.elasticity = elasticity;
  return Start(setup);
}

// Like Punch, this leaves the goal at zero and carries the strength per axis in amount.
Handle Shake(Transform& target, Property property, float duration, const glm::vec3& strength, int vibrato,
             float randomness, bool snapping, bool fadeOut, ShakeRandomness mode) {
  auto setup = TransformSetup(target, property, Motion::Shake, glm::vec3(0.0f), duration);
  setup.amount = strength;
  setup.vibrato = vibrato;
  setup.randomness = randomness;
  setup.snapping = snapping;
  setup.fadeOut = fadeOut;
  setup.randomnessMode = mode;
  return Start(setup);
}

}  // namespace

Handle& Handle::SetDelay(float seconds) {
  // The test is written so that a negative delay and a NaN both become 0.
  if (auto* s = Lookup(*this)) s->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

Handle& Handle::SetEase(Ease ease) {
  if (auto* s = Lookup(*this)) s->ease = ease;
  return *this;
}

Handle& Handle::SetLoops(int count, LoopType type) {
  if (auto* s = Lookup(*this)) {
    // Any negative count means endless and is stored as -1, and 0 is raised to one run: -3 becomes
    // -1, 0 becomes 1, 4 stays 4.
    s->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    s->loopType = type;
  }
  return *this;
}

Handle& Handle::SetUnscaled(bool unscaled) {
  if (auto* s = Lookup(*this)) s->unscaled = unscaled;
  return *this;
}

Handle& Handle::SetId(int id) {
  if (auto* s = Lookup(*this)) s->id = id;
  return *this;
}

Handle& Handle::SetRelative(bool relative) {
  if (auto* s = Lookup(*this)) s->relative = relative;
  return *this;
}

Handle& Handle::ReplaceOthers() {
  // The handle itself is passed so that the system knows which tween to spare.
  if (auto* system = TweenSystem::Existing()) system->ReplaceOthers(*this);
  return *this;
}

Handle& Handle::OnComplete(std::function<void()> callback) {
  // Setting a second callback replaces the first. If the tween has already ended, the callback is
  // dropped without being called.
  if (auto* s = Lookup(*this)) s->onComplete = std::move(callback);
  return *this;
}

void Handle::Kill(bool complete) {
  if (auto* system = TweenSystem::Existing()) system->KillHandle(*this, complete);
}

bool Handle::IsActive() const {
  const TweenSystem* system = TweenSystem::Existing();
  return system && system->Find(*this) != nullptr;
}

Handle Move(Transform& target, const glm::vec3& worldPosition, float duration) {
  return Start(TransformSetup(target, Property::Position, Motion::To, worldPosition, duration));
}

Handle LocalMove(Transform& target, const glm::vec3& localPosition, float duration) {
  return Start(TransformSetup(target, Property::LocalPosition, Motion::To, localPosition, duration));
}

Handle LocalMoveX(Transform& target, float x, float duration) {
  return MoveAxis(target, 0, x, duration);
}
Handle LocalMoveY(Transform& target, float y, float duration) {
  return MoveAxis(target, 1, y, duration);
}
Handle LocalMoveZ(Transform& target, float z, float duration) {
  return MoveAxis(target, 2, z, duration);
}

// The goal stays in Euler degrees instead of becoming a quaternion here, because a quaternion
// cannot tell 720 degrees from 0 and FastBeyond360 needs the full angle.
Handle Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  auto setup = TransformSetup(target, Property::Rotation, Motion::To, eulerDegrees, duration);
  setup.rotateMode = mode;
  return Start(setup);
}

Handle LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  auto setup = TransformSetup(target, Property::LocalRotation, Motion::To, eulerDegrees, duration);
  setup.rotateMode = mode;
  return Start(setup);
}

// The goal holds the point to face, not a rotation, and amount carries the up vector.
Handle LookAt(Transform& target, const glm::vec3& worldPoint, float duration, const glm::vec3& up) {
  auto setup = TransformSetup(target, Property::Rotation, Motion::LookAt, worldPoint, duration);
  setup.amount = up;
  return Start(setup);
}

Handle Scale(Transform& target, const glm::vec3& localScale, float duration) {
  return Start(TransformSetup(target, Property::LocalScale, Motion::To, localScale, duration));
}

Handle Scale(Transform& target, float uniformScale, float duration) {
  return Scale(target, glm::vec3(uniformScale), duration);
}

// Punches and shakes act on local properties, so a position offset is in the parent's space.
Handle PunchPosition(Transform& target, const glm::vec3& punch, float duration, int vibrato,
                     float elasticity) {
  return Punch(target, Property::LocalPosition, punch, duration, vibrato, elasticity);
}

Handle PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  return Punch(target, Property::LocalScale, punch, duration, vibrato, elasticity);
}

Handle PunchRotation(Transform& target, const glm::vec3& punch, float duration, int vibrato,
                     float elasticity) {
  return Punch(target, Property::LocalRotation, punch, duration, vibrato, elasticity);
}

Handle ShakePosition(Transform& target, float duration, const glm::vec3& strength, int vibrato,
                     float randomness, bool snapping, bool fadeOut, ShakeRandomness mode) {
  return Shake(target, Property::LocalPosition, duration, strength, vibrato, randomness, snapping, fadeOut,
               mode);
}

Handle ShakeRotation(Transform& target, float duration, const glm::vec3& strengthDegrees, int vibrato,
                     float randomness, bool fadeOut, ShakeRandomness mode) {
  // The false is snapping: rounding to whole units is offered for positions only, and ShakeScale
  // passes the same.
  return Shake(target, Property::LocalRotation, duration, strengthDegrees, vibrato, randomness, false,
               fadeOut, mode);
}

Handle ShakeScale(Transform& target, float duration, const glm::vec3& strength, int vibrato, float randomness,
                  bool fadeOut, ShakeRandomness mode) {
  return Shake(target, Property::LocalScale, duration, strength, vibrato, randomness, false, fadeOut, mode);
}

namespace detail {
// The id is the component's own, not its scene object's. Value tweens are therefore found through
// the component, and killing by Transform, which searches for the owner's id, is meant for
// transform tweens.
Handle StartValue(Component& target, const ValueAccess& access, const glm::vec4& goal, float duration) {
  TweenSystem::Setup setup;
  setup.property = Property::Value;
  setup.target = target.Id();
  setup.goal = goal;
  setup.duration = duration;
  setup.access = access;
  return Start(setup);
}
}  // namespace detail

int Kill(const Object& target, bool complete) {
  auto* system = TweenSystem::Existing();
  return system ? system->Kill(target.Id(), complete) : 0;
}

int Kill(const Transform& target, bool complete) {
  return Kill(target.Owner(), complete);
}

int KillById(int id, bool complete) {
  auto* system = TweenSystem::Existing();
  return system ? system->KillById(id, complete) : 0;
}

void KillAll() {
  if (auto* system = TweenSystem::Existing()) system->KillAll();
}

bool IsTweening(const Object& target) {
  auto* system = TweenSystem::Existing();
  return system && system->IsTweening(target.Id());
}

bool IsTweening(const Transform& target) {
  return IsTweening(target.Owner());
}

int ActiveCount() {
  auto* system = TweenSystem::Existing();
  return system ? system->ActiveCount() : 0;
}

void SetDefaultEase(Ease ease) {
  gDefaultEase = ease;
}
Ease DefaultEase() {
  return gDefaultEase;
}

}  // namespace platform::tween
