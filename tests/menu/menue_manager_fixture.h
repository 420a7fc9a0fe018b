/*
 * Boots the game's shared services and then, on request, builds a menu whose widgets are plain
 * objects made in code and assigned to the controller's fields. SetUp clears state that outlives a
 * test, fixes the clock and loads the boot scene; a test then adjusts fuel or the save, calls
 * OpenMenu and runs frames. CloseMenu followed by another OpenMenu plays a return to the menu
 * within the same run.
 */
#pragma once

#include "platform/ads/ad_service.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/scene_object.h"
#include "platform/regen/regen.h"
#include "platform/ui/image_view.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include "../support/game_fixture.h"
#include "ads/ads_plugin_script.h"
#include "ads/medaition_setting.h"
#include "menu/menue_manager.h"
#include "scenes/custom_scene_manager.h"
#include "state/data_handler.h"

// The boot scene (data handler, sound manager, ad manager over the ad simulator, scene manager with
// its splash stopped), the fuel value on a fixed clock, and a small menu built in code around a
// MenueManager.
class MenueManagerFixture : public GameFixture {
 protected:
  // Built on the base fixture's world and, as a member of the derived class, destroyed before it.
  platform::regen::RegenSystem regen{world};
  std::unique_ptr<platform::ads::AdService> adService;
  game::MenueManager* menu = nullptr;
  game::AdsPluginScript* ads = nullptr;
  platform::SceneObject* menuRoot = nullptr;
  platform::ui::Text* cashText = nullptr;
  platform::ui::Text* goldText = nullptr;
  platform::ui::Text* fuelText = nullptr;
  platform::ui::Text* fuelTimeText = nullptr;
  platform::ui::Slider* fuelBar = nullptr;
  platform::ui::ImageView* fuelFill = nullptr;
  platform::ui::Toggle* soundToggle = nullptr;
  platform::ui::Toggle* musicToggle = nullptr;
  platform::SceneObject* joystickMarker = nullptr;
  platform::SceneObject* gyroMarker = nullptr;
  platform::SceneObject* rateUs = nullptr;
  platform::audio::AudioListener* listener = nullptr;

  // Static so that the captureless clock function in SetUp can read it. A test moves time by
  // adding seconds: 55 more turn a countdown of 01:00 into 00:05.
  static inline double clockNow = 1'767'225'600.0;

  void SetUp() override {
    GameFixture::SetUp();
    // The value is shared by the tests, so an earlier test's advance has to be undone.
    clockNow = 1'767'225'600.0;
    platform::regen::SetClock([] { return clockNow; });
    platform::regen::Reload();
    // These static handles outlive a test's world; they are cleared before the boot scene loads so
    // that its new objects take their place.
    game::DataHandler::instance.Reset();
    game::MenueManager::instance.Reset();
    game::AdsPluginScript::instance.Reset();
    game::CustomSceneManager::startSceneOverride.clear();
    platform::app::SetInternetReachability(platform::app::Reachability::ViaLocalAreaNetwork);
    game::MedaitionSetting::Reload();
    // Comes before the boot scene, which brings the ad manager that works over this service.
    adService = platform::ads::AdService::Install(world);
    ASSERT_NE(world.LoadSceneNow("Boot"), nullptr);
    game::CustomSceneManager::instance->StopAllSequences();  // no splash: the test drives the loads
    ads = game::AdsPluginScript::instance.Get();
    ASSERT_NE(ads, nullptr);
  }
  void TearDown() override {
    // An empty function takes the fixed clock away again, and the ad service goes while the world
    // it was installed in still exists.
    platform::regen::SetClock({});
    adService.reset();
    GameFixture::TearDown();
  }

  platform::regen::Value& Fuel() { return platform::regen::Get("fule"); }
  game::GameData& Saved() { return *game::DataHandler::instance->data; }

  // Builds the menu scene and makes it live (its first frame not yet run).
  void OpenMenu() {
    platform::Scene& scene = world.CreateScene("MainMenue");
    platform::SceneObject& root = scene.CreateObject("MenuRoot");
    menuRoot = &root;
    // The root stays inactive while the controller is added and wired, so its start-up code does
    // not meet empty fields.
    root.SetActive(false);
    cashText = root.CreateChild("Cash").AddComponent<platform::ui::Text>();
    goldText = root.CreateChild("Gold").AddComponent<platform::ui::Text>();
    fuelText = root.CreateChild("Fuel").AddComponent<platform::ui::Text>();
    fuelTimeText = root.CreateChild("FuelTime").AddComponent<platform::ui::Text>();
    platform::SceneObject& bar = root.CreateChild("FuelBar");
    fuelBar = bar.AddComponent<platform::ui::Slider>();
    fuelBar->maxValue = 10;
    fuelBar->wholeNumbers = true;
    platform::SceneObject& fill = bar.CreateChild("Fill");
    fuelBar->fillRect = fill.AddComponent<platform::ui::RectLayout>();
    fuelFill = fill.AddComponent<platform::ui::ImageView>();
    soundToggle = root.CreateChild("Sound").AddComponent<platform::ui::Toggle>();
    musicToggle = root.CreateChild("Music").AddComponent<platform::ui::Toggle>();
    joystickMarker = &root.CreateChild("JoystickSelected");
    gyroMarker = &root.CreateChild("GyroSelected");
    rateUs = &root.CreateChild("RateUs");
    rateUs->SetActive(false);
    listener = root.CreateChild("Camera").AddComponent<platform::audio::AudioListener>();

    menu = root.AddComponent<game::MenueManager>();
    menu->totalCashText = cashText;
    menu->totalCoinsText = goldText;
    menu->currentFuleAmmount = fuelText;
    menu->fuleTimeLeftText = fuelTimeText;
    menu->fuleBar = fuelBar;
    menu->sound = soundToggle;
    menu->music = musicToggle;
    menu->joyStickSelected = joystickMarker;
    menu->gyroSelected = gyroMarker;
    menu->rateUsPannel = rateUs;
    menu->urlPrivacy = "https://skylark-game.example/privacy";
    // Activation runs the controller's first set-up at once, which is why tests can read the
    // toggles and the fuel directly after OpenMenu.
    root.SetActive(true);
  }
  // Does no harm when no menu is loaded. Afterwards the widget pointers and menu lead to destroyed
  // objects until the next OpenMenu sets them again.
  void CloseMenu() {
    if (platform::Scene* s = world.FindScene("MainMenue")) world.UnloadScene(*s);
    Frames(1);
  }
};
