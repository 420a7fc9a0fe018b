#pragma once

#include <vector>

#include "sprites.h"

namespace sprite_gen {

// The in-level HUD's pictures (under hud/): the speed dial and its needle, the steering pad and
// arrows, the checkpoint pointer, the tutorials' hint arrow, the altimeter's scale, the pause and gear
// icons and the throttle handle.
std::vector<SpriteDef> HudSprites();

}  // namespace sprite_gen
