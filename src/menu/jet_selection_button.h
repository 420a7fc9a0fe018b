#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

#include "state/catalogue_types.h"
#include "state/save/game_data.h"

namespace game {

// One jet's entry in the hangar list: name, price or owned mark, and the highlight of the jet shown.
class JetSelectionButton : public platform::Component {
 public:
  std::string jetName;  // the saved jet shown; must equal the catalogue jet's name at this index
  platform::Ref<platform::ui::Text> priceText;
  platform::Ref<platform::ui::Text> titleText;
  platform::Ref<platform::SceneObject> priceTag;
  platform::Ref<platform::SceneObject> lockImg;
  platform::Ref<platform::SceneObject> owned;
  platform::Ref<platform::SceneObject> selectionSprite;
  platform::Ref<platform::ui::Button> button;
  int jetIndex = 0;
  JetType jetType = JetType::Fokker;

  void SetupButton(const JetData& jetData);

 protected:
  void OnCreate() override;
};

}  // namespace game
