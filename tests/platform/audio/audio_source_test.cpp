/*
 * Plays channels in a world whose sound goes to a NullBackend, so voices and their parameters can
 * be read without any output. A test sets fields on an AudioSource, runs frames, then looks at the
 * source, at its voice in the AudioSystem and sometimes at the backend. Changed settings reach a
 * voice when the next frame runs, and sixty frames make one second, the length of the test tone.
 * Two tests stand apart: one checks the distance formula directly, the other a source in a world
 * with no audio system.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/audio/spatial.h"
#include "platform/core/time.h"

#include "audio_test_world.h"

using namespace platform;
using namespace platform::audio;

namespace {

struct AudioSourceTest : AudioWorld<> {
  NullBackend* backend = nullptr;
  void SetUp() override {
    auto b = std::make_unique<NullBackend>();
    // The raw pointer is taken before the move gives the backend away, and it is valid only until
    // TearDown destroys the audio system.
    backend = b.get();
    Start(std::move(b));
  }
};

TEST_F(AudioSourceTest, PlaysOnActivationAndStopsWhenDeactivatedOrDestroyed) {
  SceneObject& o = scene.CreateObject("Jet");
  // The object is inactive before the component is added, so playing can't begin before the clip
  // is set.
  o.SetActive(false);
  auto* s = o.AddComponent<AudioSource>();
  s->clip = tone;
  s->loop = true;
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(audio->VoicesInUse(), 0);

  // No frame runs between this and the checks below: activation itself must start the clip and
  // claim a voice.
  o.SetActive(true);
  EXPECT_TRUE(s->IsPlaying()) << "playOnAwake";
  ASSERT_NE(audio->VoiceOf(*s), nullptr);
  EXPECT_EQ(audio->VoiceOf(*s)->clip, tone);
  Frames(30);
  // The tolerance is a little more than one frame of 1/60 s.
  EXPECT_NEAR(s->PlaybackTime(), 0.5, 0.02);

  o.SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(audio->VoicesInUse(), 0);
  o.SetActive(true);
  Frames(1);
  EXPECT_NEAR(s->PlaybackTime(), 1.0 / 60, 1e-3) << "plays again from the start";

  Destroy(o);
  Frames(1);
  EXPECT_EQ(audio->VoicesInUse(), 0);
  // The backend is asked as well, because the system's count could be 0 while the voice went on
  // sounding.
  EXPECT_FALSE(backend->Status(0).playing);
}

TEST_F(AudioSourceTest, AClipEndsAfterItsLengthOverThePitchUnlessItLoops) {
  AudioSource* once = Channel("Once");
  AudioSource* looped = Channel("Looped", /*loop=*/true);
  once->pitch = looped->pitch = 2;
  once->Play();
  looped->Play();
  Time::SetTimeScale(0);  // the game's pause menu does not slow sound down
  // At pitch 2 each frame plays 1/30 s of the tone: 29 frames reach 0.967 s, just short of its
  // end, and the two after them reach 1.033 s.
  Frames(29);
  EXPECT_TRUE(once->IsPlaying());
  Frames(2);
  EXPECT_FALSE(once->IsPlaying()) << "1 s at double speed lasts 0.5 s";
  EXPECT_EQ(once->PlaybackTime(), 0);
  EXPECT_TRUE(looped->IsPlaying());
  // 46 frames in all make 1.533 s of sound, which wraps to 0.533 s in the looped clip.
  Frames(15);
  EXPECT_NEAR(looped->PlaybackTime(), 0.5, 0.05) << "wrapped round";
  EXPECT_EQ(audio->VoicesInUse(), 1);
}

TEST_F(AudioSourceTest, PlayRestartsASoundingChannelInsteadOfLayering) {
  AudioSource* s = Channel("Click");
  s->Play();
  // A third of a second passes first, so the 0 expected below can only come from the restart.
  Frames(20);
  s->Play();
  EXPECT_EQ(s->PlaybackTime(), 0);
  EXPECT_EQ(audio->VoicesInUse(), 1);
  EXPECT_EQ(backend->Status(0).position, 0) << "the voice itself starts over";
}

// Six frames are 0.1 s. A channel's own Pause makes IsPlaying false, while a paused listener
// freezes the position and leaves IsPlaying true.
TEST_F(AudioSourceTest, PausesHoldTheClipWhereItIs) {
  AudioSource* a = Channel("A", true);
  AudioSource* b = Channel("B", true);
  a->Play();
  b->Play();
  Frames(6);
  a->Pause();
  EXPECT_FALSE(a->IsPlaying());
  Frames(6);
  EXPECT_NEAR(a->PlaybackTime(), 0.1, 0.01);
  EXPECT_NEAR(b->PlaybackTime(), 0.2, 0.01);
  // The listener is paused before another frame runs, so the resumed channel is still at 0.1 s.
  a->UnPause();
  AudioListener::SetPaused(true);
  Frames(6);
  EXPECT_TRUE(a->IsPlaying()) << "a paused listener holds channels without stopping them";
  EXPECT_NEAR(a->PlaybackTime(), 0.1, 0.01);
  EXPECT_NEAR(b->PlaybackTime(), 0.2, 0.01);
  AudioListener::SetPaused(false);
  Frames(6);
  EXPECT_NEAR(b->PlaybackTime(), 0.3, 0.01);
}

TEST_F(AudioSourceTest, SettingsReachTheVoiceEveryFrameWithinTheirRanges) {
  AudioSource* s = Channel("Engine", true);
  s->Play();
  // Both values lie outside the range: the voice must get a gain of 1 and the minimum pitch.
  s->volume = 3;
  s->pitch = -1;
  Frames(1);
  // The pointer is read again after the next frame, which works because a playing channel keeps
  // its voice.
  const AudioSystem::Voice* v = audio->VoiceOf(*s);
  EXPECT_EQ(v->params.gain, 1);
  EXPECT_EQ(v->params.pitch, kMinPitch);
  s->volume = 0.25f;
  s->pitch = 1.5f;
  s->loop = false;
  Frames(1);
  EXPECT_EQ(v->params.gain, 0.25f);
  EXPECT_EQ(v->params.pitch, 1.5f);
  EXPECT_FALSE(v->params.loop);
}

TEST_F(AudioSourceTest, OnlyAnEnabledListenerHears) {
  // The volume is static and belongs to no single listener, so 0.5 is back as soon as the spare
  // one takes over.
  AudioListener::SetVolume(0.5f);
  Frames(1);
  EXPECT_EQ(backend->ListenerGain(), 0.5f);
  listener->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(backend->ListenerGain(), 0) << "the sound switch off mutes everything";
  auto* spare = scene.CreateObject("Spare").AddComponent<AudioListener>();
  Frames(1);
  EXPECT_EQ(backend->ListenerGain(), 0.5f) << "another enabled listener takes over";
  Destroy(spare->Owner());
  Frames(2);
  EXPECT_EQ(backend->ListenerGain(), 0);
}

// A lower number means more important: 0 takes a voice from a channel at 128, while 200 can't.
TEST_F(AudioSourceTest, BusyVoicesGoToTheMoreImportantChannel) {
  std::vector<AudioSource*> crowd;
  // One looping channel per voice leaves none free, and none becomes free by itself.
  for (int i = 0; i < Backend::kVoices; ++i) {
    crowd.push_back(Channel("Crowd", true));
    crowd.back()->priority = 128;
    crowd.back()->Play();
  }
  AudioSource* minor = Channel("Minor");
  minor->priority = 200;
  minor->Play();
  EXPECT_FALSE(minor->IsPlaying()) << "no voice for a less important channel";
  AudioSource* music = Channel("Music");
  music->priority = 0;
  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(audio->VoicesInUse(), Backend::kVoices);
  // The channels are counted because the rule tested here doesn't say which of the equals has to
  // give way.
  int stopped = 0;
  for (AudioSource* c : crowd)
    stopped += c->IsPlaying() ? 0 : 1;
  EXPECT_EQ(stopped, 1) << "exactly one channel gave up its voice";
}

TEST_F(AudioSourceTest, ThreeDChannelsFadeWithDistanceAndTurnWithTheListener) {
  AudioSource* s = Channel("Beacon", true);
  s->spatialBlend = 1;
  s->GetTransform().localPosition = {10, 0, 0};
  s->Play();
  Frames(1);
  const AudioSystem::Voice* v = audio->VoiceOf(*s);
  EXPECT_NEAR(v->params.gain, 0.1f, 1e-5) << "1 m full volume, inverse distance after";
  EXPECT_NEAR(v->params.direction.x, 1, 1e-5) << "on the right";
  // Only the listener turns; the channel stays at x = 10, so the sign change comes from measuring
  // direction relative to the listener.
  listener->GetTransform().SetEulerAngles({0, 180, 0});
  Frames(1);
  EXPECT_NEAR(v->params.direction.x, -1, 1e-5) << "on the left once the listener turns round";
}

TEST(SpatialTest, BlendsFlatAndPositionedSound) {
  struct Case {
    glm::vec3 at;
    float blend;
    float attenuation;
    glm::vec3 direction;
  };
  // The default pose is at the origin facing +Z, so the positions below are also relative to the
  // listener.
  const ListenerPose listener;
  const Case cases[] = {
      {{0, 0, 50}, 0, 1, {0, 0, 1}},          // flat: full level, straight ahead
      {{0, 0, 0.5f}, 1, 1, {0, 0, 1}},        // inside the minimum distance
      {{0, 0, 4}, 1, 0.25f, {0, 0, 1}},       // 1/distance
      {{0, 0, 4}, 0.5f, 0.625f, {0, 0, 1}},   // half way between flat and positioned
      {{0, 0, 900}, 1, 0.002f, {0, 0, 1}},    // no further fall-off beyond 500 m
      {{0, 0, -5}, 0.5f, 0.6f, {0, 0, 1}},    // straight behind at half blend stays defined
      {{-3, 0, 0}, 1, 1.0f / 3, {-1, 0, 0}},  // on the left
      {{0, 0, 0}, 1, 1, {0, 0, 1}},           // at the listener
  };
  for (const Case& c : cases) {
    // The full-volume distance is 1 and the fall-off ends at 500. At 4 m the positioned level is
    // 1/4, and half blend gives 0.5 * 1 + 0.5 * 0.25 = 0.625. At 900 m the distance counts as 500,
    // giving 0.002. Straight behind at half blend, the flat and positioned directions cancel to a
    // zero vector, which can't be normalised, so straight ahead is expected.
    const Placement p = Place(listener, c.at, c.blend, 1, 500);
    EXPECT_NEAR(p.attenuation, c.attenuation, 1e-5) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(glm::length(p.direction - c.direction), 0, 1e-5) << c.at.x << "," << c.at.z;
  }
}

// No AudioSystem is created here, so playing and stopping must work on the source's own state
// alone.
TEST(AudioSourceWithoutSystemTest, KeepsItsStateSilently) {
  World world;
  Scene& scene = world.CreateScene("Test");
  auto* s = scene.CreateObject("A").AddComponent<AudioSource>();
  s->clip = AudioClip::Silent("x");
  s->Play();
  world.RunFrame(0.1f);
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
}

}  // namespace
