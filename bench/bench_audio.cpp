// The audio stage with every voice busy: what a frame of the game pays for sound.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/app/alloc_counter.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_backend.h"
#include "platform/audio/openal_backend.h"
#include "platform/core/world.h"

using namespace platform;
using namespace platform::audio;

namespace {

// Builds a scene with one looping source per backend voice, then times only the audio update
// together with the property changes that feed it. Setup stays outside the timed loop, and both
// benchmarks share this body, so their results differ by backend alone.
void AudioStage(benchmark::State& state, bool openal) {
  World world;
  Scene& scene = world.CreateScene("Bench");
  std::unique_ptr<Backend> backend;
  if (openal) {
    std::string error;
    backend = OpenAlBackend::OpenLoopback(44100, &error);
    if (!backend) {
      // Without a loopback device the benchmark is reported as skipped with the reason, and the
      // return keeps the timed loop from being entered.
      state.SkipWithError(error.c_str());
      return;
    }
  } else {
    backend = std::make_unique<NullBackend>();
  }
  AudioSystem audio(world, std::move(backend));
  scene.CreateObject("Camera").AddComponent<AudioListener>();
  // 44100 mono samples at 44100 Hz make one second of sound, so the sources must loop to stay
  // busy.
  auto clip = std::make_shared<AudioClip>("tone", 44100, 1, std::vector<std::int16_t>(44100, 100));
  std::vector<AudioSource*> channels;
  for (int i = 0; i < Backend::kVoices; ++i) {
    auto* s = scene.CreateObject("Channel").AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    // Odd channels are fully spatial and even ones flat, so both paths carry load.
    s->spatialBlend = i % 2 ? 1.0f : 0.0f;
    s->GetTransform().localPosition = {float(i), 2, 10};
    s->Play();
    channels.push_back(s);
  }
  // One whole frame runs before the allocation count is read, keeping its allocations out of the
  // result.
  world.RunFrame(1.0f / 60);
  const std::uint64_t allocationsBefore = app::AllocationCount();
  int frame = 0;
  for (auto _ : state) {
    // What flight effects do every frame: ease pitch and volume, move with the aircraft.
    for (AudioSource* s : channels) {
      // Pitch climbs from 1.0 to 1.495 over 100 frames, then drops back; at frame 50 it is 1.25.
      s->pitch = 1.0f + 0.005f * float(frame % 100);
      s->volume = 0.5f + 0.005f * float(frame % 100);
      s->GetTransform().localPosition.z += 0.1f;
    }
    audio.Update();
    ++frame;
  }
  if (app::AllocationCounting())
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(app::AllocationCount() - allocationsBefore) / double(frame));
}

void BM_AudioStageNull(benchmark::State& state) {
  AudioStage(state, false);
}
void BM_AudioStageOpenAl(benchmark::State& state) {
  AudioStage(state, true);
}
BENCHMARK(BM_AudioStageNull);
BENCHMARK(BM_AudioStageOpenAl);

}  // namespace
