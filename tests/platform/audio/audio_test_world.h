#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_backend.h"
#include "platform/core/world.h"

#include "sound_files.h"

// A world with an audio system, a listener at the origin looking along +Z, and a 1 s test tone.
template <class Base = ::testing::Test>
struct AudioWorld : Base {
  platform::World world;
  platform::Scene& scene = world.CreateScene("Test");
  std::unique_ptr<platform::audio::AudioSystem> audio;
  platform::audio::AudioListener* listener = nullptr;
  platform::audio::ClipHandle tone =
      std::make_shared<platform::audio::AudioClip>("tone", 44100, 1, test_audio::Sine(440, 1.0));

  void Start(std::unique_ptr<platform::audio::Backend> backend) {
    audio = std::make_unique<platform::audio::AudioSystem>(world, std::move(backend));
    listener = scene.CreateObject("Camera").AddComponent<platform::audio::AudioListener>();
  }
  void TearDown() override { audio.reset(); }

  // A channel on a new object, stopped, with the tone as its clip.
  platform::audio::AudioSource* Channel(const char* name, bool loop = false) {
    platform::SceneObject& o = scene.CreateObject(name);
    auto* s = o.AddComponent<platform::audio::AudioSource>();
    s->clip = tone;
    s->loop = loop;
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.RunFrame(1.0f / 60.0f);
  }
};
