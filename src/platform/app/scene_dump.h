#pragma once

#include "platform/core/world.h"
#include "platform/data/reflection.h"

namespace platform::app {

// The loaded scenes as one JSON document, for `dump scene`: the persistent scene first, then the
// others in load order; each object with name, active flag, tag, layer, local position, rotation
// and scale (as in scene files), its components (type, enabled, field values) and its children.
// Objects waiting to be destroyed are left out.
Json DumpScenes(World& world);

}  // namespace platform::app
