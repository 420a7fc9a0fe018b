#pragma once

#include <memory>

#include "platform/ads/ad_service.h"
#include "platform/regen/regen.h"
#include "platform/ui/screen.h"

#include "ads/ads_plugin_script.h"
#include "ads/medaition_setting.h"
#include "audio/sound_manager.h"
#include "game_fixture.h"
#include "menu/menue_manager.h"
#include "scenes/custom_scene_manager.h"
#include "state/data_handler.h"

// A fresh launch of the whole game: the fuel clock, the ad simulator, and none of the last test's
// one-of-a-kind components. Tests set `startSceneOverride` and load "Boot" themselves.
class MenuSceneFixture : public GameFixture {
 protected:
  platform::regen::RegenSystem regen{world};
  std::unique_ptr<platform::ads::AdService> adService;

  void SetUp() override {
    GameFixture::SetUp();
    platform::regen::Reload();
    game::DataHandler::instance.Reset();
    game::MenueManager::instance.Reset();
    game::AdsPluginScript::instance.Reset();
    game::SoundManager::instance.Reset();
    game::MedaitionSetting::Reload();
    adService = platform::ads::AdService::Install(world);
  }
  void TearDown() override {
    game::CustomSceneManager::startSceneOverride.clear();
    platform::ui::SetScreenSize({1280, 720});
    adService.reset();
    GameFixture::TearDown();
  }
};
