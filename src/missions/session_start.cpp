/*
 * Starts the session ahead of the HUD, skipping either one when it is absent, inactive or
 * disabled.
 */
#include "missions/session_start.h"

#include "hud/ui_manager.h"
#include "missions/game_manager.h"

namespace game {

void EnsureSessionAndHudStarted() {
  if (GameManager* session = GameManager::instance.Get(); session && session->IsActiveAndEnabled())
    session->EnsureStarted();
  if (UI_Manager* hud = UI_Manager::instance.Get(); hud && hud->IsActiveAndEnabled()) hud->EnsureStarted();
}

}  // namespace game
