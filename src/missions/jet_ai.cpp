#include "missions/jet_ai.h"

namespace game {

// Filled in by the autopilot work.
void JetAI::OnStart() {}
void JetAI::OnFrame() {}

}  // namespace game
