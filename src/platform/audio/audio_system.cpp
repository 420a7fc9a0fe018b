/*
 * Shares a fixed pool of backend voices among sources and keeps both sides in step. A source's
 * Play or seek reaches Start, which reuses its voice or asks Acquire for one, records the setup in
 * a Voice and hands it to the backend. Once per frame Update sends changed settings, advances the
 * backend, then copies positions and clip ends back into the sources. Voice and source point at
 * each other through Voice::source and voice_; Start makes that link and Free undoes it.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/null_backend.h"
#include "platform/audio/openal_backend.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace platform::audio {
namespace {

AudioSystem* gCurrent = nullptr;

}  // namespace

std::unique_ptr<Backend> AudioSystem::OpenBackend(Output output) {
  if (output == Output::Device) {
    std::string error;
    if (auto device = OpenAlBackend::OpenDevice(&error)) return device;
    log::Info("audio: " + error + "; running without sound");
  }
  return std::make_unique<NullBackend>();
}

AudioSystem::AudioSystem(World& world, std::unique_ptr<Backend> backend)
    : world_(world), backend_(std::move(backend)) {
  assert(!gCurrent && "only one audio system at a time");
  assert(backend_ && "an audio system needs a backend");
  gCurrent = this;
  // Pause and volume are static in AudioListener, so values set under an earlier system would
  // otherwise carry over.
  AudioListener::SetPaused(false);
  AudioListener::SetVolume(1);
  stage_ = world_.AddStage(FrameStage::Audio, [this] { Update(); });
}

AudioSystem::~AudioSystem() {
  for (int i = 0; i < Backend::kVoices; ++i)
    if (voices_[static_cast<std::size_t>(i)].source) Free(i);
  // The stage is removed only while this world is still the current one.
  if (World::HasCurrent() && &World::Current() == &world_) world_.RemoveStage(stage_);
  gCurrent = nullptr;
}

AudioSystem* AudioSystem::Current() {
  return gCurrent;
}

const AudioSystem::Voice* AudioSystem::VoiceOf(const AudioSource& source) const {
  return source.voice_ >= 0 ? &voices_[static_cast<std::size_t>(source.voice_)] : nullptr;
}

int AudioSystem::VoicesInUse() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.source; }));
}

// Returns a free voice if there is one, else takes the voice of the least important holder, else
// -1. A higher number is less important and must be strictly higher: a source at 128 facing
// holders at 128, 200 and 256 takes the one at 256, and facing only 128s it gets nothing. Among
// equal victims the lowest index loses.
int AudioSystem::Acquire(const AudioSource& source) {
  int victim = -1;
  int victimPriority = std::clamp(source.priority, 0, 256);
  for (int i = 0; i < Backend::kVoices; ++i) {
    const AudioSource* holder = voices_[static_cast<std::size_t>(i)].source.Get();
    if (!holder) return i;
    if (const int p = std::clamp(holder->priority, 0, 256); p > victimPriority) {
      victim = i;
      victimPriority = p;
    }
  }
  if (victim >= 0) {
    // The loser is fetched before Free, which empties the voice's reference to it.
    AudioSource* loser = voices_[static_cast<std::size_t>(victim)].source.Get();
    Free(victim);
    loser->state_ = AudioSource::State::Stopped;
    loser->position_ = 0;
  }
  return victim;
}

void AudioSystem::Free(int voice) {
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  // The source may already be gone; the backend voice is stopped either way.
  if (AudioSource* s = v.source.Get()) s->voice_ = -1;
  backend_->Stop(voice);
  v = Voice{};
}

void AudioSystem::Start(AudioSource& source, double offset) {
  int voice = source.voice_;
  if (voice < 0) voice = Acquire(source);
  if (voice < 0) {
    source.state_ = AudioSource::State::Stopped;
    source.position_ = 0;
    return;
  }
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  v.source = &source;
  v.clip = source.clip;
  v.params = ParamsFor(source);
  v.position = offset;
  // A seek on a paused channel also comes through here, so the pause has to survive the restart.
  v.paused = source.IsPaused() || AudioListener::Paused();
  source.voice_ = voice;
  backend_->Start(voice, v.clip, v.params, offset);
  // The backend begins every voice unpaused, so a pause has to follow Start.
  if (v.paused) backend_->SetPaused(voice, true);
}

void AudioSystem::Release(AudioSource& source) {
  if (source.voice_ >= 0) Free(source.voice_);
}

VoiceParams AudioSystem::ParamsFor(const AudioSource& source) const {
  VoiceParams p;
  p.gain = std::clamp(source.volume, 0.0f, 1.0f);
  p.pitch = std::clamp(source.pitch, kMinPitch, kMaxPitch);
  p.loop = source.loop;
  if (source.spatialBlend > 0) {
    const Placement at = Place(listener_, source.GetTransform().Position(), source.spatialBlend,
                               source.minDistance, source.maxDistance);
    // Attenuation multiplies the clamped volume: volume 0.5 at attenuation 0.5 gives gain 0.25.
    p.gain *= at.attenuation;
    p.positional = true;
    p.direction = at.direction;
  }
  return p;
}

void AudioSystem::Update() {
  const AudioListener* listener = AudioListener::Active();
  if (listener) {
    listener_.position = listener->GetTransform().Position();
    listener_.rotation = listener->GetTransform().Rotation();
  }
  // Without a listener the last pose is kept and the gain drops to 0, so voices are muted but
  // their time still runs.
  const float gain = listener ? AudioListener::Volume() : 0.0f;
  // listenerGain_ begins at -1, which no real gain equals, so the first stage always sends one.
  if (gain != listenerGain_) {
    backend_->SetListenerGain(gain);
    listenerGain_ = gain;
  }

  // Settings first, so a pause or a pitch change made this frame counts for this frame's time.
  const bool allPaused = AudioListener::Paused();
  for (int i = 0; i < Backend::kVoices; ++i) {
    Voice& v = voices_[static_cast<std::size_t>(i)];
    // Index 0 marks a free voice. A set index whose Get() is null means the source is gone, and
    // its voice must still be stopped.
    if (!v.source.Id().index) continue;
    AudioSource* source = v.source.Get();
    if (!source) {
      Free(i);
      continue;
    }
    const bool paused = source->IsPaused() || allPaused;
    if (paused != v.paused) {
      backend_->SetPaused(i, paused);
      v.paused = paused;
    }
    const VoiceParams params = ParamsFor(*source);
    if (params != v.params) {
      backend_->Apply(i, params);
      v.params = params;
    }
  }

  backend_->Advance(Time::UnscaledDeltaTime());
  for (int i = 0; i < Backend::kVoices; ++i) {
    Voice& v = voices_[static_cast<std::size_t>(i)];
    AudioSource* source = v.source.Get();
    if (!source) continue;
    const VoiceStatus status = backend_->Status(i);
    // A paused voice counts as playing, so only one that has reached its end is given up here.
    if (!status.playing) {
      source->state_ = AudioSource::State::Stopped;
      source->position_ = 0;
      Free(i);
      continue;
    }
    v.position = status.position;
    source->position_ = status.position;
  }
}

}  // namespace platform::audio
