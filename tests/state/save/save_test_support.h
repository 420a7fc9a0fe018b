#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>
#include <stdlib.h>

#include "state/save/game_data.h"

namespace game::test {

// Throws (the test fails with the path) rather than letting a missing file read as an empty one.
inline std::filesystem::path FixturePath(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(SKYLARK_FIXTURES_DIR) / "save-format" / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw std::runtime_error("missing test fixture " + path.string());
  return path;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The unnamed stream is destroyed at the end of the statement, so the file is flushed and closed
  // before returning.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline nlohmann::ordered_json FixtureJson(const std::string& stem) {
  return nlohmann::ordered_json::parse(ReadBytes(FixturePath(stem + ".json")));
}

// A fresh directory under the system temp directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skylark-save-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs this writable local
    // string.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A tree of `chapters` x `levels` and `jets` jets, the selected jet being jets[selected], with
// something in every kind of field: nulls in arrays, characters, a float array, a grown wallet.
inline std::shared_ptr<GameData> SampleTree(int chapters, int levels, int jets, int selected = 0,
                                            float version = 2.0f) {
  auto d = std::make_shared<GameData>();
  d->version = version;
  d->wheelPrizes = std::vector<std::int32_t>{2, 5, 1, -7};
  d->gameInit = true;
  d->soundOn = true;
  d->player->playerName = "Pilot";
  d->player->playerData->Set("gems", 12);
  d->player->playerLevel = std::make_shared<LevelSystem>();
  d->player->playerLevel->level = 3;
  d->player->characters = std::vector<std::shared_ptr<Character>>{
      std::make_shared<Character>(Character{"Ace", true, 150, std::vector<float>{0.1f, 2.5f, -1e-3f}}),
      nullptr};
  d->player->player_xp = 123.25f;
  // Creates the list even for zero jets, so it is empty rather than absent.
  d->jets.emplace();
  for (int i = 0; i < jets; ++i) {
    auto jet = std::make_shared<JetData>();
    jet->ID = "jet_" + std::to_string(i + 1);
    jet->jetName = "Jet" + std::to_string(i + 1);
    jet->unlocked = jet->bought = i == 0;
    jet->jetNumber = i;
    d->jets->push_back(jet);
  }
  // Shares the object in the list instead of copying it; selected must be from 0 to jets - 1.
  if (jets > 0) d->selectedJet = (*d->jets)[static_cast<std::size_t>(selected)];
  d->chapters.emplace();
  for (int c = 0; c < chapters; ++c) {
    auto ch = std::make_shared<ChapterData>();
    ch->c_chapterName = "Chapter " + std::to_string(c + 1);
    ch->c_id = c;
    ch->c_sceneName = "Envoirnment_a";
    ch->c_unlocked = c == 0;
    ch->c_cash = 250 * c;
    ch->c_levels.emplace();
    for (int l = 0; l < levels; ++l) {
      auto lv = std::make_shared<LevelData>();
      lv->l_name = "Level " + std::to_string(l + 1);
      lv->l_id = l;
      lv->l_unlocked = c == 0 && l == 0;
      // Cycles through 0 to 3: chapter index 2 with level index 3 gives 5 % 4 = 1.
      lv->stars = (c + l) % 4;
      ch->c_levels->push_back(lv);
    }
    d->chapters->push_back(ch);
  }
  d->currentwheelPrize = 1;
  return d;
}

}  // namespace game::test
