/*
 * Sets up the save tree when the component is created and serves wallet and selection requests
 * from it. Creation reads the configured starting tree into `data`, passes it to SaveLoadManager,
 * adds missing content to an adopted or recovered save, then loads. A wallet change edits the tree
 * in memory, writes it and reads it back, so `data` may point to a different tree afterwards. The
 * selection getters copy the tree's index into the handler's own field before returning it.
 */
#include "state/data_handler.h"

#include <limits>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"
#include "platform/core/world.h"
#include "platform/data/resources.h"

#include "state/save/game_data_json.h"
#include "state/save/save_growth.h"
#include "state/save_load_manager.h"

namespace game {

using namespace platform;

namespace {

// Wallet sums saturate: a wrap to a negative balance would look like lost money.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  // Summed in 64 bits so that an overflow can be seen: 2147483000 + 1000 gives 2147484000, which
  // is above 2147483647, so that limit is returned.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace

void DataHandler::OnCreate() {
  if (!platform::ClaimInstance(instance, this)) return;
  DontDestroyOnLoad(Owner());
  AdoptStartingTree();
  // A second reference keeps the starting tree alive for GrowStoredTree even if `data` moves on to
  // another tree.
  const std::shared_ptr<const GameData> starting = data;
  const StartOutcome outcome = SaveLoadManager::SaveDefualtData(data);
  if (outcome == StartOutcome::Adopted || outcome == StartOutcome::RecoveredFromBackup)
    GrowStoredTree(*starting);
  Load();
  app::SetKeepScreenAwake(true);
  app::SetTargetFrameRate(60);
}

void DataHandler::AdoptStartingTree() {
  std::string err;
  const Json* doc = resources::Load(startingTree, &err);
  if (!doc) {
    log::Error("starting tree " + startingTree + " is missing: " + err + "; starting from an empty tree");
    return;
  }
  GameDataJsonResult tree = GameDataFromJson(*doc);
  resources::Release(startingTree);
  if (!tree.ok()) {
    log::Error("starting tree " + startingTree + " is broken: " + tree.error +
               "; starting from an empty tree");
    return;
  }
  data = std::move(tree.data);
}

void DataHandler::GrowStoredTree(const GameData& starting) {
  if (!data) return;
  const SaveGrowth grown = GrowToStartingTree(*data, starting);
  if (!grown.Grew()) return;
  platform::log::Info("save grown to this version's content: " + std::to_string(grown.chapters) +
                      " chapters, " + std::to_string(grown.levels) + " levels, " +
                      std::to_string(grown.jets) + " jets added");
  Save();
}

void DataHandler::Save() {
  if (data) SaveLoadManager::SaveDate(*data);
}

void DataHandler::Load() {
  // A read that yields no tree (file gone, foreign or damaged file) keeps the tree in memory.
  if (auto tree = SaveLoadManager::LoadData()) data = std::move(tree);
}

// An unknown id and a missing wallet both read as 0, the same as an empty balance.
int DataHandler::GetData(const std::string& id) const {
  if (!data || !data->player || !data->player->playerData) return 0;
  const std::int32_t* v = data->player->playerData->Find(id);
  return v ? *v : 0;
}

void DataHandler::IncreamentData(const std::string& id, int amount) {
  if (!data || !data->player || !data->player->playerData) return;
  std::int32_t* v = data->player->playerData->Find(id);
  // Only ids already in the wallet can change; an unknown one is ignored and causes no write.
  if (!v) return;
  *v = SaturatingAdd(*v, amount);
  Save();
  // Load may replace the tree that `v` points into, so `v` must not be used past this line.
  Load();
}

void DataHandler::DecreamentData(const std::string& id, int amount) {
  if (!data || !data->player || !data->player->playerData) return;
  std::int32_t* v = data->player->playerData->Find(id);
  if (!v) return;
  // Widened before the minus, since negating the lowest 32-bit value would overflow. The balance
  // stops at 0: 300 less 500 gives -200 and stores 0.
  const std::int32_t result = SaturatingAdd(*v, -static_cast<std::int64_t>(amount));
  *v = result < 0 ? 0 : result;
  Save();
  Load();
}

std::shared_ptr<JetData> DataHandler::GetJetByID(const std::string& id) const {
  return data ? data->GetJetByID(id) : nullptr;
}

int DataHandler::SelectedLevelIndex() {
  selectedLevelIndex = data ? data->selectedLevelIndex : 0;
  return selectedLevelIndex;
}

int DataHandler::SelectedChapterIndex() {
  selectedChapterIndex = data ? data->selectedChapterIndex : 0;
  return selectedChapterIndex;
}

int DataHandler::SelectedJetIndex() {
  selectedJetIndex = data ? data->selectedJetIndex : 0;
  return selectedJetIndex;
}

AdBreak DataHandler::NextAdBreak() {
  // Counts 0 and 1 give an interstitial; at 2 the rewarded break comes and the count restarts.
  if (interstitialCount < 2) {
    ++interstitialCount;
    return AdBreak::Interstitial;
  }
  interstitialCount = 0;
  return AdBreak::RewardedNormal;
}

}  // namespace game
