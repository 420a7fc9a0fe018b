#include "hud/speedo_meter.h"

namespace game {

// Filled in by the HUD work.
void SpeedoMeter::OnFrame() {}

}  // namespace game
