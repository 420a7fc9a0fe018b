/*
 * Gives the lessons their shared life cycle: enabling applies one pair of HUD lists, RestoreHud
 * the other, and finishing deactivates the lesson's own object.
 */
#include "missions/tutorials/tutorial_lesson.h"

#include "flight/simple_air_plane_controller.h"
#include "hud/ui_manager.h"
#include "missions/game_manager.h"

namespace game {

namespace {

void SetAll(const TutorialLesson::Objects& objects, bool active) {
  for (const auto& o : objects)
    if (platform::SceneObject* so = o.Get()) so->SetActive(active);
}

}  // namespace

void TutorialLesson::OnEnable() {
  // Off before on, so an object in both lists ends up shown. RestoreHud runs the other way round
  // and leaves such an object hidden.
  SetAll(toTurnoff_Enable, false);
  SetAll(toTurnOn_Enable, true);
}

void TutorialLesson::RestoreHud() {
  SetAll(toTurnOn_Disable, true);
  SetAll(toTurnoff_Disable, false);
}

void TutorialLesson::Finish() {
  Owner().SetActive(false);
}

void TutorialLesson::FinishLast() {
  Finish();
  if (UI_Manager* hud = UI_Manager::instance.Get())
    if (platform::SceneObject* overlay = hud->tutorial_UI.Get()) overlay->SetActive(false);
}

SimpleAirPlaneController* TutorialLesson::PlayerJet() {
  GameManager* session = GameManager::instance.Get();
  return session ? session->playerJet.Get() : nullptr;
}

}  // namespace game
