/*
 * Moves transform and component values over time, with one pooled record per tween. Start fills a
 * slot and appends its index to order_; each frame Update runs Step on the live ones, which waits
 * out the delay, has Begin read the start and end values, has Apply write the current value and,
 * at the end, has Finish run the callback. Kills and endings only clear `alive`: slots return to
 * free_ in Compact, after the pass, so indices in order_ stay good while callbacks run. A Slot
 * reference does not survive a Start that grows the pool.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace platform::tween {
namespace {

TweenSystem* gCurrent = nullptr;
// Process-wide, so a handle kept from a world that has gone never matches a tween of the next one.
std::uint64_t gNextTag = 0;

glm::vec4 Pack(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
glm::quat Unpack(const glm::vec4& v) {
  return glm::quat(v.w, v.x, v.y, v.z);
}

bool IsRotation(TweenSystem::Property p) {
  return p == TweenSystem::Property::LocalRotation || p == TweenSystem::Property::Rotation;
}

// Which tweens compete for the same value: world and local forms of one transform property count as one.
int Channel(const TweenSystem::Setup& s) {
  switch (s.property) {
    case TweenSystem::Property::LocalPosition:
    case TweenSystem::Property::Position:
      return 0;
    case TweenSystem::Property::LocalRotation:
    case TweenSystem::Property::Rotation:
      return 1;
    case TweenSystem::Property::LocalScale:
      return 2;
    case TweenSystem::Property::Value:
      return 3;
  }
  return 0;
}

glm::quat LookRotation(const glm::vec3& dir, const glm::vec3& up, const glm::quat& fallback) {
  if (glm::dot(dir, dir) < 1e-12f) return fallback;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 u = glm::dot(up, up) < 1e-12f ? glm::vec3(0, 1, 0) : glm::normalize(up);
  // An up vector within about 0.8 degrees of the direction gives no usable side axis, so another
  // one is taken: looking along (0, 1, 0) with the same up, f.z is 0 and (0, 0, 1) is used.
  if (std::abs(glm::dot(f, u)) > 0.9999f) u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  return glm::quatLookAtLH(f, u);
}

// Swings out and back `vibrato` times with a linearly shrinking amplitude; 0 at both ends.
float PunchCurve(float p, int vibrato, float elasticity) {
  if (p <= 0.0f || p >= 1.0f) return 0.0f;
  const float cycles = static_cast<float>(std::max(1, vibrato));
  // With vibrato 2 and elasticity 0.5, p = 0.125 is the first peak, 1 * 0.875 = 0.875, and p =
  // 0.375 the first swing back, -1 * 0.5 * 0.625 = -0.3125.
  float s = std::sin(2.0f * std::numbers::pi_v<float> * cycles * p);
  if (s < 0.0f) s *= std::clamp(elasticity, 0.0f, 1.0f);
  return s * (1.0f - p);
}

glm::vec3 RandomUnit() {
  const float z = random::Range(-1.0f, 1.0f);
  const float phi = random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

glm::vec3 DrawShakePoint(TweenSystem::Slot& s, int k, int points) {
  const TweenSystem::Setup& setup = s.setup;
  glm::vec3 dir;
  if (k == 0) {
    dir = RandomUnit();
  } else {
    // Turn away from the reversed previous direction by up to `randomness` degrees.
    const glm::vec3 back = -s.shakeDir;
    glm::vec3 axis = glm::cross(back, RandomUnit());
    // The cross product vanishes when the random vector lies along `back`; the y axis is tried
    // next, and x serves when `back` itself lies along y. Without this, normalize would divide by
    // zero.
    if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(back, glm::vec3(0, 1, 0));
    if (glm::dot(axis, axis) < 1e-8f) axis = glm::vec3(1, 0, 0);
    const float limit = std::clamp(setup.randomness, 0.0f, 180.0f);
    const float angle = glm::radians(random::Range(-limit, limit));
    dir = glm::angleAxis(angle, glm::normalize(axis)) * back;
  }
  s.shakeDir = dir;
  const float length = setup.randomnessMode == ShakeRandomness::Full ? random::Value() : 1.0f;
  // Ten points fade from 1 for k = 0 down to 0.1 for k = 9.
  const float fade = setup.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(points) : 1.0f;
  return dir * setup.amount * (length * fade);
}

// Walks the shake's points: rest, point 0 .. point n-1, rest, one segment per step of the progress.
glm::vec3 ShakeOffset(TweenSystem::Slot& s, float p, int loop) {
  const int points = std::max(1, s.setup.vibrato);
  const int segments = points + 1;
  if (loop != s.shakeLoop) {
    s.shakeLoop = loop;
    s.shakePoint = -1;
    s.shakeTo = glm::vec3(0.0f);
  }
  const float x = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(segments);
  // With vibrato 10 there are 11 segments: p = 0.5 gives x = 5.5, halfway from point 4 to point 5.
  // The min keeps p = 1 in the last segment.
  const int segment = std::min(static_cast<int>(x), segments - 1);
  // A long frame may skip segments, but their points are still drawn in turn, since a new
  // direction is built on the previous one. The walk only goes forward.
  while (s.shakePoint < segment) {
    ++s.shakePoint;
    s.shakeFrom = s.shakeTo;
    s.shakeTo = s.shakePoint < points ? DrawShakePoint(s, s.shakePoint, points) : glm::vec3(0.0f);
  }
  if (p >= 1.0f) return glm::vec3(0.0f);
  const glm::vec3 v = glm::mix(s.shakeFrom, s.shakeTo, x - static_cast<float>(segment));
  return s.setup.snapping ? glm::round(v) : v;
}

}  // namespace

TweenSystem::~TweenSystem() {
  if (gCurrent == this) gCurrent = nullptr;
}

TweenSystem& TweenSystem::Current() {
  if (!gCurrent) {
    // The world's stage list owns the system, so it dies with the world and a new world gets a new one.
    auto owner = std::make_shared<TweenSystem>();
    gCurrent = owner.get();
    World::Current().AddStage(FrameStage::AfterSequences, [owner] { owner->Update(); });
  }
  return *gCurrent;
}

TweenSystem* TweenSystem::Existing() {
  return gCurrent;
}

Handle TweenSystem::Start(const Setup& setup) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(pool_.size());
    pool_.emplace_back();
  }
  Slot& s = pool_[index];
  s = Slot{};
  s.tag = ++gNextTag;
  s.alive = true;
  s.setup = setup;
  // NaN, infinite and negative durations become 0, which Step finishes in its first pass beyond
  // the delay.
  if (!(std::isfinite(s.setup.duration) && s.setup.duration > 0.0f)) s.setup.duration = 0.0f;
  s.ease = DefaultEase();
  order_.push_back(index);
  return Handle(index, s.tag);
}

TweenSystem::Slot* TweenSystem::Find(const Handle& h) {
  if (h.index_ >= pool_.size()) return nullptr;
  Slot& s = pool_[h.index_];
  // A dead slot keeps its tag until Compact, so the tag alone does not prove that the tween still
  // runs.
  return s.tag == h.tag_ && s.alive ? &s : nullptr;
}

const TweenSystem::Slot* TweenSystem::Find(const Handle& h) const {
  return const_cast<TweenSystem*>(this)->Find(h);
}

void TweenSystem::Update() {
  const float scaled = Time::DeltaTime();
  const float unscaled = Time::UnscaledDeltaTime();
  // Tweens started by callbacks during this pass are appended and wait for the next frame.
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Indices are read afresh from order_, as a callback may append to it and move its storage. A
    // tween killed earlier in the pass fails the alive test.
    const std::uint32_t index = order_[i];
    if (pool_[index].alive) Step(index, pool_[index].unscaled ? unscaled : scaled);
  }
  Compact();
}

void TweenSystem::Step(std::uint32_t index, float dt) {
  Slot& s = pool_[index];
  Object* target = Object::Resolve(s.setup.target);
  if (!target) {
    s.alive = false;  // the target is gone: end without a word
    return;
  }
  s.elapsed += dt;
  if (s.elapsed < s.delay) return;
  if (!s.started) Begin(s, *target);

  const float d = s.setup.duration;
  // A tween that loops for ever drops whole pairs of loops, so its clock keeps its precision.
  if (s.loops < 0 && d > 0.0f && s.elapsed - s.delay >= 2.0f * d)
    s.elapsed -= 2.0f * d * std::floor((s.elapsed - s.delay) / (2.0f * d));
  // Dropping pairs keeps the loop's parity, which Yoyo needs: with d = 1, a t of 5.5 becomes 1.5,
  // still the middle of an odd loop.
  const float t = s.elapsed - s.delay;
  bool done = false;
  float p = 1.0f;
  int loop = 0;
  // With d = 2 and three loops, t = 5 is loop 2 at p = 0.5; t = 6 ends the tween on loop 2 at p =
  // 1.
  if (d <= 0.0f || (s.loops > 0 && t >= d * static_cast<float>(s.loops))) {
    done = true;
    loop = s.loops > 0 ? s.loops - 1 : 0;
  } else {
    loop = static_cast<int>(t / d);
    p = std::clamp((t - static_cast<float>(loop) * d) / d, 0.0f, 1.0f);
  }
  Apply(s, *target, p, loop);
  // The final value is written before the callback runs. `s` must not be used after Finish, whose
  // callback may grow the pool.
  if (done) Finish(index);
}

// Runs once per tween, when its delay is over or it is completed early, so `from` is the value the
// target has then, not the one it had at Start.
void TweenSystem::Begin(Slot& s, Object& target) {
  s.started = true;
  const Setup& setup = s.setup;
  if (setup.property == Property::Value) {
    // The casts rest on Setup: a Value target must be a Component, the target of any other
    // property a SceneObject.
    auto& c = static_cast<Component&>(target);
    s.from = setup.access.read(setup.access.get, c);
    s.to = s.relative ? s.from + setup.goal : setup.goal;
    return;
  }
  Transform& tr = static_cast<SceneObject&>(target).GetTransform();
  const bool local = setup.property != Property::Position && setup.property != Property::Rotation;
  if (IsRotation(setup.property)) {
    const glm::quat current = local ? tr.localRotation : tr.Rotation();
    // Euler angles are kept as numbers because a quaternion cannot tell 720 degrees from 0: from 0
    // to 720, a weight of 0.25 gives 180.
    if (setup.motion == Motion::To && setup.rotateMode == RotateMode::FastBeyond360) {
      s.from = glm::vec4(local ? tr.LocalEulerAngles() : tr.EulerAngles(), 0.0f);
      s.to = s.relative ? s.from + setup.goal : setup.goal;
      return;
    }
    s.from = Pack(current);
    if (setup.motion == Motion::LookAt) {
      s.to = Pack(LookRotation(glm::vec3(setup.goal) - tr.Position(), setup.amount, current));
    } else {
      const glm::quat goal = QuatFromEuler(glm::vec3(setup.goal));
      s.to = Pack(s.relative ? current * goal : goal);
    }
    return;
  }
  glm::vec3 current;
  switch (setup.property) {
    case Property::Position:
      current = tr.Position();
      break;
    case Property::LocalScale:
      current = tr.localScale;
      break;
    default:
      current = tr.localPosition;
      break;
  }
  s.from = glm::vec4(current, 0.0f);
  s.to = s.relative ? s.from + setup.goal : setup.goal;
}

void TweenSystem::Apply(Slot& s, Object& target, float p, int loop) {
  const Setup& setup = s.setup;
  // Odd Yoyo loops run backwards before easing, so they retrace the same curve, and a tween with
  // two loops ends on its start value. Shakes are left out because ShakeOffset cannot walk back.
  if (s.loopType == LoopType::Yoyo && (loop & 1) && setup.motion != Motion::Shake) p = 1.0f - p;

  if (setup.property == Property::Value) {
    const float w = Evaluate(s.ease, p);
    setup.access.write(setup.access.set, static_cast<Component&>(target), glm::mix(s.from, s.to, w));
    return;
  }
  Transform& tr = static_cast<SceneObject&>(target).GetTransform();
  if (IsRotation(setup.property)) {
    glm::quat q;
    switch (setup.motion) {
      case Motion::To:
      case Motion::LookAt: {
        const float w = Evaluate(s.ease, p);
        if (setup.motion == Motion::To && setup.rotateMode == RotateMode::FastBeyond360)
          q = QuatFromEuler(glm::mix(glm::vec3(s.from), glm::vec3(s.to), w));
        else
          q = glm::normalize(glm::slerp(Unpack(s.from), Unpack(s.to), w));
        break;
      }
      case Motion::Punch:
        q = Unpack(s.from) * QuatFromEuler(setup.amount * PunchCurve(p, setup.vibrato, setup.elasticity));
        break;
      case Motion::Shake:
        q = Unpack(s.from) * QuatFromEuler(ShakeOffset(s, p, loop));
        break;
    }
    if (setup.property == Property::LocalRotation)
      tr.localRotation = q;
    else
      tr.SetRotation(q);
    return;
  }
  glm::vec3 v;
  switch (setup.motion) {
    case Motion::Punch:
      v = glm::vec3(s.from) + setup.amount * PunchCurve(p, setup.vibrato, setup.elasticity);
      break;
    case Motion::Shake:
      v = glm::vec3(s.from) + ShakeOffset(s, p, loop);
      break;
    default:
      v = glm::mix(glm::vec3(s.from), glm::vec3(s.to), Evaluate(s.ease, p));
      break;
  }
  switch (setup.property) {
    case Property::Position:
      tr.SetPosition(v);
      break;
    case Property::LocalScale:
      tr.localScale = v;
      break;
    default:
      // Only the masked components are written, so tweens of x (0b001) and y (0b010) can run on
      // one object without undoing each other.
      for (int i = 0; i < 3; ++i)
        if (setup.axes & (1u << i)) tr.localPosition[i] = v[i];
      break;
  }
}

void TweenSystem::Finish(std::uint32_t index) {
  Slot& s = pool_[index];
  // Cleared before the callback, so that a kill made inside it finds no live tween and cannot
  // complete it twice.
  s.alive = false;
  if (!s.onComplete) return;
  // Take the callback out first: it may start tweens, which can grow the pool under `s`.
  std::function<void()> callback = std::move(s.onComplete);
  s.onComplete = nullptr;
  callback();
}

void TweenSystem::CompleteNow(std::uint32_t index) {
  Slot& s = pool_[index];
  Object* target = Object::Resolve(s.setup.target);
  if (!target) {
    s.alive = false;
    return;
  }
  if (!s.started) Begin(s, *target);
  // Goes straight to the end of the last loop: two Yoyo loops leave the start value, while an
  // endless To tween counts as loop 0 and leaves the goal.
  Apply(s, *target, 1.0f, s.loops > 0 ? s.loops - 1 : 0);
  Finish(index);
}

void TweenSystem::KillHandle(const Handle& h, bool complete) {
  Slot* s = Find(h);
  if (!s) return;
  if (complete)
    CompleteNow(h.index_);
  else
    s->alive = false;
}

void TweenSystem::ReplaceOthers(const Handle& h) {
  const Slot* self = Find(h);
  if (!self) return;
  const Setup& mine = self->setup;
  const int channel = Channel(mine);
  for (std::uint32_t index : order_) {
    Slot& o = pool_[index];
    if (!o.alive || index == h.index_ || o.setup.target != mine.target || Channel(o.setup) != channel)
      continue;
    // Masks 0b001 and 0b010 share no bit and coexist; 0b011 and 0b001 share x, so the other tween
    // goes.
    if (channel == 0 && (o.setup.axes & mine.axes) == 0) continue;        // other position axes
    if (channel == 3 && o.setup.access.set != mine.access.set) continue;  // another value of the component
    o.alive = false;
  }
}

int TweenSystem::Kill(ObjectId target, bool complete) {
  int count = 0;
  const std::size_t n = order_.size();  // tweens that completion callbacks start are not killed
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t index = order_[i];
    if (!pool_[index].alive || pool_[index].setup.target != target) continue;
    ++count;
    if (complete)
      CompleteNow(index);
    else
      pool_[index].alive = false;
  }
  return count;
}

// Slots start with id 0, so 0 also matches tweens that were given no id.
int TweenSystem::KillById(int id, bool complete) {
  int count = 0;
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t index = order_[i];
    if (!pool_[index].alive || pool_[index].id != id) continue;
    ++count;
    if (complete)
      CompleteNow(index);
    else
      pool_[index].alive = false;
  }
  return count;
}

void TweenSystem::KillAll() {
  for (std::uint32_t index : order_)
    pool_[index].alive = false;
}

bool TweenSystem::IsTweening(ObjectId target) const {
  for (std::uint32_t index : order_)
    if (pool_[index].alive && pool_[index].setup.target == target) return true;
  return false;
}

// order_ may hold dead entries until the next Compact, so its size would be too high.
int TweenSystem::ActiveCount() const {
  int n = 0;
  for (std::uint32_t index : order_)
    if (pool_[index].alive) ++n;
  return n;
}

// Closes gaps in place and keeps start order: [4, 7, 2] with 7 dead becomes [4, 2] and 7 goes to
// free_. It must not run while order_ is being walked.
void TweenSystem::Compact() {
  std::size_t kept = 0;
  for (std::uint32_t index : order_) {
    Slot& s = pool_[index];
    if (s.alive) {
      order_[kept++] = index;
      continue;
    }
    // Tags handed out start at 1, so 0 matches no started tween; clearing the callback frees what
    // it captured.
    s.tag = 0;
    s.onComplete = nullptr;
    free_.push_back(index);
  }
  order_.resize(kept);
}

}  // namespace platform::tween
