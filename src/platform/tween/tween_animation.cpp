/*
 * Plays one tween described by the component's fields. Play starts the tween matching
 * animationType and keeps its handle, through which Restart, Stop and destruction end it. The
 * target's pose is captured at the first Play, and Restart puts it back before playing again.
 */
#include "platform/tween/tween_animation.h"

namespace platform::tween {

Transform& TweenAnimation::TargetTransform() {
  SceneObject* o = target.Get();
  return o ? o->GetTransform() : GetTransform();
}

void TweenAnimation::Play() {
  if (handle_.IsActive()) return;
  Transform& t = TargetTransform();
  // Captured only once, so that Restart returns to the original pose even after several plays have
  // moved the target.
  if (!captured_) {
    captured_ = true;
    startPosition_ = t.localPosition;
    startRotation_ = t.localRotation;
    startScale_ = t.localScale;
  }
  switch (animationType) {
    case AnimationType::LocalMove:
      handle_ = LocalMove(t, endValue, duration);
      break;
    case AnimationType::Move:
      handle_ = Move(t, endValue, duration);
      break;
    case AnimationType::LocalRotate:
      handle_ = LocalRotate(t, endValue, duration);
      break;
    case AnimationType::Rotate:
      handle_ = Rotate(t, endValue, duration);
      break;
    case AnimationType::Scale:
      handle_ = Scale(t, endValue, duration);
      break;
    case AnimationType::PunchPosition:
      handle_ = PunchPosition(t, endValue, duration, vibrato, elasticity);
      break;
    case AnimationType::PunchScale:
      handle_ = PunchScale(t, endValue, duration, vibrato, elasticity);
      break;
    case AnimationType::PunchRotation:
      handle_ = PunchRotation(t, endValue, duration, vibrato, elasticity);
      break;
    case AnimationType::ShakePosition:
      handle_ = ShakePosition(t, duration, endValue, vibrato, randomness);
      break;
  }
  handle_.SetDelay(delay).SetEase(ease).SetLoops(loops, loopType).SetUnscaled(unscaledTime).SetId(id);
  handle_.SetRelative(isRelative);
  if (!onComplete.Empty()) {
    // The callback holds a Ref and checks it when the tween completes, since the component may be
    // gone by then.
    Ref<TweenAnimation> self(this);
    handle_.OnComplete([self] {
      if (TweenAnimation* a = self.Get()) a->onComplete.Invoke();
    });
  }
}

void TweenAnimation::Restart() {
  // Must come before Play, which returns at once while the handle is active. If nothing was
  // captured yet, Restart is simply a first Play.
  handle_.Kill();
  if (captured_) {
    Transform& t = TargetTransform();
    t.localPosition = startPosition_;
    t.localRotation = startRotation_;
    t.localScale = startScale_;
  }
  Play();
}

void TweenAnimation::Stop() {
  handle_.Kill();
}

void TweenAnimation::OnStart() {
  if (autoPlay) Play();
}

void TweenAnimation::OnDestroyed() {
  // The target may be another object that outlives this component, in which case the tween would
  // otherwise run on.
  handle_.Kill();
}

}  // namespace platform::tween
