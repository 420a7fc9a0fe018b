/*
 * Checks the WAV decoder against files assembled byte by byte with the sound_files helpers. One
 * test decodes accepted layouts and compares the samples exactly. The other walks a table of
 * broken files and expects a failed result, a matching reason and no samples. Good, With and
 * Chunks produce those files: With patches bytes of a valid file, while Chunks keeps the sizes
 * correct and varies which chunks appear and in what order.
 */
#include "platform/audio/wav_reader.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sound_files.h"

using namespace platform::audio;
using namespace test_audio;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

DecodedSound Decode(const Bytes& b) {
  return DecodeWav(b);
}

TEST(WavReaderTest, ReadsEverySupportedLayout) {
  // 16-bit stereo keeps the interleaving.
  DecodedSound stereo = Decode(Wav({.channels = 2}, Pcm16({100, -100, 32767, -32768})));
  ASSERT_TRUE(stereo.Ok()) << stereo.error;
  EXPECT_EQ(stereo.channels, 2);
  EXPECT_EQ(stereo.sampleRate, 44100);
  EXPECT_THAT(stereo.samples, ElementsAre(100, -100, 32767, -32768));

  // 8-bit is unsigned around 128; an odd data size without its final pad byte is accepted.
  Bytes eight = Wav({.sampleRate = 22050, .bits = 8}, {0x80, 0xFF, 0x00});
  eight.pop_back();  // the pad byte after the odd data chunk, at the very end
  Bytes fixed = eight;
  // Riff counted the pad byte, so its size field still says 40 while 39 bytes now follow it.
  // Patching the lowest byte is enough because the file is only 47 bytes long.
  fixed[4] = static_cast<std::uint8_t>(fixed.size() - 8);
  DecodedSound mono8 = Decode(fixed);
  ASSERT_TRUE(mono8.Ok()) << mono8.error;
  EXPECT_EQ(mono8.sampleRate, 22050);
  // Each byte maps to (value - 128) * 256, so 0xFF becomes 127 * 256 = 32512 and 0x00 becomes
  // -32768.
  EXPECT_THAT(mono8.samples, ElementsAre(0, 127 * 256, -128 * 256));

  // Extensible format with the PCM sub-format, and an odd-sized chunk we skip before the data.
  Bytes ext = FormatChunkBody({.format = 0xFFFE});
  // The extension size excludes this field itself: 2 + 4 + 2 + 14 = 22 bytes follow, making the
  // whole body 40.
  Put16(ext, 22);
  Put16(ext, 16);
  Put32(ext, 4);
  Put16(ext, 1);
  for (std::uint8_t b : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
    ext.push_back(b);
  Bytes chunks;
  PutChunk(chunks, "fmt ", ext);
  // Three bytes plus a pad: a reader that advanced by the size alone would look for the next tag
  // one byte early.
  PutChunk(chunks, "LIST", {'a', 'b', 'c'});
  PutChunk(chunks, "data", Pcm16({7, 8}));
  DecodedSound extensible = Decode(Riff(chunks));
  ASSERT_TRUE(extensible.Ok()) << extensible.error;
  EXPECT_THAT(extensible.samples, ElementsAre(7, 8));
}

// One table row: a label for failure messages, a builder run when its turn comes, and a fragment
// the decoder's error must contain.
struct Damage {
  const char* what;
  std::function<Bytes()> make;
  const char* error;
};

// The result is 52 bytes: 44 of headers and 8 of samples. The edits below rely on this layout,
// with the RIFF tag at 0, WAVE at 8 and the data size at 40 to 43.
Bytes Good() {
  return Wav({}, Pcm16({1, 2, 3, 4}));
}
Bytes With(std::function<void(Bytes&)> edit) {
  Bytes b = Good();
  edit(b);
  return b;
}
Bytes Chunks(std::initializer_list<std::pair<const char*, Bytes>> list) {
  Bytes c;
  for (const auto& [tag, body] : list)
    PutChunk(c, tag, body);
  return Riff(c);
}

TEST(WavReaderTest, DamagedFilesGiveOneClearReason) {
  const Bytes fmt = FormatChunkBody({});
  const Bytes data = Pcm16({1, 2});
  // The size edits claim 64 bytes where 8 exist, then 0xFFFFFFFF, which would wrap around if a
  // 32-bit offset were added to it.
  const std::vector<Damage> cases = {
      {"empty file", [] { return Bytes{}; }, "too short"},
      {"not RIFF", [] { return With([](Bytes& b) { b[0] = 'X'; }); }, "not a RIFF file"},
      {"not WAVE", [] { return With([](Bytes& b) { b[8] = 'A'; }); }, "not WAVE"},
      {"truncated file",
       [] {
         Bytes b = Good();
         b.resize(b.size() - 3);
         return b;
       },
       "truncated"},
      {"chunk past the end", [] { return With([](Bytes& b) { b[40] = 0x40; }); }, "runs past the end"},
      {"huge chunk size", [] { return With([](Bytes& b) { b[40] = b[41] = b[42] = b[43] = 0xFF; }); },
       "runs past the end"},
      {"float samples",
       [] {
         // Two 16-bit zeros fill exactly one 32-bit frame, so the format code is the only fault.
         return Wav({.format = 3, .bits = 32}, Pcm16({0, 0}));
       },
       "not uncompressed PCM"},
      {"three channels",
       [] {
         return Wav({.channels = 3}, Pcm16({0, 0, 0}));
       },
       "3 channels"},
      {"24-bit samples",
       [] {
         return Wav({.bits = 24}, Pcm16({0, 0, 0}));
       },
       "24-bit"},
      {"zero sample rate", [] { return Wav({.sampleRate = 0}, Pcm16({0})); }, "sample rate 0"},
      {"block align mismatch",
       [] {
         // The derived byte rate follows the overridden align, 44100 * 2, yet the reason expected
         // is the align.
         return Wav({.channels = 2, .blockAlign = 2}, Pcm16({0, 0}));
       },
       "block align"},
      {"byte rate mismatch", [] { return Wav({.byteRate = 1}, Pcm16({0})); }, "byte rate"},
      {"partial frame",
       [] {
         // Six bytes at 4 per stereo frame make one and a half frames.
         return Wav({.channels = 2}, Pcm16({1, 2, 3}));
       },
       "whole number of frames"},
      {"no samples", [] { return Wav({}, {}); }, "no samples"},
      {"short fmt",
       [&] {
         // Fourteen bytes stop just before the bits field.
         return Chunks({{"fmt ", Bytes(fmt.begin(), fmt.begin() + 14)}, {"data", data}});
       },
       "fmt chunk is 14"},
      {"no fmt",
       [&] {
         return Chunks({{"data", data}});
       },
       "data chunk before the fmt chunk"},
      {"no data",
       [&] {
         return Chunks({{"fmt ", fmt}});
       },
       "no data chunk"},
      {"two fmt",
       [&] {
         return Chunks({{"fmt ", fmt}, {"fmt ", fmt}, {"data", data}});
       },
       "more than one fmt"},
      {"two data",
       [&] {
         return Chunks({{"fmt ", fmt}, {"data", data}, {"data", data}});
       },
       "more than one data"},
  };
  for (const Damage& c : cases) {
    const DecodedSound d = Decode(c.make());
    EXPECT_FALSE(d.Ok()) << c.what;
    EXPECT_THAT(d.error, HasSubstr(c.error)) << c.what;
    EXPECT_TRUE(d.samples.empty()) << c.what;
  }
}

}  // namespace
