#pragma once

#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace platform {

// The rule for components the game needs one of: the first live one becomes `instance`; a later one
// destroys its own object and reports false. An instance that died with its scene reads empty (Ref),
// so the next scene's component takes over. Call from OnCreate; pair with ReleaseInstance in
// OnDestroyed.
template <class T>
bool ClaimInstance(Ref<T>& instance, T* self) {
  if (instance && instance.Get() != self) {
    Destroy(self->Owner());
    return false;
  }
  instance = self;
  return true;
}

// Clears `instance` if it is `self`; call from OnDestroyed.
template <class T>
void ReleaseInstance(Ref<T>& instance, T* self) {
  if (instance.Get() == self) instance.Reset();
}

}  // namespace platform
