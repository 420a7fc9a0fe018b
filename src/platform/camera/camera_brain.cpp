/*
 * Chooses which virtual camera to show and moves the real camera's object and lens to match. Each
 * update picks a camera, starts a blend or a cut if the pick changed, mixes the two states and
 * shows the result. The last state shown is kept as the starting point of the next blend.
 */
#include "platform/camera/camera_brain.h"

#include <algorithm>

#include "platform/camera/camera_system.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace platform::camera {
namespace {

// EaseInOut at t = 0.25 gives 0.0625 * 2.5 = 0.156, a slow start.
float BlendWeight(BlendStyle style, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (style) {
    case BlendStyle::Cut:
      return 1.0f;
    case BlendStyle::EaseInOut:
      return t * t * (3.0f - 2.0f * t);
    case BlendStyle::EaseIn:
      return t * t;
    case BlendStyle::EaseOut:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case BlendStyle::Linear:
      return t;
  }
  return t;
}

}  // namespace

void CameraBrain::OnEnable() {
  CameraSystem::Current().Add(*this);
}

void CameraBrain::OnDisable() {
  // Existing is used because Current would create a system just to leave it.
  if (CameraSystem* system = CameraSystem::Existing()) system->Remove(*this);
}

VirtualCamera* CameraBrain::Pick(const CameraSystem& system) const {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& r : system.Cameras()) {
    VirtualCamera* c = r.Get();
    if (!c || !c->IsActiveAndEnabled() || !c->HasState()) continue;
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
      best = c;
  }
  return best;
}

void CameraBrain::UpdateBrain(const CameraSystem& system) {
  VirtualCamera* best = Pick(system);
  if (!best) {
    // The last output is kept, so the next camera blends from the view still on screen.
    live_.Reset();
    blending_ = false;
    return;
  }
  bool arrived = false;
  if (best != live_.Get()) {
    VirtualCamera* previous = live_.Get();
    live_ = best;
    if (!hasOutput_ || defaultBlendStyle == BlendStyle::Cut || defaultBlendTime <= 0.0f) {
      blending_ = false;
      arrived = true;
    } else {
      // From the outgoing camera if it stays live and was fully shown; from a frozen view otherwise.
      from_ = (previous && previous->IsActiveAndEnabled() && !blending_) ? previous : nullptr;
      // A switch in mid-blend starts from the mixed view on screen, which avoids a jump.
      fromState_ = output_;
      blending_ = true;
      blendElapsed_ = 0.0f;
    }
  }
  CameraState out = best->State();
  if (blending_) {
    blendElapsed_ += ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // Follows the outgoing camera while it is live; once it is not, its last state holds.
    if (VirtualCamera* f = from_.Get(); f && f->IsActiveAndEnabled()) fromState_ = f->State();
    if (blendElapsed_ >= defaultBlendTime) {
      blending_ = false;
      from_.Reset();
      arrived = true;
    } else {
      out = Blend(fromState_, out, BlendWeight(defaultBlendStyle, blendElapsed_ / defaultBlendTime));
    }
  }
  Show(out);
  // Comes last, when the brain's state is settled, since listeners may switch cameras.
  if (arrived) blendFinished.Invoke(*best);
}

void CameraBrain::Show(const CameraState& state) {
  output_ = state;
  hasOutput_ = true;
  Transform& t = GetTransform();
  t.SetPosition(state.position);
  t.SetRotation(state.rotation);
  if (auto* lens = Owner().GetComponent<render::Camera>()) lens->fieldOfView = state.fieldOfView;
}

}  // namespace platform::camera
