/*
 * Builds the scene that the ad tests share: the ad simulator installed on the world, then a data
 * handler and an ad manager as components. Claim effects that would reach other systems are
 * redirected into `panels`, `spins` and `fuelAdded`, which tests compare directly. Singletons and
 * overrides outlive a test, so they are reset before the scene is built.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/analytics/analytics_service.h"
#include "platform/core/log.h"

#include "../support/game_fixture.h"
#include "ads/ads_plugin_script.h"
#include "ads/claim_targets.h"
#include "ads/medaition_setting.h"
#include "state/data_handler.h"
#include "state/runtime_resources.h"

// A scene with the data handler and the ad manager over the ad simulator; the claim's outside
// targets record what they were asked.
class AdsFixture : public GameFixture {
 protected:
  std::unique_ptr<platform::ads::AdService> ads;
  game::AdsPluginScript* manager = nullptr;
  platform::Scene* scene = nullptr;
  std::vector<std::string> panels;  // reward ids shown
  int spins = 0;
  int fuelAdded = 0;

  void SetUp() override {
    GameFixture::SetUp();
    // A rewarded request does nothing while offline, so each test starts online.
    platform::app::SetInternetReachability(platform::app::Reachability::ViaLocalAreaNetwork);
    game::MedaitionSetting::Reload();
    game::DataHandler::instance.Reset();
    game::AdsPluginScript::instance.Reset();
    ads = platform::ads::AdService::Install(world);
    auto& o = game::claim_targets::CurrentOverrides();
    // Drops overrides set by an earlier test before installing the recorders.
    o = {};
    o.showReward = [this](const game::Rewards& r) { panels.push_back(r.rewardId); };
    o.spinTheWheelFree = [this] { ++spins; };
    o.addFule = [this](int units) { fuelAdded += units; };
    scene = &world.CreateScene("AdsTest");
    scene->CreateObject("DataHandler").AddComponent<game::DataHandler>();
    manager = scene->CreateObject("AdsManager").AddComponent<game::AdsPluginScript>();
    Frames(1);
  }
  void TearDown() override {
    // The recorders capture `this`, so they must be gone before the fixture is.
    game::claim_targets::CurrentOverrides() = {};
    ads.reset();
    // A test may have gone offline; the setting is global and would carry over.
    platform::app::SetInternetReachability(platform::app::Reachability::ViaLocalAreaNetwork);
    GameFixture::TearDown();
  }
  int Cash() const { return game::DataHandler::instance->GetData("cash"); }
  int Gold() const { return game::DataHandler::instance->GetData("gold"); }
};
