/*
 * Plays voices through OpenAL, either on the default device or on a loopback device that mixes on
 * request. Both ways of opening fill a State and hand it to Finish, which makes the context and
 * one source per voice. Start then uploads a clip on its first use and attaches its buffer to the
 * voice's source, while the other calls adjust or query that source. The State owns all OpenAL
 * objects, so an opening that fails midway cleans up by dropping it.
 */
#include "platform/audio/openal_backend.h"

#include <array>
#include <cassert>
#include <unordered_map>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace platform::audio {

struct OpenAlBackend::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  std::array<ALuint, kVoices> sources{};
  std::array<ClipHandle, kVoices> playing;  // keeps each voice's clip (and so its buffer key) alive
  // The parameters last sent to each source, which let Apply skip unchanged ones.
  std::array<VoiceParams, kVoices> applied;
  struct Buffer {
    ALuint id = 0;
    ClipHandle clip;  // pins the clip so its address cannot be reused by another one
  };
  // Keyed by clip address and kept until the backend is destroyed, so replaying a clip needs no
  // new upload.
  std::unordered_map<const AudioClip*, Buffer> buffers;

  // The order matters: sources go before buffers because OpenAL refuses to delete a buffer still
  // attached to a source, and both need the context current. The context must be released and
  // destroyed before its device is closed.
  ~State() {
    if (context) {
      alcMakeContextCurrent(context);
      for (ALuint s : sources)
        if (s) alSourceStop(s);
      alDeleteSources(kVoices, sources.data());
      for (auto& [clip, buffer] : buffers)
        alDeleteBuffers(1, &buffer.id);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

namespace {

// OpenAL is right-handed with -Z ahead; the engine has +Z ahead.
void Place(ALuint source, const VoiceParams& p) {
  alSourcef(source, AL_GAIN, p.gain);
  alSourcef(source, AL_PITCH, p.pitch);
  alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  // Sources are listener-relative, so a flat voice sits at the listener's own position. A
  // positional one straight ahead, (0, 0, 1), becomes (0, 0, -1).
  if (p.positional)
    alSource3f(source, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
  else
    alSource3f(source, AL_POSITION, 0, 0, 0);
}

}  // namespace

OpenAlBackend::OpenAlBackend(std::unique_ptr<State> state) : s_(std::move(state)) {}
// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(std::string* error) {
  auto state = std::make_unique<State>();
  state->device = alcOpenDevice(nullptr);
  if (!state->device) {
    *error = "no audio output device could be opened";
    return nullptr;
  }
  return Finish(std::move(state), nullptr, error);
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, std::string* error) {
  // The loopback functions belong to an extension, so they are looked up at run time and checked
  // before use.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    *error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
    return nullptr;
  }
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto state = std::make_unique<State>();
  state->renderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !state->renderSamples) {
    *error = "OpenAL loopback functions are missing";
    return nullptr;
  }
  state->device = openLoopback(nullptr);
  if (!state->device) {
    *error = "OpenAL loopback device could not be opened";
    return nullptr;
  }
  state->loopback = true;
  // Pairs of attribute and value, ended by a zero. They fix the mix to stereo 16-bit, the layout
  // Render's output span relies on.
  const int attributes[] = {
      ALC_FREQUENCY,  sampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
      ALC_SHORT_SOFT, 0};
  return Finish(std::move(state), attributes, error);
}

// Takes ownership of a State whose device is open. On failure the State is destroyed on return,
// which closes the device and any context made. Null attributes leave the context's settings to
// OpenAL.
std::unique_ptr<OpenAlBackend> OpenAlBackend::Finish(std::unique_ptr<State> state, const int* attributes,
                                                     std::string* error) {
  state->context = alcCreateContext(state->device, attributes);
  if (!state->context || !alcMakeContextCurrent(state->context)) {
    *error = "OpenAL context could not be created";
    return nullptr;
  }
  // Clears any earlier error, so the check below reports only on the calls in between.
  alGetError();
  alDistanceModel(AL_NONE);
  alGenSources(kVoices, state->sources.data());
  if (alGetError() != AL_NO_ERROR) {
    // No sources were made, so zeros tell the destructor there is nothing to stop.
    state->sources.fill(0);
    *error = "OpenAL could not make " + std::to_string(kVoices) + " voices";
    return nullptr;
  }
  for (ALuint s : state->sources) {
    // Positions are read relative to the listener, and with no rolloff the distance never changes
    // the level; gain alone carries attenuation.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    Place(s, VoiceParams{});
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(state)));
}

// Whatever the voice was playing is dropped first, even when the new clip is null. The voice then
// plays from `offset` seconds into the clip.
void OpenAlBackend::Start(int voice, const ClipHandle& clip, const VoiceParams& params, double offset) {
  const auto v = static_cast<std::size_t>(voice);
  const ALuint source = s_->sources[v];
  alSourceStop(source);
  // OpenAL rejects a buffer change on a playing or paused source, hence the stop before it.
  alSourcei(source, AL_BUFFER, 0);
  s_->playing[v].reset();
  if (!clip) return;
  // try_emplace adds an entry only for a clip not seen before, so the upload below runs once per
  // clip.
  auto [it, added] = s_->buffers.try_emplace(clip.get());
  if (added) {
    it->second.clip = clip;
    alGenBuffers(1, &it->second.id);
    // Samples are interleaved and counted across channels, while OpenAL wants bytes: 100 stereo
    // frames are 200 samples, or 400 bytes.
    const auto& samples = clip->Samples();
    alBufferData(it->second.id, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->SampleRate());
  }
  s_->playing[v] = clip;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(it->second.id));
  Place(source, params);
  s_->applied[v] = params;
  // Set after the buffer is attached and before playing, so the first sound heard is already at
  // the offset.
  alSourcef(source, AL_SEC_OFFSET, static_cast<float>(offset));
  alSourcePlay(source);
}

void OpenAlBackend::Apply(int voice, const VoiceParams& params) {
  const auto v = static_cast<std::size_t>(voice);
  if (s_->applied[v] == params) return;
  Place(s_->sources[v], params);
  s_->applied[v] = params;
}

void OpenAlBackend::SetPaused(int voice, bool paused) {
  const ALuint source = s_->sources[static_cast<std::size_t>(voice)];
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  // Acting only on the matching state matters: alSourcePlay on a stopped or playing source would
  // start it again from the beginning.
  if (paused && state == AL_PLAYING) alSourcePause(source);
  if (!paused && state == AL_PAUSED) alSourcePlay(source);
}

void OpenAlBackend::Stop(int voice) {
  const auto v = static_cast<std::size_t>(voice);
  alSourceStop(s_->sources[v]);
  // Detaches the buffer from the source; the buffer itself stays in the map for the next Start.
  alSourcei(s_->sources[v], AL_BUFFER, 0);
  s_->playing[v].reset();
}

VoiceStatus OpenAlBackend::Status(int voice) const {
  const ALuint source = s_->sources[static_cast<std::size_t>(voice)];
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  VoiceStatus status;
  // A paused voice still counts as playing, so a pause is not mistaken for the end of the clip.
  status.playing = state == AL_PLAYING || state == AL_PAUSED;
  if (status.playing) {
    ALfloat seconds = 0;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    status.position = seconds;
  }
  return status;
}

void OpenAlBackend::SetListenerGain(float gain) {
  alListenerf(AL_GAIN, gain);
}

void OpenAlBackend::Render(std::span<std::int16_t> out) {
  assert(s_->loopback && "Render is for loopback devices");
  if (!s_->loopback) return;
  // OpenAL counts frames, not values: a span of 960 values asks for 480 stereo frames.
  s_->renderSamples(s_->device, out.data(), static_cast<ALCsizei>(out.size() / 2));
}

}  // namespace platform::audio
