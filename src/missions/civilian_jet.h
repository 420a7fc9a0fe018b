#pragma once

#include "platform/camera/path_cart.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

// A scenery aircraft carried along a path by a cart on its object or a parent; the cart moves it.
class CivilianJet : public platform::Component {
 public:
  platform::Ref<platform::camera::PathCart> cart;

 protected:
  void OnStart() override;
};

}  // namespace game
