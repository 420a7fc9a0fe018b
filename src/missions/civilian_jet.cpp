/*
 * Looks the cart up once at start and keeps the reference.
 */
#include "missions/civilian_jet.h"

#include "platform/core/scene_object.h"

namespace game {

void CivilianJet::OnStart() {
  cart = Owner().GetComponentInParent<platform::camera::PathCart>();
}

}  // namespace game
