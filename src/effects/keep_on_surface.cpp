/*
 * Hands its object to the shared surface snap each frame, after a layer check at start.
 */
#include "effects/keep_on_surface.h"

#include "effects/surface_snap.h"

namespace game {

void KeepOnSurface::OnStart() {
  WarnIfOwnLayerIsGround(Owner(), GroundLayer, "KeepOnSurface");
}

void KeepOnSurface::OnFrame() {
  SnapToSurface(Owner(), PivotOffset, RayOffset, GroundLayer, hit);
}

}  // namespace game
