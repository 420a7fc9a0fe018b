/*
 * Counts heap allocations over 300 frames of busy audio and demands none, once with the null
 * backend and once with OpenAL on a loopback device. SetUp picks the backend from the bool
 * parameter; the test then starts 24 channels, lets them settle and reads the counter before and
 * after the loop.
 */
#include <gtest/gtest.h>

#include "platform/app/alloc_counter.h"
#include "platform/audio/openal_backend.h"

#include "audio_test_world.h"

using namespace platform;
using namespace platform::audio;

namespace {

// The audio stage runs every frame: once channels are playing it must not touch the heap, whatever
// the game does to them (easing pitch and volume, moving, restarting, pausing).
struct AudioStageAllocTest : AudioWorld<::testing::TestWithParam<bool>> {
  void SetUp() override {
    if (!app::AllocationCounting()) GTEST_SKIP() << "sanitizer builds keep the sanitizer's operator new";
    if (GetParam()) {
      std::string error;
      auto device = OpenAlBackend::OpenLoopback(44100, &error);
      ASSERT_TRUE(device) << error;
      Start(std::move(device));
    } else {
      Start(std::make_unique<NullBackend>());
    }
  }
};

TEST_P(AudioStageAllocTest, SteadyFramesAllocateNothing) {
  std::vector<AudioSource*> channels;
  for (int i = 0; i < 24; ++i) {
    // The two remainders mix looping with one-shot channels and positioned with flat ones.
    AudioSource* s = Channel("Channel", i % 2 == 0);
    s->spatialBlend = i % 3 == 0 ? 1.0f : 0.0f;
    s->GetTransform().localPosition = {float(i), 0, 5};
    s->Play();
    channels.push_back(s);
  }
  // Buffers that grow on first use must do so here, before counting starts.
  Frames(3);
  const std::uint64_t before = app::AllocationCount();
  for (int frame = 0; frame < 300; ++frame) {
    for (AudioSource* s : channels) {
      s->pitch = 1.0f + 0.001f * float(frame % 100);
      s->volume = 0.5f + 0.001f * float(frame % 100);
      s->GetTransform().localPosition.x += 0.1f;
    }
    // Channel 1 has an odd index and so doesn't loop; playing it again covers restarts. Channel 2
    // is paused for 25 frames out of every 50.
    if (frame % 10 == 0) channels[1]->Play();
    if (frame % 50 == 0) channels[2]->Pause();
    if (frame % 50 == 25) channels[2]->UnPause();
    listener->GetTransform().SetEulerAngles({0, float(frame), 0});
    // The audio stage is called directly, so allocations elsewhere in a world frame don't count.
    audio->Update();
  }
  EXPECT_EQ(app::AllocationCount() - before, 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioStageAllocTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "OpenAl" : "Null"; });

}  // namespace
