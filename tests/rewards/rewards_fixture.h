/*
 * Sets up what the reward tests share: a scene with a data handler and an overlay canvas,
 * ready-made items, and lookups for the panels on screen. The lookups search the world on each
 * call and give null once a panel is gone, so tests call them again after running frames.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

#include "../support/game_fixture.h"
#include "rewards/persistence_canvas.h"
#include "rewards/reward_panel.h"
#include "rewards/unlock_reward_panel.h"
#include "state/data_handler.h"
#include "state/item.h"

// A data handler on a fresh save, and the reward overlay canvas.
class RewardsFixture : public GameFixture {
 protected:
  platform::Scene* scene = nullptr;
  game::DataHandler* handler = nullptr;
  game::PersistenceCanvas* overlay = nullptr;

  void SetUp() override {
    GameFixture::SetUp();
    // A fixed seed makes the random draws the same on every run.
    platform::random::Seed(7);
    scene = &world.CreateScene("Menu");
    handler = scene->CreateObject("DataHandler").AddComponent<game::DataHandler>();
    platform::SceneObject& c = scene->CreateObject("PersistenceCanvas");
    c.AddComponent<platform::ui::Canvas>();
    overlay = c.AddComponent<game::PersistenceCanvas>();
  }

  // For a consumable, `itemID` doubles as the wallet key that the amount is added to.
  static game::Item Cash(const std::string& key, int amount) {
    game::Item i;
    i.itemID = key;
    i.cunsumable = true;
    i.isJet = false;
    i.rewardAmount = amount;
    i.icon = "reward_" + key;
    return i;
  }
  static game::Item Jet(const std::string& name) {
    game::Item i;
    i.itemID = name;
    i.cunsumable = false;
    i.isJet = true;
    i.rewardAmount = 1;
    i.icon = "jet_" + name;
    return i;
  }

  game::RewardPanel* Panel() const { return world.FindObjectOfType<game::RewardPanel>(); }
  game::UnlockRewardPanel* Popup() const { return world.FindObjectOfType<game::UnlockRewardPanel>(); }
  int ActiveSlots() const {
    int n = 0;
    // Without a panel the count is 0, and empty slot entries are skipped.
    if (game::RewardPanel* p = Panel())
      for (const auto& s : p->rewards)
        n += s && s->ActiveSelf();
    return n;
  }
};
