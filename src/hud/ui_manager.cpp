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

void UI_Manager::LevelFailedUI() {
  if (SoundManager::instance) SoundManager::instance->Play("fail");
}

}  // namespace game
