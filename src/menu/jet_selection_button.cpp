/*
 * Fills one hangar entry from two sources: name and ownership come from the saved record, the
 * price from the catalogue entry of that name.
 */
#include "menu/jet_selection_button.h"

#include "platform/core/log.h"

#include "state/runtime_resources.h"

namespace game {

void JetSelectionButton::OnCreate() {
  button = Owner().GetComponent<platform::ui::Button>();
}

void JetSelectionButton::SetupButton(const JetData& jetData) {
  const std::string name = jetData.jetName.value_or("");
  const RuntimeResources* catalogue = RuntimeResources::Instance();
  const JetInfo* info = catalogue ? catalogue->GetJetById(name) : nullptr;
  if (!info)
    platform::log::Error("JetSelectionButton " + Owner().Path() + ": no catalogue jet \"" + name + "\"");

  jetIndex = jetData.jetNumber;
  jetName = name;
  if (auto* t = titleText.Get()) t->text = name;
  // A jet missing from the catalogue shows a price of 0, but the rest of the entry is still filled
  // from the save.
  if (auto* t = priceText.Get()) t->text = std::to_string(info ? info->jetPrice : 0);
  if (auto* o = lockImg.Get()) o->SetActive(!jetData.bought);
  if (auto* o = priceTag.Get()) o->SetActive(!jetData.bought);
  if (auto* o = owned.Get()) o->SetActive(jetData.bought);
}

}  // namespace game
