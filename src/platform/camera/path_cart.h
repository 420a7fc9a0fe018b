#pragma once

#include "platform/camera/path.h"
#include "platform/core/component.h"

namespace platform::camera {

// Moves its object along a path at a steady speed, facing the way it travels; children ride along
// (the scenery aircraft sit on carts). Moves in its frame hook by scaled time; stops at the end of an
// open path and goes round a looped one.
class PathCart : public Component {
 public:
  Ref<Path> path;         // the route; empty: the cart stays put
  float speed = 0.0f;     // metres per second along the path; negative runs backwards
  float position = 0.0f;  // metres from the path's first waypoint

  // Puts the cart at `position` now.
  void Place();

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace platform::camera
