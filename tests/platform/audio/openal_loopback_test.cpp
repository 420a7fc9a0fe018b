/*
 * Has OpenAL mix into memory and measures the samples, so pitch, silence, direction and the end of
 * a clip are checked as they would be heard. Tests set up a channel and call Listen, which runs
 * one frame to pass the settings on, discards samples while the gains settle, then measures the
 * next quarter second. The last test is separate: it asks for a real device when no driver can be
 * had.
 */
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/audio/openal_backend.h"
#include "platform/core/log.h"

#include "audio_test_world.h"

using namespace platform;
using namespace platform::audio;

namespace {

// Equal to the tone's own rate, so at pitch 1 the mixer has no resampling to do.
constexpr int kRate = 44100;

// The real OpenAL mixer on a loopback device: the samples it renders are checked directly.
struct OpenAlLoopbackTest : AudioWorld<> {
  OpenAlBackend* device = nullptr;

  void SetUp() override {
    std::string error;
    auto backend = OpenAlBackend::OpenLoopback(kRate, &error);
    ASSERT_TRUE(backend) << error;
    // Kept for Render calls; the move on the next line gives the backend away.
    device = backend.get();
    Start(std::move(backend));
  }

  struct Heard {
    double rmsLeft = 0, rmsRight = 0;
    int peak = 0;
    double hz = 0;  // of the left channel
  };
  // Runs a frame (the audio stage), lets OpenAL settle its gain ramps, then listens for 0.25 s.
  Heard Listen() {
    Frames(1);
    // Samples are interleaved left and right, so this holds 8192 frames, about 0.19 s.
    std::vector<std::int16_t> settle(2 * 8192);
    device->Render(settle);
    std::vector<std::int16_t> out(2 * kRate / 4);
    device->Render(out);
    Heard h;
    for (std::size_t i = 0; i < out.size(); i += 2) {
      // One factor is widened to double, so the sum of thousands of squares can't overflow an int.
      h.rmsLeft += double(out[i]) * out[i];
      h.rmsRight += double(out[i + 1]) * out[i + 1];
      h.peak = std::max({h.peak, std::abs(int(out[i])), std::abs(int(out[i + 1]))});
    }
    h.rmsLeft = std::sqrt(h.rmsLeft / (out.size() / 2));
    h.rmsRight = std::sqrt(h.rmsRight / (out.size() / 2));
    h.hz = test_audio::ZeroCrossingHz(out, 2, kRate);
    return h;
  }
};

TEST_F(OpenAlLoopbackTest, PitchScalesTheHeardFrequency) {
  AudioSource* s = Channel("Tone", /*loop=*/true);
  s->Play();
  // One channel goes on sounding while its pitch changes; the expected tones are 440, 660 and 220
  // Hz, each within 1 percent.
  for (float pitch : {1.0f, 1.5f, 0.5f}) {
    s->pitch = pitch;
    const Heard h = Listen();
    EXPECT_NEAR(h.hz, 440.0 * pitch, 440.0 * pitch * 0.01) << "pitch " << pitch;
    EXPECT_GT(h.rmsLeft, 2000) << "pitch " << pitch;
  }
}

TEST_F(OpenAlLoopbackTest, ADisabledListenerOrAPauseIsSilence) {
  AudioSource* s = Channel("Tone", true);
  s->Play();
  EXPECT_GT(Listen().rmsLeft, 2000);
  listener->SetEnabled(false);
  EXPECT_LE(Listen().peak, 1) << "only dither is left";
  listener->SetEnabled(true);
  EXPECT_GT(Listen().rmsLeft, 2000);
  AudioListener::SetPaused(true);
  EXPECT_LE(Listen().peak, 1);
  AudioListener::SetPaused(false);
  EXPECT_GT(Listen().rmsLeft, 2000) << "goes on after the pause";
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(OpenAlLoopbackTest, APositionedChannelIsHeardFromItsSide) {
  AudioSource* s = Channel("Beacon", true);
  s->spatialBlend = 1;
  // At 3 m the channel is inside its minimum distance and plays at full level, so the two sides
  // differ by direction alone.
  s->minDistance = 5;
  s->GetTransform().localPosition = {3, 0, 0};
  s->Play();
  Heard h = Listen();
  EXPECT_GT(h.rmsRight, 2 * h.rmsLeft) << "right of the listener";
  listener->GetTransform().SetEulerAngles({0, 180, 0});
  h = Listen();
  EXPECT_GT(h.rmsLeft, 2 * h.rmsRight) << "turned round, it is on the left";
}

TEST_F(OpenAlLoopbackTest, AShortClipEndsAndFreesItsVoice) {
  AudioSource* s = Channel("Blip");
  // 0.05 s is 2205 frames, far fewer than one Listen renders, so the clip has surely ended after
  // the first call.
  s->clip = std::make_shared<AudioClip>("blip", kRate, 1, test_audio::Sine(440, 0.05));
  s->Play();
  Listen();
  // The voice ran out while rendering, after the frame inside Listen, so another frame is needed
  // for the audio system to notice and free it.
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(audio->VoicesInUse(), 0);
  EXPECT_LE(Listen().peak, 1);
}

TEST(AudioDeviceTest, NoOutputDeviceMeansOneLineAndTheNullBackend) {
  // Asks OpenAL for a driver that does not exist; ctest runs each case in a fresh process, so this
  // holds whatever sound hardware the machine has.
  ::setenv("ALSOFT_DRIVERS", "none", 1);
  log::Capture capture;
  std::unique_ptr<Backend> backend = AudioSystem::OpenBackend(AudioSystem::Output::Device);
  ASSERT_TRUE(backend);
  if (std::string_view(backend->Name()) == "openal")
    GTEST_SKIP() << "OpenAL was set up earlier in this process";
  EXPECT_STREQ(backend->Name(), "null");
  ASSERT_EQ(capture.Lines().size(), 1u);
  // Info and not Error, because logged errors make a Runner's run fail and a machine without sound
  // should still be able to pass.
  EXPECT_EQ(capture.Lines()[0].level, log::Level::Info);
  EXPECT_NE(capture.Lines()[0].text.find("running without sound"), std::string::npos);
}

}  // namespace
