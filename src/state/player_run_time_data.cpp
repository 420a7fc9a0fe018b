/*
 * Pays an attempt's cash and gold into the wallet through DataHandler, using the key names held by
 * Statics.
 */
#include "state/player_run_time_data.h"

#include "platform/core/single_instance.h"
#include "platform/core/world.h"

#include "state/data_handler.h"
#include "state/statics.h"

namespace game {

void PlayerRunTimeData::OnCreate() {
  if (!platform::ClaimInstance(instance, this)) return;
}

// The counters are not cleared, so a second call pays the same amounts again.
void PlayerRunTimeData::SavePlayerData() {
  const Statics* statics = Statics::Instance();
  if (!DataHandler::instance || !statics) return;
  DataHandler::instance->IncreamentData(statics->cash, coinGaned);
  DataHandler::instance->IncreamentData(statics->gold, goldGained);
}

}  // namespace game
