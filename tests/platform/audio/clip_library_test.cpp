/*
 * Checks how a sound name becomes a clip: folders are searched in order, a clip is decoded once
 * and then shared, and silence stands in for what can't be loaded. Each test writes its own WAV or
 * Ogg files and calls LoadClip; tones of different lengths tell which file was used. The folder
 * settings are shared by the whole process, so SetUp points them at the test's folders and
 * TearDown sets them again for whatever runs next.
 */
#include "platform/audio/clip_library.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/data/scene_loader.h"

#include "sound_files.h"

using namespace platform;
using namespace platform::audio;
using namespace test_audio;
using ::testing::HasSubstr;

namespace {

struct ClipLibraryTest : ::testing::Test {
  // The process id and test name keep tests that run at the same time out of each other's files.
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("skylark-clips-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Members are initialised in the order they are declared, so root has to stay above the two
  // paths built from it.
  std::filesystem::path first = root / "first";
  std::filesystem::path second = root / "second";

  void SetUp() override {
    // Files from an earlier run that ended before its TearDown would otherwise mix with the new
    // ones.
    std::filesystem::remove_all(root);
    SetClipDirectories({first, second});
  }
  void TearDown() override {
    SetClipDirectories({});
    SetContentDirectory(SKYLARK_SOURCE_DIR "/content");
    std::filesystem::remove_all(root);
  }
  static Bytes Tone(double seconds) { return Wav({}, Pcm16(Sine(440, seconds))); }
};

TEST_F(ClipLibraryTest, SearchesTheFoldersInOrderAndCachesEachClip) {
  // The first folder wins over the second, and in a folder .wav wins over .ogg (this one is broken).
  WriteFile(second / "chime.wav", Tone(0.5));
  // These four bytes are just the signature of an Ogg page, so decoding the file would fail. The
  // error count of 0 at the end shows it was passed over.
  WriteFile(first / "chime.ogg", {'O', 'g', 'g', 'S'});
  WriteFile(first / "chime.wav", Tone(0.1));
  log::Capture capture;
  ClipHandle clip = LoadClip("chime");
  ASSERT_TRUE(clip);
  EXPECT_FALSE(clip->IsFallback());
  EXPECT_NEAR(clip->Duration(), 0.1, 1e-3);
  // Handles are compared, so this demands the same clip object and not merely equal samples.
  EXPECT_EQ(LoadClip("chime"), clip) << "decoded once, then shared";
  EXPECT_NEAR(LoadClip("chime.wav")->Duration(), 0.1, 1e-3) << "a name may carry its extension";
  EXPECT_EQ(capture.Count(log::Level::Error), 0);
}

TEST_F(ClipLibraryTest, MissingBrokenOrUnsafeClipsLogOnceAndPlaySilence) {
  Bytes truncated = Tone(0.2);
  // Half the bytes go, but the header still announces the whole tone.
  truncated.resize(truncated.size() / 2);
  WriteFile(first / "cut.wav", truncated);
  WriteFile(first / "noise.ogg", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8});
  // This is a good file just outside the first folder, where ../secret would lead. Getting silence
  // for that name therefore means the name was refused, not that the file was absent.
  WriteFile(root / "secret.wav", Tone(0.1));

  struct Case {
    const char* name;
    std::vector<std::string> errorParts;
  };
  const std::vector<Case> cases = {
      {"missing", {"\"missing\" not found", first.string(), second.string()}},
      {"cut", {(first / "cut.wav").string(), "truncated"}},
      {"noise", {(first / "noise.ogg").string(), "Ogg Vorbis"}},
      {"../secret", {"bad sound clip name"}},
      {"", {"bad sound clip name"}},
  };
  for (const Case& c : cases) {
    // A new capture for each name keeps its lines apart from those of the names before.
    log::Capture capture;
    ClipHandle clip = LoadClip(c.name);
    ASSERT_TRUE(clip) << c.name;
    EXPECT_TRUE(clip->IsFallback()) << c.name;
    EXPECT_GT(clip->Frames(), 0u) << "a playable clip of silence: " << c.name;
    for (int16_t s : clip->Samples())
      ASSERT_EQ(s, 0);
    ASSERT_EQ(capture.Lines().size(), 1u) << c.name;
    for (const std::string& part : c.errorParts)
      EXPECT_THAT(capture.Lines()[0].text, HasSubstr(part)) << c.name;
    // The second request for a bad name must be answered without logging again, or a sound played
    // often would flood the log.
    LoadClip(c.name);
    EXPECT_EQ(capture.Lines().size(), 1u) << "logged once per name: " << c.name;
  }
}

TEST_F(ClipLibraryTest, DecodesOggVorbis) {
  std::vector<float> stereo;
  for (int i = 0; i < 22050; ++i) {
    // The right channel is the left one inverted, so mixing the two together by mistake would
    // cancel to silence. 22050 frames at 44100 Hz last 0.5 s.
    const float v = 0.5f * std::sin(2.0f * 3.14159265f * 330.0f * static_cast<float>(i) / 44100.0f);
    stereo.push_back(v);
    stereo.push_back(-v);
  }
  const Bytes ogg = EncodeOgg(stereo, 2, 44100);
  ASSERT_FALSE(ogg.empty());
  WriteFile(first / "tone.ogg", ogg);
  ClipHandle clip = LoadClip("tone");
  ASSERT_FALSE(clip->IsFallback());
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 44100);
  EXPECT_NEAR(clip->Duration(), 0.5, 0.01);
  // Vorbis is lossy, so the frequency is compared and not the samples.
  EXPECT_NEAR(ZeroCrossingHz(clip->Samples(), 2, 44100), 330.0, 3.0);
}

TEST_F(ClipLibraryTest, ContentSoundsComeBeforeTheGeneratedOnes) {
  SetClipDirectories({});
  // The content folder doesn't exist yet, so the first load can find only the generated sound.
  SetContentDirectory(root / "content");
  {
    log::Capture capture;
    ClipHandle generated = LoadClip("button");
    EXPECT_FALSE(generated->IsFallback()) << "the build synthesises the button click";
    EXPECT_EQ(capture.Count(log::Level::Error), 0);
  }
  WriteFile(root / "content/sounds/button.wav", Tone(3.0));
  // Without this the name would still give the generated clip cached above, and the new 3 s file
  // would go unnoticed.
  ClearClipCache();
  EXPECT_NEAR(LoadClip("button")->Duration(), 3.0, 1e-3);
}

}  // namespace
