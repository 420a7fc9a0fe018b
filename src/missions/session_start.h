#pragma once

namespace game {

// Makes the level session and then the HUD run their scene-start steps if they have not yet: the
// steps that come later in the gameplay scene's first frame call this before their own.
void EnsureSessionAndHudStarted();

}  // namespace game
