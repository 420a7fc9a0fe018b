#include "missions/register_level_object_types.h"

#include "platform/data/field_codec.h"

#include "missions/check_points.h"
#include "missions/collectables.h"
#include "missions/jet_ai.h"

namespace game {

void RegisterLevelObjectTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::RegisterType<CheckPoints>("CheckPoints");
  platform::RegisterType<Collectables>("Collectables");
  platform::RegisterType<JetAI>("JetAI");
}

}  // namespace game
