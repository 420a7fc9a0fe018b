#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "state/catalogue_types.h"
#include "state/item.h"

namespace game {

struct LevelInfo {
  int levelIndex = 0;
  std::string levelTitle;
  float earned_xp = 0;
  int earnedCoins = 0;
  int earnedCash = 0;  // the level's cash reward, paid on continue
  int earnedStars = 0;
  bool hasSpecialJet = false;
  int specialJetNumber = 0;
  JetType jetType = JetType::All;  // the jet type the level asks for
};

struct ChapterInfo {
  int chapterIndex = 0;
  std::string chapterTitle;
  float chapter_xp = 0;
  int earnedCoins = 0;
  int earnedCash = 0;
  std::vector<LevelInfo> chapterLevels;
};

struct JetInfo {
  std::string jetName;
  int jetPrice = 0;  // cash
  JetType jetType = JetType::Fokker;
  bool isSpecialJet = false;
  int jetNumber = 0;
  int adPrice = 0;  // rewarded videos that earn the jet
};

struct Rewards {
  std::string rewardId;
  bool extraReward = false;
  std::vector<Item> rewardItems;
};

// The read-only content catalogue: chapters and levels (indexed like the save tree's), jets and
// reward bundles. Loaded from the resource "RuntimeResources" on first use; released when the main
// menu has loaded, so callers go through Instance() every time and keep no pointer across that.
class RuntimeResources {
 public:
  glm::vec4 playerColor{1.0f};
  std::vector<Rewards> rewardList;
  std::vector<ChapterInfo> chapters;
  std::vector<JetInfo> jets;

  static constexpr const char* kResourceName = "RuntimeResources";
  // What the catalogue may ask for or pay: past these a wallet overflows its 32 bits after a few
  // rewards, and a negative price pays the player for buying.
  static constexpr int kMaxCashAmount = 100'000'000;
  static constexpr int kMaxAdPrice = 1000;

  // The held catalogue, loading it if none is held; nullptr (and the error line "There is no
  // resources Instance in the Resources") when it cannot be loaded.
  static const RuntimeResources* Instance();
  static void Release();
  static bool Loaded();

  const JetInfo* GetJetById(const std::string& id) const;
  const Rewards* GetRewardByID(const std::string& id) const;
  // The level's record, or nullptr for an index outside the catalogue.
  const LevelInfo* Level(int chapter, int level) const;

  // Parses a catalogue document; false with `error` (the JSON path and what was expected).
  static bool FromJson(const platform::Json& j, const std::string& source, std::string* error,
                       RuntimeResources& out);

 private:
  static std::unique_ptr<RuntimeResources>& Held();
};

}  // namespace game
