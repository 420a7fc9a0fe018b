#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class SimpleAirPlaneController;

// A crash sensor, added by the controller to every collider of its crash-sensor group: it raises its
// flag when its trigger volume enters anything that is not part of the flight or mission objects.
class SimpleAirPlaneCollider : public platform::Component {
 public:
  bool collideSometing = false;  // the crash flag; cleared by the controller's crash test
  platform::Ref<SimpleAirPlaneController> controller;

 protected:
  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
