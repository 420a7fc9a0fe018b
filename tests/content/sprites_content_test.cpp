#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <unistd.h>

#include "sprites.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = SKYLARK_SOURCE_DIR "/content";

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The committed pictures are what the generator makes: a change to the generator that was not re-run,
// or a hand edit of a picture, shows up here.
TEST(SpriteGenerator, TheCommittedPicturesAreTheGeneratorsOutput) {
  const fs::path out = fs::temp_directory_path() / ("skylark_sprites_" + std::to_string(::getpid()));
  fs::remove_all(out);
  std::string error;
  ASSERT_TRUE(sprite_gen::WriteAll(out, &error)) << error;
  std::set<std::string> made;
  for (const sprite_gen::SpriteDef& def : sprite_gen::Sprites()) {
    made.insert(def.name);
    const std::string fresh = ReadBytes(out / (def.name + ".png"));
    ASSERT_FALSE(fresh.empty()) << def.name;
    EXPECT_EQ(fresh, ReadBytes(kContent / "textures" / (def.name + ".png")))
        << def.name << ": re-run skylark_sprite_gen content/textures";
  }
  fs::remove_all(out);
  // Nothing left over from an older generator (the island's pictures come from their own).
  for (const auto& entry : fs::recursive_directory_iterator(kContent / "textures")) {
    const fs::path rel = fs::relative(entry.path(), kContent / "textures");
    if (entry.is_directory() || *rel.begin() == "world") continue;
    std::string name = rel.generic_string();
    name = name.substr(0, name.size() - entry.path().extension().string().size());
    EXPECT_TRUE(made.count(name)) << rel << " is not made by the generator";
  }
}

// Fields of content JSON that hold a sprite name (a path under content/textures without ".png").
bool IsSpriteField(const std::string& key) {
  return key == "sprite" || key == "icon" || key == "icon2" || key == "barOpen" || key == "barClosed";
}

void CollectSpriteNames(const nlohmann::json& j, const std::string& file,
                        std::vector<std::pair<std::string, std::string>>& out) {
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      if (IsSpriteField(key) && value.is_string() && !value.get<std::string>().empty())
        out.emplace_back(value.get<std::string>(), file);
      CollectSpriteNames(value, file, out);
    }
  } else if (j.is_array()) {
    for (const auto& v : j)
      CollectSpriteNames(v, file, out);
  }
}

// Every sprite that a scene, template or the catalogue names is a picture the game can open, so no
// menu or reward draws a plain rectangle and logs an error instead.
TEST(ContentSprites, EveryNamedSpriteIsAPicture) {
  std::vector<std::pair<std::string, std::string>> names;
  for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
    if (entry.path().extension() != ".json") continue;
    const nlohmann::json j = nlohmann::json::parse(ReadBytes(entry.path()), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << entry.path();
    CollectSpriteNames(j, fs::relative(entry.path(), kContent).string(), names);
  }
  std::set<std::string> seen;
  for (const auto& [name, file] : names) {
    seen.insert(name);
    const fs::path png = kContent / "textures" / (name + ".png");
    int w = 0, h = 0, n = 0;
    EXPECT_TRUE(stbi_info(png.string().c_str(), &w, &h, &n)) << file << " names \"" << name << "\"";
  }
  // The walk found the fields it looks for: the reward icons, the wheel's and the menu's own.
  for (const char* expected : {"reward_cash", "wheel_jet", "jet_Kestrel", "ui/button", "ui/star_full"})
    EXPECT_TRUE(seen.count(expected)) << expected;
}

}  // namespace
