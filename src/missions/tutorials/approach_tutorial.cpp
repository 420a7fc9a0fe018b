/*
 * Polls the jet's landing state each frame and ends the approach lesson.
 */
#include "missions/tutorials/approach_tutorial.h"

#include "flight/simple_air_plane_controller.h"
#include "hud/ui_manager.h"

namespace game {

void ApproachTutorial::OnFrame() {
  const SimpleAirPlaneController* jet = PlayerJet();
  // Both flags must hold in the same frame; without a jet the lesson waits.
  if (!jet || !jet->isGrounded || !jet->touchedDown) return;
  Finish();
  if (UI_Manager* hud = UI_Manager::instance.Get())
    if (platform::SceneObject* panel = hud->tutorial_UI.Get()) panel->SetActive(false);
}

}  // namespace game
