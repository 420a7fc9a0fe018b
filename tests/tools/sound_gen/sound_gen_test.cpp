/*
 * Tests the sound generator in two ways: by rendering signals in memory and by decoding the WAV
 * files written by the build. The in-memory tests check that engine loops join up and that seeded
 * recipes repeat exactly. The file test checks format and loudness for each listed sound, and the
 * length and both ends of the looping music.
 */
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/audio/wav_reader.h"
#include "platform/io/file_io.h"

#include "effects.h"
#include "engines.h"

using namespace sound_gen;

namespace {

TEST(SoundGenTest, EngineDronesRepeatExactlyOverTheirLoop) {
  const std::size_t loop = FramesFor(kEngineLoopSeconds);
  struct Drone {
    const char* name;
    Signal (*make)(std::size_t);
  };
  for (const Drone& d :
       {Drone{"propeller", PropellerEngine}, Drone{"jet", JetEngine}, Drone{"heavy", HeavyEngine},
        Drone{"airliner", AirlinerEngine}, Drone{"rocket", RocketEngine}}) {
    // Rendered for two loops, the second must be the first again: then the loop point is seamless.
    const Signal twice = d.make(2 * loop);
    const Signal once = d.make(loop);
    float worst = 0;
    for (std::size_t i = 0; i < loop; ++i)
      worst = std::max(worst, std::fabs(twice.samples[i + loop] - twice.samples[i]));
    // With full scale at 1.0, a 16-bit step is 1/32768, so the limit is half a step.
    EXPECT_LT(worst, 1.0f / 65536) << d.name << ": less than a 16-bit step";
    // Here equality is exact: asking for a longer signal must not change its beginning.
    EXPECT_EQ(std::vector<float>(twice.samples.begin(), twice.samples.begin() + loop), once.samples)
        << d.name;
  }
}

TEST(SoundGenTest, TheSameRecipeGivesTheSameSamples) {
  // Each call creates its own generator with a fixed seed, so no random state carries over from
  // one call to the next.
  EXPECT_EQ(Crash().samples, Crash().samples) << "seeded noise";
  EXPECT_EQ(StarChime().samples, StarChime().samples);
}

// The files the build wrote, read back the way the game reads them.
TEST(SoundGenTest, EveryGeneratedSoundIsAFullScaleCdQualityClip) {
  const std::filesystem::path dir = std::filesystem::path(SKYLARK_GENERATED_DIR) / "sounds";
  for (const char* name :
       {"MM", "button", "back", "play", "checkpoint", "star", "complete", "fail", "readytotakeoff", "crash",
        "notenough", "countdown", "stallwarning", "engine_propeller", "engine_jet", "engine_heavy",
        "engine_airliner", "engine_rocket"}) {
    std::string error;
    const auto bytes = platform::files::ReadWhole(dir / (std::string(name) + ".wav"), 64u << 20, &error);
    ASSERT_TRUE(bytes) << error;
    const auto d =
        platform::audio::DecodeWav({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    ASSERT_TRUE(d.Ok()) << name << ": " << d.error;
    EXPECT_EQ(d.sampleRate, 44100) << name;
    int peak = 0;
    for (std::int16_t s : d.samples)
      peak = std::max(peak, std::abs(int(s)));
    // The peak must lie between 10923 and 32766, as 32767 / 3 is 10922 in whole numbers.
    EXPECT_GT(peak, 32767 / 3) << name << " is too quiet";
    EXPECT_LT(peak, 32767) << name << " clips";

    if (std::string_view(name) == "MM") {
      EXPECT_EQ(d.channels, 2);
      // Stereo samples are interleaved, so the count is halved to get frames.
      const double seconds = double(d.samples.size()) / 2 / 44100;
      EXPECT_GE(seconds, 30);
      EXPECT_LE(seconds, 60);
      // A loop must not fade out or start from silence: both ends are as loud as the rest.
      auto rms = [&](std::size_t from, std::size_t count) {
        double sum = 0;
        for (std::size_t i = from; i < from + count; ++i)
          sum += double(d.samples[i]) * d.samples[i];
        return std::sqrt(sum / double(count));
      };
      // A quarter of a second is 11025 frames, or 22050 interleaved samples.
      const std::size_t quarter = 2 * 44100 / 4;
      const double whole = rms(0, d.samples.size());
      EXPECT_GT(rms(0, quarter), whole / 4);
      EXPECT_GT(rms(d.samples.size() - quarter, quarter), whole / 4);
    }
  }
}

}  // namespace
