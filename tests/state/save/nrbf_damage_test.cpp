/*
 * Feeds deliberately broken save bytes to NrbfReader::Read and checks the status, error text and
 * tree that come back. The tests start from a good fixture file, change a copy in memory and read
 * that copy, so the fixtures on disk stay as they are. One test patches chosen offsets and expects
 * exact messages, while others cut the file at each length, flip bytes pseudo-randomly, append
 * bytes or tighten the reader's limits. Where a damaged file still reads, NrbfWriter turns the
 * tree back into bytes to show that it is sound.
 */
#include <cstring>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "save_test_support.h"
#include "state/save/nrbf_reader.h"
#include "state/save/nrbf_writer.h"

namespace game {
namespace {

using test::FixturePath;
using test::ReadBytes;

// Offsets below are those of small.outline.txt beside the fixture.
void PutI32(std::string& b, std::size_t at, std::int32_t v) {
  // Lowest byte first, whatever the host's byte order: 60000 (0xea60) becomes 60 ea 00 00, and -1
  // becomes four ff bytes. Exactly four bytes are overwritten, so the offsets after them stay
  // valid.
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// One row of the damage table: an edit to a good file and the result the reader must give for it.
struct Damage {
  const char* name;
  // Edits the bytes in place and may change their length, as the string length rows do.
  std::function<void(std::string&)> apply;
  // Damaged when the bytes break the format or the expected layout, NoTree when the root object is
  // something other than a GameData.
  NrbfStatus status;
  // Only a part of the error has to match, so a row can leave out an offset or a trailing byte
  // count.
  const char* message;
};

TEST(SaveReaderDamage, CraftedDamageGivesTheRecordOffsetAndWhatWasExpected) {
  // String lengths are stored seven bits a byte, lowest first, with the high bit meaning that more
  // follows: ff ff 0f is 127 + 127*128 + 15*16384 = 262143, and ff ff ff ff 07 is 2147483647. The
  // first is under the 1048576 limit and so reaches the end-of-file check, while the second is
  // stopped by the limit. The array rows pair up in the same way: 60000 is within 65536 but needs
  // 60000 * 4 = 240000 bytes.
  const Damage cases[] = {
      {"not a stream", [](std::string& b) { b = "hello"; }, NrbfStatus::Damaged,
       "at 0x0: expected the stream header (0x0), got 0x68"},
      {"stream version", [](std::string& b) { PutI32(b, 0x9, 2); }, NrbfStatus::Damaged,
       "at 0x0: stream version 2.0, expected 1.0"},
      {"unknown record type", [](std::string& b) { b[0x1cc] = 0x3f; }, NrbfStatus::Damaged,
       "at 0x1cc: expected a record type, got 0x3f"},
      {"record type the tree never uses", [](std::string& b) { b[0x1cc] = 0x10; }, NrbfStatus::Damaged,
       "at 0x1cc: ArraySingleObject (0x10) records are not used by save files"},
      {"huge string length", [](std::string& b) { b.replace(0x33f, 1, "\xff\xff\xff\xff\x07"); },
       NrbfStatus::Damaged, "at 0x1e2: a string is 2147483647 bytes long, more than the 1048576 allowed"},
      {"string longer than the file", [](std::string& b) { b.replace(0x33f, 1, "\xff\xff\x0f"); },
       NrbfStatus::Damaged, "a string of 262143 bytes runs past the end of the file"},
      {"huge array length", [](std::string& b) { PutI32(b, 0x1d1, 0x7fffffff); }, NrbfStatus::Damaged,
       "at 0x1cc: an array of 2147483647 elements, more than the 65536 allowed"},
      {"array longer than the file", [](std::string& b) { PutI32(b, 0x1d1, 60000); }, NrbfStatus::Damaged,
       "at 0x1cc: an array of 60000 values needs 240000 bytes, but only"},
      {"negative array length", [](std::string& b) { PutI32(b, 0x1d1, -1); }, NrbfStatus::Damaged,
       "at 0x1cc: an array of negative length -1"},
      {"unknown class", [](std::string& b) { b[0x1e9] = 'X'; }, NrbfStatus::Damaged,
       "at 0x1e2: unknown class \"PXayerData\""},
      {"wrong member type name", [](std::string& b) { b[0x142] = 'X'; }, NrbfStatus::Damaged,
       "at 0x59: GameData.player is of type \"PXayerData\", expected \"PlayerData\""},
      {"wrong member name", [](std::string& b) { b[0x72] = 'm'; }, NrbfStatus::Damaged,
       "at 0x59: class GameData: member 0 is \"versiom\", expected \"version\""},
      {"dangling reference", [](std::string& b) { PutI32(b, 0x1ac, 99); }, NrbfStatus::Damaged,
       "at 0x1ab: GameData.player refers to id 99, which the file never defines"},
      {"reference to the wrong kind", [](std::string& b) { PutI32(b, 0x1ac, 3); }, NrbfStatus::Damaged,
       "at 0x1ab: GameData.player refers to id 3, an Int32 array, expected a PlayerData"},
      {"one array held by two fields", [](std::string& b) { PutI32(b, 0xb4d, 3); }, NrbfStatus::Damaged,
       "at 0xb4c: id 3 is held by two fields"},
      {"id defined twice", [](std::string& b) { PutI32(b, 0x6e0, 4); }, NrbfStatus::Damaged,
       "at 0x6df: id 4 is defined twice"},
      {"metadata that no earlier record has", [](std::string& b) { PutI32(b, 0xa98, -99); },
       NrbfStatus::Damaged, "at 0xa93: ClassWithId names metadata id -99, which no earlier class record has"},
      {"Boolean other than 0 or 1", [](std::string& b) { b[0x1a7] = 2; }, NrbfStatus::Damaged,
       "at 0x1a7: GameData.gameInit is 0x2, expected a Boolean (0 or 1)"},
      {"record nested in a member",
       [](std::string& b) { b = b.substr(0, 0x1ab) + std::string(100000, '\x05'); }, NrbfStatus::Damaged,
       "at 0x1ab: GameData.player: expected MemberReference or ObjectNull, got "
       "ClassWithMembersAndTypes (0x5)"},
      {"record nested in a wallet pair", [](std::string& b) { b[0xa85] = 0x04; }, NrbfStatus::Damaged,
       "at 0xa85: KeyValuePair.key: expected a string"},
      {"run of nulls past the array's end",
       [](std::string& b) { b.replace(0x370, 5, "\x0e\xff\xff\xff\x7f"); }, NrbfStatus::Damaged,
       "at 0x370: a run of 2147483647 nulls at element 0 does not fit the array of 1"},
      {"invalid UTF-8", [](std::string& b) { b[0x340] = '\xff'; }, NrbfStatus::Damaged,
       "at 0x33a: string id 9 is not valid UTF-8"},
      {"wallet key twice", [](std::string& b) { b.replace(0xaa2, 4, "cash"); }, NrbfStatus::Damaged,
       "the wallet holds the key \"cash\" twice"},
      {"negative HashSize", [](std::string& b) { PutI32(b, 0x6d6, -3); }, NrbfStatus::Damaged,
       "at 0x6d6: the wallet's HashSize is negative (-3)"},
      {"root never defined", [](std::string& b) { PutI32(b, 0x1, 500); }, NrbfStatus::Damaged,
       "at 0x0: the root object (id 500) is never defined"},
      {"root is a PlayerData", [](std::string& b) { PutI32(b, 0x1, 4); }, NrbfStatus::NoTree,
       "the root object is a PlayerData, not a GameData"},
      {"root is an array", [](std::string& b) { PutI32(b, 0x1, 3); }, NrbfStatus::NoTree,
       "the root object is an array, not a GameData"},
      {"root of a foreign class", [](std::string& b) { b[0x60] = 'X'; }, NrbfStatus::NoTree,
       "the root object is a \"GXmeData\", not a GameData"},
  };
  const std::string good = ReadBytes(FixturePath("small.bin"));
  // The offsets in the table hold for this exact file only, so a regenerated fixture of another
  // size stops the test here, before any edit could index wrongly.
  ASSERT_EQ(good.size(), 0xb68u);
  for (const Damage& c : cases) {
    // A fresh copy for each row, since an edit left over from the row before would add its own
    // damage or shift the offsets.
    std::string bytes = good;
    c.apply(bytes);
    NrbfReadResult r = NrbfReader::Read(bytes);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.error;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << c.name << ": got \"" << r.error << "\"";
    // A failed read hands out no partial tree, for NoTree as well as for Damaged.
    EXPECT_EQ(r.data, nullptr) << c.name;
  }
}

// The standard reader stops at the end record; bytes after it are a warning, not damage.
TEST(SaveReaderDamage, BytesAfterTheEndRecordAreIgnoredWithAWarning) {
  const std::string good = ReadBytes(FixturePath("small.bin"));
  // The untouched file gives no warning, so the one below can only come from the added bytes.
  const NrbfReadResult clean = NrbfReader::Read(good);
  ASSERT_TRUE(clean.ok());
  EXPECT_EQ(clean.warning, "");
  // The explicit length is needed because the text starts with a NUL, which would otherwise end it
  // at once and append nothing.
  const NrbfReadResult r = NrbfReader::Read(good + std::string("\0junk", 5));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.warning, "at 0xb68: 5 bytes follow the end record");
  std::string again;
  NrbfWriter::Write(*r.data, again);
  EXPECT_EQ(again, good) << "the tree is the one before the extra bytes";
}

TEST(SaveReaderDamage, EveryTruncationIsReportedAsDamage) {
  const std::string good = ReadBytes(FixturePath("default.bin"));
  // Stops one short of the full size, so even a file lacking just its last byte must be refused.
  for (std::size_t n = 0; n < good.size(); ++n) {
    NrbfReadResult r = NrbfReader::Read(std::string_view(good).substr(0, n));
    ASSERT_EQ(r.status, NrbfStatus::Damaged) << "truncated to " << n;
    ASSERT_FALSE(r.error.empty()) << "truncated to " << n;
  }
  EXPECT_EQ(NrbfReader::Read("").error, "at 0x0: the file is empty");
}

// Flipped bits either give an error or a tree that writes and reads back to itself.
TEST(SaveReaderDamage, FlippedBytesGiveAnErrorOrAStableTree) {
  const std::string good = ReadBytes(FixturePath("small.bin"));
  // The fixed seed makes each run flip the same bits, so a reported offset can be reproduced.
  std::mt19937 rng(20240611);
  int damaged = 0;
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (int k = 0; k < 3; ++k) {
      std::string bytes = good;
      // The mask is between 1 and 255, never 0, so the byte really changes.
      bytes[at] = static_cast<char>(bytes[at] ^ static_cast<char>(1 + rng() % 255));
      NrbfReadResult r = NrbfReader::Read(bytes);
      if (!r.ok()) {
        ++damaged;
        ASSERT_FALSE(r.error.empty());
        continue;
      }
      // Trees are compared rather than bytes: a flip may yield a different but valid value, and
      // that value has to survive a write and a read.
      NrbfReadResult again = NrbfReader::Read(NrbfWriter::Write(*r.data));
      ASSERT_TRUE(again.ok()) << "flip at 0x" << std::hex << at << ": " << again.error;
      ASSERT_TRUE(SameValues(*r.data, *again.data)) << "flip at 0x" << std::hex << at;
    }
  }
  // With three tries a byte, the 2920-byte file gets 8760 flips, and more than 2920 of them must
  // be refused. This keeps the test from passing with a reader that accepts nearly everything.
  EXPECT_GT(damaged, static_cast<int>(good.size()));  // most flips hit structure, not values
}

TEST(SaveReaderDamage, LimitsBoundWhatOneFileMayHold) {
  const std::string good = ReadBytes(FixturePath("default.bin"));
  // Each limits object lowers one field and keeps the defaults for the rest, so the same good file
  // fails on that limit alone.
  NrbfLimits few;
  few.maxObjects = 10;
  EXPECT_NE(NrbfReader::Read(good, few).error.find("more than 10 objects"), std::string::npos);
  NrbfLimits shortStrings;
  shortStrings.maxTreeStringBytes = 100;
  EXPECT_NE(NrbfReader::Read(good, shortStrings).error.find("the tree's strings exceed 100 bytes"),
            std::string::npos);
  NrbfLimits smallWallet;
  smallWallet.maxDictionaryEntries = 2;
  EXPECT_NE(
      NrbfReader::Read(good, smallWallet).error.find("the wallet has 3 entries, more than the 2 allowed"),
      std::string::npos);
}

}  // namespace
}  // namespace game
