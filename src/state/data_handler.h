#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

#include "state/game_session.h"
#include "state/save/game_data.h"

namespace game {

// What the next ad break of a level exit or the menu shows: two interstitials, then a rewarded video
// that pays nothing, and round again.
enum class AdBreak { Interstitial, RewardedNormal };

// Owner of the live save tree and of the wallet, and of the run-time flags the menu and the level
// share. Survives every scene change; one per run.
class DataHandler : public platform::Component {
 public:
  static inline platform::Ref<DataHandler> instance;

  std::shared_ptr<GameData> data = std::make_shared<GameData>();
  int selectedJetIndex = 0;
  bool comingFromLevels = false;
  int interstitialCount = 0;
  std::shared_ptr<JetData> selectedJet;
  int selectedLevelIndex = 0;
  int selectedChapterIndex = 0;
  int selectedLanguageIndex = 0;
  GameSession currentSession = GameSession::Loading;
  bool gameInit = false;
  bool comingFromGameplay = false;
  bool newChapter = false;
  int levelPlayed = 0;

  // Configured starting tree: the resource holding it (scene data names it).
  std::string startingTree = "StartingGameData";

  void Save();
  void Load();
  int GetData(const std::string& id) const;
  void IncreamentData(const std::string& id, int amount);
  void DecreamentData(const std::string& id, int amount);
  std::shared_ptr<JetData> GetJetByID(const std::string& id) const;

  int SelectedLevelIndex();
  int SelectedChapterIndex();
  int SelectedJetIndex();

  // Decides the next ad break and advances the pacing counter.
  AdBreak NextAdBreak();

 protected:
  void OnCreate() override;

 private:
  void AdoptStartingTree();
  // A save from an older build gets the chapters, levels and jets added since; it is saved at once.
  void GrowStoredTree(const GameData& starting);
};

}  // namespace game
