/*
 * Shows the hangar's jets, records the chosen one in the save and sells the others for cash or
 * ads. Open fills the entries from the catalogue and the save, narrows them to the level's jet
 * type and ends in SelectJet. SelectJet switches the model and buttons, stores an owned jet as the
 * selection and points the ad button at the jet on show. PurchaseJet buys whatever currentSelected
 * names and then selects it again. Both find a jet by its entry's object name, so the entries must
 * be named first.
 */
#include "menu/jet_selection.h"

#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "platform/core/world.h"
#include "platform/data/reflection.h"
#include "platform/data/scene_loader.h"
#include "platform/prefs/prefs.h"

#include "ads/ads_plugin_script.h"
#include "menu/jet_selection_button.h"
#include "menu/level_selection.h"
#include "menu/menu_pannel.h"
#include "menu/menue_manager.h"
#include "state/data_handler.h"
#include "state/runtime_resources.h"

namespace game {

namespace {

// The result belongs to the data handler and should be fetched again after a call that reloads the
// save, such as DecreamentData.
GameData* Save() {
  DataHandler* handler = DataHandler::instance.Get();
  return handler ? handler->data.get() : nullptr;
}

// The ad-count button and the menu controller are reached by their registered names, so the hangar
// depends only on the fields and operations they publish.
platform::Json GetField(platform::Component& c, const char* field) {
  // An unregistered type or field gives a null Json, which the caller recognises by checking the
  // value's type.
  const platform::TypeInfo* type = c.Type();
  const platform::FieldInfo* f = type ? type->FindField(field) : nullptr;
  return f ? f->get(c) : platform::Json();
}

void SetField(platform::Component& c, const char* field, const platform::Json& value) {
  const platform::TypeInfo* type = c.Type();
  const platform::FieldInfo* f = type ? type->FindField(field) : nullptr;
  // An empty string means success. A failure is logged and not returned, so callers carry on after
  // it.
  std::string err = f ? f->set(c, value, platform::WorldResolver()) : "no such field";
  if (!err.empty()) platform::log::Error("JetSelection: cannot set " + std::string(field) + ": " + err);
}

void CallOperation(platform::Component& c, const char* op) {
  const platform::TypeInfo* type = c.Type();
  const platform::OperationInfo* info = type ? type->FindOperation(op) : nullptr;
  platform::Json result;
  std::string err = info ? info->call(c, {}, platform::WorldResolver(), result) : "no such operation";
  if (!err.empty()) platform::log::Error("JetSelection: cannot call " + std::string(op) + ": " + err);
}

void PlaySelectedLevel() {
  // The menu is found through the type registry, so an unregistered type and an absent object end
  // in the same error.
  const platform::TypeInfo* type = platform::TypeRegistry::Get().Find("MenueManager");
  platform::Component* menu = type ? platform::World::Current().FindComponentOfType(*type) : nullptr;
  if (!menu) {
    platform::log::Error("JetSelection: no MenueManager to start the level");
    return;
  }
  CallOperation(*menu, "OnPlayButton");
}

void Back() {
  if (auto* stack = MenuPannel::instance.Get()) stack->RemoveQueue();
}

}  // namespace

void JetSelection::OnCreate() {
  if (!platform::ClaimInstance(instance, this)) return;
}

void JetSelection::OnDestroyed() {
  // Entries whose button has already been destroyed read as null and are skipped.
  for (auto& [button, token] : wired_)
    if (auto* b = button.Get()) b->onClick.RemoveListener(token);
  platform::ReleaseInstance(instance, this);
}

// The play, select and back buttons lead out of the hangar to the menu controller and the panel
// stack, which live outside the hangar's template, so they are connected here.
void JetSelection::WireButtons() {
  // Actions are plain functions that capture nothing from this object. The tokens are kept so that
  // OnDestroyed can remove the listeners, and a missing button is simply not wired.
  auto wire = [this](platform::ui::Button* button, void (*action)()) {
    if (!button) return;
    wired_.emplace_back(button, button->onClick.AddListener(action));
  };
  auto buttonOf = [](const platform::Ref<platform::SceneObject>& o) {
    return o ? o->GetComponent<platform::ui::Button>() : nullptr;
  };
  wire(buttonOf(playButton), &PlaySelectedLevel);
  // Selecting needs no more than going back, because SelectJet has already saved an owned jet as
  // the selection when it was shown.
  wire(buttonOf(selectJetButtton), &Back);
  wire(backButton.Get(), &Back);
}

void JetSelection::OnStart() {
  // The base step finds the panel's layout rectangle and canvas group, which its animations use.
  BasePanel::OnStart();
  WireButtons();
}

// Looks the jet up by the entry's object name, not by its position in the save. A bad index, an
// empty entry or an absent save gives null, which SelectJet treats as not bought.
std::shared_ptr<JetData> JetSelection::SavedJetOfEntry(std::size_t index) const {
  GameData* data = Save();
  if (!data || index >= jetButton.size()) return nullptr;
  JetSelectionButton* entry = jetButton[index].Get();
  return entry ? data->GetJetByID(entry->Owner().Name()) : nullptr;
}

void JetSelection::RefreshEntries() {
  GameData* data = Save();
  if (!data || !data->jets) return;
  const auto& saved = *data->jets;
  for (std::size_t i = 0; i < saved.size() && i < jetButton.size(); ++i) {
    JetSelectionButton* entry = jetButton[i].Get();
    if (!entry || !saved[i]) continue;
    // This name is the key for later lookups. It follows the save's order here and the catalogue's
    // order in Open, so both lists must hold the same jets in the same positions.
    entry->Owner().SetName(saved[i]->jetName.value_or(""));
    if (auto jet = data->GetJetByID(entry->jetName)) entry->SetupButton(*jet);
  }
}

void JetSelection::Open() {
  BasePanel::Open();
  GameData* data = Save();
  const RuntimeResources* catalogue = RuntimeResources::Instance();
  if (!data || !catalogue) {
    platform::log::Error("JetSelection: no save or catalogue to show the jets");
    return;
  }
  selectedJet_Index = data->selectedJetIndex;

  for (std::size_t i = 0; i < catalogue->jets.size() && i < jetButton.size(); ++i) {
    JetSelectionButton* entry = jetButton[i].Get();
    if (!entry) continue;
    entry->Owner().SetName(catalogue->jets[i].jetName);
    entry->Owner().SetActive(true);
    if (auto jet = data->GetJetByID(entry->jetName))
      entry->SetupButton(*jet);
    else
      platform::log::Error("JetSelection: the save has no jet \"" + entry->jetName + "\"");
  }

  const LevelSelection* levels = LevelSelection::instance.Get();
  // Without a level selection the type counts as All, and the filter below is skipped.
  const JetType levelType = levels ? levels->levelInfo.jetType : JetType::All;
  if (levelType != JetType::All) {
    // The handler needs no check here: Save() returned data above, so it exists.
    const bool fromLevels = DataHandler::instance->comingFromLevels;
    for (auto& e : jetButton)
      if (auto* entry = e.Get()) entry->Owner().SetActive(false);
    for (std::size_t i = 0; i < jetButton.size(); ++i) {
      JetSelectionButton* entry = jetButton[i].Get();
      if (!entry) continue;
      // Outside the level route all entries come back and the saved jet is selected; the level's
      // type does not limit them.
      if (!fromLevels) {
        entry->Owner().SetActive(true);
        currentSelected = selectedJet_Index;
      } else if (entry->jetType == levelType) {
        entry->Owner().SetActive(true);
        platform::log::Info("-----------selectionCheck");
        // The last match wins: if entries 1 and 3 both fit the level, both are shown and 3 ends up
        // selected.
        currentSelected = static_cast<int>(i);
      }
    }
  }
  SelectJet(currentSelected);
}

void JetSelection::SelectJet(int index) {
  // The index must fit both the models and the entries. It is checked before anything is switched
  // off, so a bad one leaves the current view as it was.
  if (index < 0 || index >= static_cast<int>(jets.size()) || index >= static_cast<int>(jetButton.size())) {
    platform::log::Error("JetSelection: no jet " + std::to_string(index) + " to show");
    return;
  }
  const auto at = static_cast<std::size_t>(index);
  // Everything is switched off first, so one model remains visible whatever was shown before.
  for (std::size_t i = 0; i < jets.size(); ++i) {
    SetActive(jets[i], false);
    if (i < jetButton.size())
      if (auto* entry = jetButton[i].Get()) SetActive(entry->selectionSprite, false);
  }
  SetActive(jets[at], true);

  jetData = SavedJetOfEntry(at);
  const bool bought = jetData && jetData->bought;
  const bool fromLevels = DataHandler::instance && DataHandler::instance->comingFromLevels;
  // An owned jet offers play, plus select when the player did not come from the levels. A jet not
  // owned offers only the two ways to get it.
  SetActive(selectJetButtton, bought && !fromLevels);
  SetActive(playButton, bought);
  SetActive(getJetButton, !bought);
  SetActive(getJetByAdButton, !bought);
  if (auto* entry = jetButton[at].Get()) SetActive(entry->selectionSprite, bought);

  // Only an owned jet becomes the saved selection; looking at another leaves the save alone. Being
  // bought implies that the save and its handler exist, which is why neither is checked inside.
  if (bought) {
    GameData* data = Save();
    data->selectedJet = jetData;
    data->selectedJetIndex = index;
    DataHandler::instance->Save();
    RefreshEntries();
  }
  // Follows the jet on show even when it is not owned, because PurchaseJet reads it to know what
  // to buy.
  currentSelected = index;
  if (jetData) JetAdData(jetData->jetName.value_or(""), RewardType::jet);
}

void JetSelection::JetAdData(std::string ItemID, RewardType type) {
  AdsPluginScript* ads = AdsPluginScript::instance.Get();
  if (ads) ads->rewardType = type;
  platform::Component* counter = buyWithAdBtn.Get();
  if (!counter) return;
  const platform::Json counterType = GetField(*counter, "rewardType");
  if (!counterType.is_string()) {
    platform::log::Error("JetSelection: the ad-count button " + counter->Owner().Path() +
                         " has no reward type");
    return;
  }
  // The key joins type and jet, so "a" and "b" give "a_b" and each jet has its own ad count. It
  // must be set before UpdateCount reads that count.
  SetField(*counter, "rewardString", counterType.get<std::string>() + "_" + ItemID);
  const RuntimeResources* catalogue = RuntimeResources::Instance();
  if (const JetInfo* info = catalogue ? catalogue->GetJetById(ItemID) : nullptr)
    SetField(*counter, "adsToReward", info->adPrice);
  // Reads the count stored under the new key (0 when absent) and shows it.
  CallOperation(*counter, "UpdateCount");
  // Assigned last, so the ads script receives the button only once it is set up for this jet.
  if (ads) ads->currentRewarded = counter;
}

void JetSelection::PurchaseJet() {
  DataHandler* handler = DataHandler::instance.Get();
  const RuntimeResources* catalogue = RuntimeResources::Instance();
  const int index = currentSelected;
  if (!handler || !handler->data || !catalogue || index < 0 || index >= static_cast<int>(jetButton.size()) ||
      !jetButton[static_cast<std::size_t>(index)]) {
    platform::log::Error("JetSelection: nothing to buy at " + std::to_string(index));
    return;
  }
  const std::string name = jetButton[static_cast<std::size_t>(index)]->Owner().Name();
  const JetInfo* info = catalogue->GetJetById(name);
  std::shared_ptr<JetData> saved = handler->data->GetJetByID(name);
  // The catalogue supplies the price and the save the ownership, so a purchase needs both records.
  if (!info || !saved) {
    platform::log::Error("JetSelection: no catalogue or saved jet \"" + name + "\" to buy");
    return;
  }
  // A second purchase of an owned jet would only take the money.
  if (saved->bought) {
    SelectJet(index);
    return;
  }
  // The wallet as it is now: the menu's balance can be up to a second old, and a purchase checked
  // against it could take more than the wallet holds (the decrement stops at 0).
  cashInHand = handler->GetData("cash");
  // Exact cash is enough. With 300 in hand and a price of 500, the menu is told that 200 is
  // missing; without a menu the event is raised with no amount.
  if (cashInHand < info->jetPrice) {
    if (MenueManager* menu = MenueManager::instance.Get())
      menu->NotEnoughCashBy(info->jetPrice - cashInHand);
    else
      MenueManager::OnNotEnoughCash.Invoke();
    return;
  }
  // Both flags are set before the payment, whose own save then stores the jet and the reduced cash
  // together.
  saved->unlocked = true;
  saved->bought = true;
  // Saves and reloads: `saved` belongs to the old tree from here on.
  handler->DecreamentData("cash", info->jetPrice);
  // Updates the displayed balance at once instead of leaving the old amount until the menu's next
  // refresh.
  if (MenueManager* menu = MenueManager::instance.Get()) menu->ShowAccountData();
  RefreshEntries();
  // The jet now counts as bought, so this swaps the get buttons for play and makes it the saved
  // selection.
  SelectJet(index);
  handler->Save();
}

}  // namespace game
