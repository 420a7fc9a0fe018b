#include "hud/register_hud_types.h"

#include "platform/data/field_codec.h"

#include "hud/ui_manager.h"

namespace game {

void RegisterHudTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::RegisterType<UI_Manager>("UI_Manager")
      .Field("isGyroControll", &UI_Manager::isGyroControll)
      .Field("acceleration", &UI_Manager::acceleration)
      .Field("landingGear", &UI_Manager::landingGear)
      .Field("altitudeSlider", &UI_Manager::altitudeSlider)
      .Field("altitudeText", &UI_Manager::altitudeText)
      .Op("LevelFailedUI", &UI_Manager::LevelFailedUI);
}

}  // namespace game
