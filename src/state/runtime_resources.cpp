/*
 * Parses the content catalogue and keeps a single parsed copy for the whole program. The Read
 * functions at the top each turn one JSON object into one record, and FromJson joins them through
 * ReadArray, from chapters down to levels and from rewards down to items. Instance loads on demand
 * and remembers a failure, Release drops both the catalogue and that memory, and the lookups
 * search the lists of the catalogue they are called on.
 */
#include "state/runtime_resources.h"

#include "platform/core/log.h"
#include "platform/data/json_fields.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"

namespace game {

using platform::Json;
using platform::JsonFields;

namespace {

// Writes straight into the record it is given, which may be partly filled when this returns false;
// FromJson then discards the whole catalogue it was building.
bool ReadLevel(const Json& j, const std::string& path, std::string* error, LevelInfo& l) {
  JsonFields f(j, path, error);
  f.Get("levelIndex", l.levelIndex)
      .Get("levelTitle", l.levelTitle)
      .Get("earned_xp", l.earned_xp)
      .Get("earnedCoins", l.earnedCoins)
      .GetInRange("earnedCash", l.earnedCash, 0, RuntimeResources::kMaxCashAmount)
      .Get("earnedStars", l.earnedStars)
      .Get("hasSpecialJet", l.hasSpecialJet)
      .Get("specialJetNumber", l.specialJetNumber)
      .Get("jetType", l.jetType);
  return f.Done();
}

bool ReadChapter(const Json& j, const std::string& path, std::string* error, ChapterInfo& c) {
  JsonFields f(j, path, error);
  f.Get("chapterIndex", c.chapterIndex)
      .Get("chapterTitle", c.chapterTitle)
      .Get("chapter_xp", c.chapter_xp)
      .Get("earnedCoins", c.earnedCoins)
      .Get("earnedCash", c.earnedCash)
      .With("chapterLevels", [&](const Json& a, const std::string& p, std::string* e) {
        return platform::ReadArray(a, p, e, c.chapterLevels, ReadLevel);
      });
  return f.Done();
}

bool ReadJet(const Json& j, const std::string& path, std::string* error, JetInfo& jet) {
  JsonFields f(j, path, error);
  f.Get("jetName", jet.jetName)
      .GetInRange("jetPrice", jet.jetPrice, 0, RuntimeResources::kMaxCashAmount)
      .Get("jetType", jet.jetType)
      .Get("isSpecialJet", jet.isSpecialJet)
      .Get("jetNumber", jet.jetNumber)
      .GetInRange("adPrice", jet.adPrice, 0, RuntimeResources::kMaxAdPrice);
  return f.Done();
}

bool ReadRewards(const Json& j, const std::string& path, std::string* error, Rewards& r) {
  JsonFields f(j, path, error);
  f.Get("rewardId", r.rewardId)
      .Get("extraReward", r.extraReward)
      .With("rewardItems", [&](const Json& a, const std::string& p, std::string* e) {
        return platform::ReadArray(a, p, e, r.rewardItems, Item::FromJson);
      });
  return f.Done();
}

}  // namespace

// The holder is a function-local static, so it is built on the first call and is ready even for a
// caller that runs during static initialisation.
std::unique_ptr<RuntimeResources>& RuntimeResources::Held() {
  static std::unique_ptr<RuntimeResources> held;
  return held;
}

bool RuntimeResources::FromJson(const Json& j, const std::string& source, std::string* error,
                                RuntimeResources& out) {
  // Built apart from `out`, so a catalogue with a fault in any part leaves the caller's one as it
  // was.
  RuntimeResources r;
  // `$` stands for the document root, so an error path starts with the source and continues with
  // the place inside it.
  JsonFields f(j, source + ": $", error);
  f.Get("playerColor", r.playerColor)
      .With("rewardList",
            [&](const Json& a, const std::string& p, std::string* e) {
              return platform::ReadArray(a, p, e, r.rewardList, ReadRewards);
            })
      .With("chapters", [&](const Json& a, const std::string& p,
                            std::string* e) { return platform::ReadArray(a, p, e, r.chapters, ReadChapter); })
      .With("jets", [&](const Json& a, const std::string& p, std::string* e) {
        return platform::ReadArray(a, p, e, r.jets, ReadJet);
      });
  if (!f.Done()) return false;
  out = std::move(r);
  return true;
}

namespace {

// Set when loading failed: callers ask every frame, and a broken file is read once, not once a
// call. Release() clears it, so the next use tries again; the same fault is not reported again.
bool& RuntimeResourcesLoadFailed() {
  static bool failed = false;
  return failed;
}
// Text of the last load failure; empty before the first one and after a successful load.
std::string& LastReported() {
  static std::string text;
  return text;
}

}  // namespace

const RuntimeResources* RuntimeResources::Instance() {
  auto& held = Held();
  if (held) return held.get();
  if (RuntimeResourcesLoadFailed()) return nullptr;
  std::string err;
  const Json* doc = platform::resources::Load(kResourceName, &err);
  auto loaded = std::make_unique<RuntimeResources>();
  // Only names the source in parse errors; the load itself goes by kResourceName.
  const std::string file =
      (platform::ContentDirectory() / "resources" / (std::string(kResourceName) + ".json")).string();
  // If the document did not load, FromJson is skipped and `err` keeps what Load put there;
  // otherwise a parse failure fills it. In both cases `held` stays null and the failure branch
  // below runs.
  if (doc && FromJson(*doc, file, &err, *loaded)) held = std::move(loaded);
  // The parsed catalogue is what we keep; the document need not stay in memory beside it.
  platform::resources::Release(kResourceName);
  if (!held) {
    RuntimeResourcesLoadFailed() = true;
    // After a Release, a second failure with the same text stays silent and a different one is
    // logged. A success in between clears the text, so the old fault would be logged again.
    if (err != LastReported())
      platform::log::Error("There is no resources Instance in the Resources (" + err + ")");
    LastReported() = err;
  } else {
    LastReported().clear();
  }
  return held.get();
}

void RuntimeResources::Release() {
  // Frees the records too, so pointers obtained from Instance or from a lookup on it dangle from
  // here on.
  Held().reset();
  RuntimeResourcesLoadFailed() = false;
  platform::resources::Release(kResourceName);
}

bool RuntimeResources::Loaded() {
  return Held() != nullptr;
}

const JetInfo* RuntimeResources::GetJetById(const std::string& id) const {
  // Exact match in list order: with duplicate names the first entry wins.
  for (const JetInfo& j : jets)
    if (j.jetName == id) return &j;
  return nullptr;
}

const Rewards* RuntimeResources::GetRewardByID(const std::string& id) const {
  for (const Rewards& r : rewardList)
    if (r.rewardId == id) return &r;
  return nullptr;
}

const LevelInfo* RuntimeResources::Level(int chapter, int level) const {
  // Negative values are tested first, while still signed. With 3 chapters, 0 to 2 pass and 3 gives
  // nullptr; an empty list rejects every index.
  if (chapter < 0 || static_cast<std::size_t>(chapter) >= chapters.size()) return nullptr;
  const auto& levels = chapters[static_cast<std::size_t>(chapter)].chapterLevels;
  if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return nullptr;
  return &levels[static_cast<std::size_t>(level)];
}

}  // namespace game
