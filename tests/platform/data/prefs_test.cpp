#include "platform/prefs/prefs.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/app/app_services.h"
#include "platform/core/log.h"

using namespace platform;

TEST(PrefsTest, ValuesSurviveAReloadAndADamagedFileFallsBack) {
  auto dir = std::filesystem::temp_directory_path() / ("skylark-prefs-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  app::SetDataDirectory(dir);
  prefs::Reload();
  prefs::SetInt("star_0_1_2", 1);
  prefs::SetString("claimed", "2026-12-22");
  prefs::SetFloat("volume", 0.5f);
  EXPECT_EQ(prefs::GetInt("missing", 9), 9);
  prefs::FlushIfChanged();
  prefs::Reload();
  EXPECT_EQ(prefs::GetInt("star_0_1_2"), 1);
  EXPECT_EQ(prefs::GetString("claimed"), "2026-12-22");
  EXPECT_FLOAT_EQ(prefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(prefs::GetInt("claimed", -1), -1) << "a value of another type reads as the fallback";

  std::ofstream(dir / "prefs.json") << "{\"broken";
  prefs::Reload();
  log::Capture capture;
  EXPECT_FALSE(prefs::HasKey("star_0_1_2"));
  EXPECT_TRUE(capture.Contains(log::Level::Error, "unreadable"));
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.damaged")) << "the damaged file is kept aside";
  std::filesystem::remove_all(dir);
}
