#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/data/configured_event.h"

#include "menu/base_panel.h"

namespace game {

// The main menu's own panel: keeps the stack of open panels (the last one is on top and the only one
// open), goes back one panel on a Cancel no back button took, and turns the menu controller's "not
// enough" events into scene-wired reactions.
class MenuPannel : public BasePanel {
 public:
  static inline platform::Ref<MenuPannel> instance;

  platform::ConfiguredEvent NotEnoughCash;
  platform::ConfiguredEvent NotEnoughGold;
  platform::ConfiguredEvent NotEnoughFuel;
  std::vector<platform::Ref<BasePanel>> panelQueue;

  // Opens `panel` over the stack, closing the one that was on top. A panel already in the stack is
  // left alone.
  void AddQueue(platform::Ref<BasePanel> panel);
  // Closes the top panel and opens the one below it, if any.
  void RemoveQueue();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;

 private:
  platform::Event<>::Token cashToken_ = 0;
  platform::Event<>::Token goldToken_ = 0;
  platform::Event<>::Token fuelToken_ = 0;
  platform::Event<>::Token cancelToken_ = 0;
};

}  // namespace game
