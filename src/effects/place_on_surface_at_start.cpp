/*
 * Snaps its object to the ground once at start, after a layer check; the ray's hit is not kept.
 */
#include "effects/place_on_surface_at_start.h"

#include "platform/physics/physics.h"

#include "effects/surface_snap.h"

namespace game {

void PlaceOnSurfaceAtStart::OnStart() {
  WarnIfOwnLayerIsGround(Owner(), GroundLayer, "PlaceOnSurfaceAtStart");
  platform::physics::RaycastHit hit;
  SnapToSurface(Owner(), PivotOffset, RayOffset, GroundLayer, hit);
}

}  // namespace game
