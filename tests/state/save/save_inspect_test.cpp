/*
 * Runs the two inspection functions on good, damaged, missing and foreign files and compares their
 * exit codes and both output streams. The result text goes to `out` and the reason for a failure
 * to `err`, so a script can use either one alone.
 */
#include "state/save/save_inspect.h"

#include <sstream>

#include <gtest/gtest.h>

#include "save_test_support.h"

namespace game {
namespace {

using test::FixturePath;

TEST(SaveInspect, DumpPrintsTheTreeAsJson) {
  std::ostringstream out, err;
  EXPECT_EQ(DumpSaveFile(FixturePath("default.bin"), out, err), 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(nlohmann::ordered_json::parse(out.str()), test::FixtureJson("default"));
  // Parsing ignores layout, so this pins the two-space indent and the root type as first field.
  EXPECT_EQ(out.str().substr(0, 27), "{\n  \"_rootType\": \"GameData\"");
}

TEST(SaveInspect, CheckSummarisesOrGivesTheReason) {
  test::TempDir dir;
  std::string bytes = test::ReadBytes(FixturePath("small.bin"));
  // Replaces a record type byte with a value that names no record.
  bytes[0x1cc] = 0x3f;
  test::WriteBytes(dir.path() / "damaged", bytes);
  bytes = test::ReadBytes(FixturePath("small.bin"));
  bytes[1] = 4;  // the root id now names the PlayerData
  test::WriteBytes(dir.path() / "foreign", bytes);

  struct Case {
    std::filesystem::path path;
    int code;
    std::string out, err;
  };
  // Codes are 0 for a good save, 1 for damage, 2 for a missing file and 3 for a readable file
  // without a save tree.
  const Case cases[] = {
      {FixturePath("default.bin"), 0,
       "ok: version 2, 5 chapters, 50 levels, 8 jets, 3 wallet entries, 6680 bytes\n", ""},
      {dir.path() / "damaged", 1, "",
       (dir.path() / "damaged").string() + ": damaged: at 0x1cc: expected a record type, got 0x3f\n"},
      {dir.path() / "missing", 2, "", (dir.path() / "missing").string() + ": no such file\n"},
      {dir.path() / "foreign", 3, "",
       (dir.path() / "foreign").string() +
           ": no save tree: the root object is a PlayerData, not a GameData\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(CheckSaveFile(c.path, out, err), c.code) << c.path;
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
  std::ostringstream out, err;
  EXPECT_EQ(DumpSaveFile(dir.path() / "damaged", out, err), 1);
  // A failed dump prints no partial JSON.
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace game
