#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

// One mission of a level: for now where the jet starts.
class Mission : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> startPosition;  // pose the jet is put at when the mission starts
};

}  // namespace game
