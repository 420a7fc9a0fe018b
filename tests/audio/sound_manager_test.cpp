/*
 * Runs SoundManager in a real world and audio system over a null backend and inspects the audio
 * source behind each row of its table. Time moves only when a test runs frames. Row 0 gets its
 * channel at creation and each later row half a second after the one before, so row n is ready at
 * n × 0.5 s, and many tests wait for exactly that moment.
 */
#include "audio/sound_manager.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/null_backend.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/scene_loader.h"

#include "audio/register_audio_types.h"

using namespace platform;
using namespace platform::audio;
using game::Sound;
using game::SoundManager;

namespace {

struct SoundManagerTest : ::testing::Test {
  World world;
  Scene& scene = world.CreateScene("MainMenue");
  // Built on `world`, so it is declared after it and is destroyed first; TearDown() drops it while
  // the world is still alive.
  std::unique_ptr<AudioSystem> audio = std::make_unique<AudioSystem>(world, std::make_unique<NullBackend>());
  // 44100 mono samples at 44100 Hz last one second, longer than the 0.4 s for which a test follows
  // its playback.
  ClipHandle beep = std::make_shared<AudioClip>("beep", 44100, 1, std::vector<std::int16_t>(44100, 1000));

  void SetUp() override {
    game::RegisterAudioTypes();
    SetContentDirectory(SKYLARK_SOURCE_DIR "/content");
  }
  void TearDown() override { audio.reset(); }

  Sound Row(const char* name, bool loop = false) {
    Sound s;
    s.name = name;
    s.clip = beep;
    s.voleume = 1;
    s.pitch = 1;
    s.loop = loop;
    return s;
  }
  // Adds the component while its object is inactive, so that the rows are in place before
  // activation runs the manager's creation step. On an active object that step would find an empty
  // table and start no background track.
  SoundManager* Make(Scene& in, std::vector<Sound> rows) {
    SceneObject& o = in.CreateObject("SoundManager");
    o.SetActive(false);
    auto* m = o.AddComponent<SoundManager>();
    m->sounds = std::move(rows);
    o.SetActive(true);  // creation
    return m;
  }
  // Null until the row's channel has been made.
  static AudioSource* Channel(SoundManager* m, std::size_t row) { return m->sounds[row].source.Get(); }
  static bool Sounding(SoundManager* m, std::size_t row) {
    AudioSource* c = Channel(m, row);
    return c && c->IsPlaying();
  }
  // Frames of 1/64 s: the game clock adds them up exactly, so "0.5 s later" is a whole frame.
  void Seconds(float s) {
    // Rounds to whole frames: 0.4 s becomes 26 frames, or 0.40625 s, which is why playback times
    // are compared with a tolerance. 0.3 s and 0.2 s become 19 and 13 frames, together exactly 0.5
    // s.
    for (int i = 0, n = static_cast<int>(s * 64 + 0.5f); i < n; ++i)
      world.RunFrame(1.0f / 64);
  }
};

TEST_F(SoundManagerTest, TheBackgroundTrackStartsAtCreation) {
  SoundManager* m = Make(scene, {Row("MM", true), Row("button")});
  EXPECT_EQ(SoundManager::instance.Get(), m);
  EXPECT_TRUE(Sounding(m, 0));
  EXPECT_EQ(Channel(m, 1), nullptr) << "rows get their channels 0.5 s apart";
  // Living in the persistent scene is what lets the manager outlast the scene it was created in.
  EXPECT_EQ(m->Owner().GetScene(), &world.PersistentScene());
}

TEST_F(SoundManagerTest, ARequestForARowWithoutItsChannelYetIsKeptUntilTheChannelComes) {
  // "MM" is row 3: its channel comes 1.5 s after creation, and the creation-time request waits for it.
  SoundManager* m = Make(scene, {Row("button"), Row("back"), Row("play"), Row("MM", true)});
  m->Play("back");
  m->Play("play");
  m->Stop("play");  // withdrawn before its channel came
  EXPECT_FALSE(Sounding(m, 3));
  Seconds(0.5f);
  EXPECT_TRUE(Sounding(m, 1)) << "the early \"back\" plays once its channel is made";
  // Stops one frame short of 1.5 s: 32 + 63 = 95 frames. The next frame is the 96th, on which row
  // 3 is due.
  Seconds(1.0f - 1.0f / 64);
  EXPECT_EQ(Channel(m, 3), nullptr) << "row 3 has no channel before 1.5 s";
  Seconds(1.0f / 64);
  ASSERT_NE(Channel(m, 3), nullptr);
  EXPECT_TRUE(Sounding(m, 3)) << "the background track is not lost";
  EXPECT_LT(Channel(m, 3)->PlaybackTime(), 0.05f);
  EXPECT_FALSE(Sounding(m, 2)) << "stopped before it could start";
  EXPECT_FALSE(Sounding(m, 0));
}

TEST_F(SoundManagerTest, NamesMatchExactlyAndUnknownOnesDoNothing) {
  // The trailing space is part of the name, so a lookup that trimmed names or ignored case would
  // fail here.
  SoundManager* m = Make(scene, {Row("notenough ")});
  log::Capture capture;
  m->Play("notenough");
  m->Play("NotEnough ");
  m->Stop("nothing");
  m->Play("");
  EXPECT_FALSE(Sounding(m, 0));
  EXPECT_TRUE(capture.Lines().empty());
  m->Play("notenough ");
  EXPECT_TRUE(Sounding(m, 0));
}

TEST_F(SoundManagerTest, OnlyTheFirstRowOfANameIsPlayedOrStopped) {
  SoundManager* m = Make(scene, {Row("crash"), Row("crash")});
  Seconds(0.5f);
  ASSERT_NE(Channel(m, 1), nullptr);
  m->Play("crash");
  EXPECT_TRUE(Sounding(m, 0));
  EXPECT_FALSE(Sounding(m, 1));
  // Started directly on its source, past the manager, so that Stop() has two sounding rows and can
  // be seen to reach only the first.
  Channel(m, 1)->Play();
  m->Stop("crash");
  EXPECT_FALSE(Sounding(m, 0));
  EXPECT_TRUE(Sounding(m, 1));
}

TEST_F(SoundManagerTest, PlayingASoundingRowRestartsItInsteadOfLayering) {
  SoundManager* m = Make(scene, {Row("star")});
  m->Play("star");
  Seconds(0.4f);
  EXPECT_NEAR(Channel(m, 0)->PlaybackTime(), 0.4f, 0.02f);
  m->Play("star");
  // A restart puts the same voice back to 0; layering would have left two voices in use.
  EXPECT_EQ(Channel(m, 0)->PlaybackTime(), 0);
  EXPECT_EQ(audio->VoicesInUse(), 1);
}

TEST_F(SoundManagerTest, ASecondManagerLeavesTheFirstAndItsMusicAlone) {
  SoundManager* first = Make(scene, {Row("MM", true)});
  Seconds(0.3f);
  Scene& level = world.CreateScene("Envoirnment_a");
  SoundManager* second = Make(level, {Row("MM", true)});
  // A Ref turns empty when its object is destroyed, so it can be tested afterwards where a plain
  // pointer would dangle.
  Ref<SceneObject> secondObject = &second->Owner();
  Seconds(0.2f);
  EXPECT_FALSE(secondObject) << "the newcomer removed itself";
  EXPECT_EQ(SoundManager::instance.Get(), first);
  EXPECT_TRUE(Sounding(first, 0));
  EXPECT_NEAR(Channel(first, 0)->PlaybackTime(), 0.5f, 0.02f) << "not restarted";
  EXPECT_EQ(audio->VoicesInUse(), 1);
}

TEST_F(SoundManagerTest, SurvivesTheUnloadOfItsScene) {
  SoundManager* m = Make(scene, {Row("MM", true)});
  world.UnloadScene(scene);
  // Frames are run after the unload so that any delayed destruction would have happened before the
  // checks.
  Seconds(0.5f);
  ASSERT_TRUE(SoundManager::instance);
  EXPECT_EQ(SoundManager::instance.Get(), m);
  EXPECT_TRUE(Sounding(m, 0));
}

// Builds the manager from the shipped data instead of rows made by the test, and checks that each
// listed name has a row, a real clip and a channel carrying that row's settings.
TEST_F(SoundManagerTest, TheShippedTableHasARowForEveryNameTheGameAsksFor) {
  SetClipDirectories({});
  log::Capture capture;
  SceneObject* o = Instantiate("SoundManager");
  ASSERT_NE(o, nullptr);
  auto* m = o->GetComponent<SoundManager>();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(Sounding(m, 0)) << "\"MM\" is the first row, so it sounds at once";
  // Half a second per row covers the last channel, due one step earlier: with 12 rows it comes at
  // 5.5 s and the wait is 6 s.
  Seconds(0.5f * static_cast<float>(m->sounds.size()));
  for (const char* name : {"MM", "complete", "fail", "readytotakeoff", "checkpoint", "star", "crash", "play",
                           "button", "back", "notenough ", "stallwarning"}) {
    auto row =
        std::find_if(m->sounds.begin(), m->sounds.end(), [&](const Sound& s) { return s.name == name; });
    // Must be fatal, since the lines below dereference `row`.
    ASSERT_NE(row, m->sounds.end()) << "no row for \"" << name << "\"";
    ASSERT_TRUE(row->source) << name;
    EXPECT_FALSE(row->clip->IsFallback()) << name;
    EXPECT_EQ(row->source->clip, row->clip) << name;
    EXPECT_EQ(row->source->volume, row->voleume) << name;
    EXPECT_EQ(row->source->pitch, row->pitch) << name;
    EXPECT_EQ(row->source->loop, row->loop) << name;
    EXPECT_EQ(row->source->priority, row->priority) << name;
  }
  EXPECT_EQ(capture.Count(log::Level::Error), 0);
}

// One bad row rejects the whole tree: the result is null, and the error gives the list, the
// zero-based row and the field. The second row is at fault here, hence "[1]".
TEST_F(SoundManagerTest, ABadRowInSceneDataNamesItsField) {
  const Json tree = Json::parse(R"({"name": "SoundManager", "components": [{"type": "SoundManager",
      "sounds": [{"name": "MM", "clip": "MM"}, {"name": "crash", "volume": 1}]}]})");
  std::string error;
  EXPECT_EQ(BuildObjectTree(tree, "Boot", &error), nullptr);
  EXPECT_NE(error.find("sounds"), std::string::npos) << error;
  EXPECT_NE(error.find("[1]: volume: is not a field"), std::string::npos) << error;
}

}  // namespace
