/*
 * Checks that preferences reach the disk and come back, and what happens when the file is damaged
 * or cannot be written. Each test points the data directory at a folder of its own and calls
 * Reload, because values are held in memory between calls. Setters change that memory,
 * FlushIfChanged or Save writes it to prefs.json, and a further Reload makes the next lookup read
 * the file again.
 */
#include "platform/prefs/prefs.h"

#include <cerrno>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/io/file_io.h"

using namespace platform;

TEST(PrefsTest, ValuesSurviveAReloadAndADamagedFileFallsBack) {
  auto dir = std::filesystem::temp_directory_path() / ("skylark-prefs-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left, which would change the
  // numbering of the damaged files.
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
  // The capture begins after Reload and still sees the errors, because the file is not read until
  // the first lookup, here HasKey.
  log::Capture capture;
  EXPECT_FALSE(prefs::HasKey("star_0_1_2"));
  EXPECT_TRUE(capture.Contains(log::Level::Error, "unreadable"));
  EXPECT_TRUE(capture.Contains(log::Level::Error, "keeping the old file as prefs.json.damaged-1"));
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.damaged-1")) << "the damaged file is kept aside";

  // A second damaged file is numbered after the first, which stays as it was.
  std::ofstream(dir / "prefs.json") << "[\"second\"]";
  // This file is valid JSON but holds an array at the top, which counts as damaged too.
  prefs::Reload();
  EXPECT_FALSE(prefs::HasKey("star_0_1_2"));
  EXPECT_TRUE(capture.Contains(log::Level::Error, "keeping the old file as prefs.json.damaged-2"));
  std::ifstream first(dir / "prefs.json.damaged-1");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "{\"broken");
  std::filesystem::remove_all(dir);
}

TEST(PrefsTest, AFailingDiskKeepsTheChangesAndIsToldOnce) {
  auto dir = std::filesystem::temp_directory_path() / ("skylark-prefs-full-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  app::SetDataDirectory(dir);
  prefs::Reload();
  prefs::SetInt("kept", 1);
  // Gets a first good save done before the failures start.
  prefs::Save();
  const std::string path = (dir / "prefs.json").string();

  log::Capture capture;
  // The fault stays in force until it is set back to 0, so the flushes below all meet it.
  files::SimulateWriteFailure(ENOSPC);
  prefs::SetInt("kept", 2);
  for (int frame = 0; frame < 5; ++frame)
    prefs::FlushIfChanged();
  prefs::SetInt("later", 3);
  prefs::FlushIfChanged();
  // Neither the five repeated flushes nor the further change may add a second line, or a full disk
  // would fill the log frame by frame.
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].text, "cannot save preferences: " + path + ": No space left on device");

  files::SimulateWriteFailure(0);
  prefs::Save();  // as at the end of a run: the pending changes go out although none came since
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[1].text, "saving preferences works again: " + path);
  // Drops the values in memory, so the two checks below prove that both changes reached the file.
  prefs::Reload();
  EXPECT_EQ(prefs::GetInt("kept"), 2);
  EXPECT_EQ(prefs::GetInt("later"), 3);
  std::filesystem::remove_all(dir);
}
