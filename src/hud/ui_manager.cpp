#include "hud/ui_manager.h"

#include "platform/core/scene_object.h"
#include "platform/core/world.h"

#include "audio/sound_manager.h"

namespace game {

void UI_Manager::OnCreate() {
  if (instance && instance.Get() != this) {
    platform::Destroy(Owner());
    return;
  }
  instance = this;
}

void UI_Manager::OnDestroyed() {
  if (instance.Get() == this) instance.Reset();
}

// Filled in by the HUD work.
void UI_Manager::OnStart() {}
void UI_Manager::OnFrame() {}
void UI_Manager::OnEnable() {}
void UI_Manager::OnDisable() {}
void UI_Manager::OnConfirmBreafing() {}
void UI_Manager::OnPauseButton() {}
void UI_Manager::OnResumeGame() {}
void UI_Manager::OnContinueButton() {}
void UI_Manager::OnHomeButton() {}
void UI_Manager::RestartMission() {}
void UI_Manager::OnSprayButton() {}
void UI_Manager::ProgressSliderBehaviour() {}
void UI_Manager::LevelCompleteUI() {}
void UI_Manager::AssignStartingSpeed() {}
void UI_Manager::OnToggleValueChangedMusic(bool /*isOn*/) {}
void UI_Manager::OnToggleValueChangedSound(bool /*isOn*/) {}
void UI_Manager::OnControllerInitilized() {}

void UI_Manager::LevelFailedUI() {
  if (SoundManager::instance) SoundManager::instance->Play("fail");
}

}  // namespace game
