/*
 * Polls the HUD gear toggle and ends the lesson once it matches isGearDown.
 */
#include "missions/tutorials/landing_gear_tutorial.h"

#include "hud/ui_manager.h"

namespace game {

void LandingGearTutorial::OnFrame() {
  UI_Manager* hud = UI_Manager::instance.Get();
  const platform::ui::Toggle* gear = hud ? hud->landingGear.Get() : nullptr;
  if (!gear || gear->IsOn() != isGearDown) return;
  Finish();
  if (!closesPanel) return;
  // hud cannot be null here, since gear came from it.
  if (platform::SceneObject* panel = hud->tutorial_UI.Get()) panel->SetActive(false);
}

}  // namespace game
