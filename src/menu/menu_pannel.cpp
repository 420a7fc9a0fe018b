#include "menu/menu_pannel.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"

#include "menu/menue_manager.h"

namespace game {
namespace {

// Whether the panel is what the keys act on now: a pop-up over it takes the Cancel instead.
bool OnTop(platform::ui::EventSystem& events, const BasePanel* panel) {
  if (!panel) return false;
  for (platform::ui::Selectable* s : platform::ui::Selectable::All())
    for (const platform::SceneObject* o = &s->Owner(); o; o = o->Parent())
      if (o == &panel->Owner()) {
        if (events.InFocusScope(*s)) return true;
        break;
      }
  return false;
}

}  // namespace

void MenuPannel::OnCreate() {
  if (!platform::ClaimInstance(instance, this)) return;
}

void MenuPannel::OnDestroyed() {
  platform::ReleaseInstance(instance, this);
}

void MenuPannel::OnEnable() {
  // Listeners hold a weak reference: a handler never runs on a panel that died mid-invoke.
  platform::Ref<MenuPannel> self(this);
  cashToken_ = MenueManager::OnNotEnoughCash.Subscribe([self] {
    if (MenuPannel* p = self.Get(); p && !p->NotEnoughCash.Empty()) p->NotEnoughCash.Invoke();
  });
  goldToken_ = MenueManager::OnNotEnoughGold.Subscribe([self] {
    if (MenuPannel* p = self.Get(); p && !p->NotEnoughGold.Empty()) p->NotEnoughGold.Invoke();
  });
  fuelToken_ = MenueManager::OnNotEnoughFuel.Subscribe([self] {
    if (MenuPannel* p = self.Get(); p && !p->NotEnoughFuel.Empty()) p->NotEnoughFuel.Invoke();
  });
  // Escape or B on a panel that shows no back button of its own still goes back one panel.
  if (platform::ui::EventSystem* events = platform::ui::EventSystem::Current())
    cancelToken_ = events->onCancel.Subscribe([self, events] {
      MenuPannel* p = self.Get();
      if (p && p->panelQueue.size() > 1 && OnTop(*events, p->panelQueue.back().Get())) p->RemoveQueue();
    });
}

void MenuPannel::OnDisable() {
  MenueManager::OnNotEnoughCash.Unsubscribe(cashToken_);
  MenueManager::OnNotEnoughGold.Unsubscribe(goldToken_);
  MenueManager::OnNotEnoughFuel.Unsubscribe(fuelToken_);
  cashToken_ = goldToken_ = fuelToken_ = 0;
  if (platform::ui::EventSystem* events = platform::ui::EventSystem::Current(); events && cancelToken_)
    events->onCancel.Unsubscribe(cancelToken_);
  cancelToken_ = 0;
}

void MenuPannel::AddQueue(platform::Ref<BasePanel> panel) {
  BasePanel* p = panel.Get();
  if (!p) return;
  if (std::any_of(panelQueue.begin(), panelQueue.end(), [p](const auto& e) { return e.Get() == p; })) return;
  // The new panel opens before the old top closes, and joins the stack only after both calls.
  p->Open();
  if (!panelQueue.empty())
    if (BasePanel* top = panelQueue.back().Get()) top->Close();
  panelQueue.push_back(panel);
}

void MenuPannel::RemoveQueue() {
  // Panels that died with their objects no longer count as stack entries.
  std::erase_if(panelQueue, [](const auto& e) { return !e; });
  if (panelQueue.empty()) return;
  // The sweep above left only live entries, so the top needs no null check.
  BasePanel* top = panelQueue.back().Get();
  panelQueue.pop_back();
  top->Close();
  // Going back calls Open again, so the uncovered panel repeats its opening work, as the hangar
  // does when it refills its entries.
  if (!panelQueue.empty()) panelQueue.back()->Open();
}

}  // namespace game
