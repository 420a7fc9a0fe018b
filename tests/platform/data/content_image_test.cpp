/*
 * Checks the loading of content pictures: the size limit of each kind, the names and files that
 * are refused, and the shape of heightmaps. The fixture makes a temporary content folder and
 * writes real PNG files into it. TextureFile judges a name and gives a path, and Load then judges
 * the file behind it, so the tests look for faults at the matching stage.
 */
#include "platform/data/content_image.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/data/scene_loader.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::content_images;

struct ContentImageTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("content-image-" + std::to_string(::getpid()));
  // Read when the fixture is constructed, before SetUp changes the global content folder, so
  // TearDown can put the old one back.
  fs::path previous = platform::ContentDirectory();

  void SetUp() override {
    // Also makes a folder whose name ends in .png, used below as something that is not a regular
    // file.
    fs::create_directories(dir / "textures" / "folder.png");
    platform::SetContentDirectory(dir);
  }
  void TearDown() override {
    platform::SetContentDirectory(previous);
    fs::remove_all(dir);
  }
  // A black grey picture one row high: cheap to write at any width.
  fs::path Strip(int width) {
    const fs::path file = dir / "textures" / ("strip" + std::to_string(width) + ".png");
    // One byte per pixel, matching the single channel and the row stride of width passed to the
    // writer.
    const std::vector<std::uint8_t> row(static_cast<std::size_t>(width), 0);
    stbi_write_png(file.c_str(), width, 1, 1, row.data(), width);
    return file;
  }
};

// Every kind of content picture is held to its own side limit, checked before its pixels are decoded.
TEST_F(ContentImageTest, EachKindStopsAtItsOwnSideLimit) {
  const struct {
    Kind kind;
    int limit;
    const char* name;
  } kinds[] = {{Kind::Texture, 8192, "texture"},
               {Kind::Sprite, 8192, "sprite"},
               {Kind::SplatMap, 4096, "splat map"},
               {Kind::SpawnMap, 4096, "spawn map"},
               {Kind::Heightmap, 2049, "heightmap"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(MaxSide(k.kind), k.limit);
    Picture picture;
    std::string error;
    EXPECT_TRUE(Load(Strip(k.limit), k.kind, Format::Rgba8, picture, &error)) << error;
    EXPECT_EQ(picture.width, k.limit);
    // Rgba8 takes four bytes a pixel even from a grey source: a strip of 8192 pixels gives 32768
    // bytes.
    EXPECT_EQ(picture.rgba.size(), static_cast<std::size_t>(k.limit) * 4);
    // One pixel more has to fail, with a message such as "8193x1 is beyond the 8192 pixel limit of
    // a texture".
    EXPECT_FALSE(Load(Strip(k.limit + 1), k.kind, Format::Grey16, picture, &error));
    EXPECT_EQ(error, std::to_string(k.limit + 1) + "x1 is beyond the " + std::to_string(k.limit) +
                         " pixel limit of a " + k.name);
  }
}

// Names that leave the textures folder, and files that are not regular, are refused without a wait.
TEST_F(ContentImageTest, NamesOutsideTheFolderAndFilesOfOtherKindsAreRefused) {
  // Opening a pipe for reading normally blocks until a writer comes, so Load has to look at the
  // file type first or this test would hang.
  ASSERT_EQ(::mkfifo((dir / "textures" / "fifo.png").c_str(), 0600), 0);
  for (const char* name : {"../secret.png", "/etc/hostname", "a/../../b.png", "a\\b.png"}) {
    std::string error;
    EXPECT_FALSE(TextureFile(name, &error)) << name;
    EXPECT_EQ(error, "the name must stay inside the textures folder");
  }
  const struct {
    const char* name;
    const char* says;
  } cases[] = {{"missing.png", "no such file"},
               {"fifo.png", "fifo.png is not a regular file"},
               {"folder.png", "folder.png is not a regular file"}};
  for (const auto& c : cases) {
    const auto file = TextureFile(c.name, nullptr);
    // The name alone is judged here, so even missing.png yields a path; that the file is absent
    // comes out in Load.
    ASSERT_TRUE(file);
    Picture picture;
    std::string error;
    EXPECT_FALSE(Load(*file, Kind::Texture, Format::Rgba8, picture, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// The drawn terrain and the collider take their heightmaps by this one rule.
TEST(HeightmapShapeTest, OnlySquaresOfTwoToTheNPlusOneFit) {
  // These are 2^n+1 for n = 1, 2, 3, 8 and 11; 2049 is also the side limit of a heightmap. An
  // empty string means no fault.
  for (int side : {3, 5, 9, 257, 2049})
    EXPECT_EQ(HeightmapShapeFault(side, side), "") << side;
  // 257x129 has two fitting sides but is not square. 2x2 would fit with n = 0, yet is refused, so
  // the smallest side is 3.
  for (auto [w, h] : {std::pair{4, 4}, {2, 2}, {1, 1}, {257, 129}, {300, 300}, {0, 0}})
    EXPECT_EQ(HeightmapShapeFault(w, h),
              "must be square with 2^n+1 pixels a side, is " + std::to_string(w) + "x" + std::to_string(h));
}

}  // namespace
