/*
 * Plays timelines from JSON files and checks what they do to the scene. A test writes a file into
 * a temporary content directory, puts a TimelinePlayer on the Director object, then steps the
 * world in fixed frames or sets the playback time directly. It then looks at poses, active flags,
 * the camera position, the logged errors and how often the stopped event was raised.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/camera/camera_brain.h"
#include "platform/camera/fixed_virtual_camera.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/render/camera.h"
#include "platform/timeline/register_timeline_types.h"
#include "platform/timeline/timeline_player.h"

using namespace platform;
using platform::timeline::TimelinePlayer;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TimelineTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes that run side by side out of each other's
  // files.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("skylark-timeline-" + std::to_string(::getpid()));
  World world;
  // Members are initialised in the order they are declared, so the world must come before the
  // scene, and each parent before its child.
  Scene& scene = world.CreateScene("S");
  // The cut-scene rig: the player and what it moves sit below one object, as scenes lay them out.
  SceneObject& rig = scene.CreateObject("Rig");
  SceneObject& director = rig.CreateChild("Director");
  SceneObject& plane = director.CreateChild("Plane");
  TimelinePlayer* player = nullptr;
  int stops = 0;

  void SetUp() override {
    std::filesystem::create_directories(dir / "resources" / "Timelines");
    SetContentDirectory(dir);
    // Released before and after each test, so that a timeline loaded from one test's directory
    // does not carry over into the next.
    resources::ReleaseAll();
  }
  void TearDown() override {
    resources::ReleaseAll();
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary: it closes at the end of this statement, so the file is complete
    // before a player reads it.
    std::ofstream(dir / "resources" / "Timelines" / (name + ".json")) << text;
  }
  // A player on the director, not yet started (its first frame plays it).
  TimelinePlayer& Player(const std::string& name, bool playOnAwake = true) {
    player = director.AddComponent<TimelinePlayer>();
    // The name has no extension and is relative to the resources directory, so "Timelines/Line"
    // stands for resources/Timelines/Line.json.
    player->timeline = "Timelines/" + name;
    player->playOnAwake = playOnAwake;
    player->stopped.Subscribe([this](TimelinePlayer&) { ++stops; });
    return *player;
  }
  // 1/8 s frames keep the sums of frame times exact.
  void Frames(int n, float dt = 0.125f) {
    for (int i = 0; i < n; ++i)
      world.RunFrame(dt);
  }
};

TEST_F(TimelineTest, KeyframesInterpolateLinearlyOrSmoothly) {
  Write("Flyby", R"({"duration": 4, "tracks": [
    {"type": "transform", "target": "Plane",
     "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [10, 0, 0]}, {"time": 4, "value": [10, 0, 10]}],
     "rotation": [{"time": 0, "value": [0, 350, 0]}, {"time": 2, "value": [0, 10, 0]}]},
    {"type": "transform", "target": "@Rig/Director/Smooth", "interpolation": "smooth", "space": "world",
     "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [10, 0, 0]}, {"time": 4, "value": [10, 0, 10]}]}
  ]})");
  // The track names this object by its path from the scene root, marked with @, while "Plane" is
  // found below the director.
  SceneObject& smooth = director.CreateChild("Smooth");
  // If the smooth track were applied in local space, the object would show up at y = 100 instead
  // of 0. The Plane track is local and is not affected.
  director.GetTransform().localPosition = {0, 100, 0};  // the smooth track is in world space
  Player("Flyby", false).Play();

  struct Case {
    float time;
    glm::vec3 linear;
    glm::vec3 smooth;
    float yaw;
  };
  // The smooth values fit a cubic Hermite curve. The middle key's tangent is half the way from the
  // first key to the last, (5, 0, 5) per segment, and the first key's is the step to its
  // neighbour, (10, 0, 0). At 1 s that gives x = 5 + (10 - 5) / 8 = 5.625 and z = 0 + (0 - 5) / 8
  // = -0.625.
  const Case cases[] = {
      {0.0f, {0, 0, 0}, {0, 0, 0}, 350.0f},
      {1.0f, {5, 0, 0}, {5.625f, 0, -0.625f}, 0.0f},  // the rotation takes the short way past 0
      {2.0f, {10, 0, 0}, {10, 0, 0}, 10.0f},          // both pass through the keys
      {3.0f, {10, 0, 5}, {10.625f, 0, 4.375f}, 10.0f},
      {4.0f, {10, 0, 10}, {10, 0, 10}, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    player->SetTime(c.time);
    ExpectNear(plane.GetTransform().localPosition, c.linear);
    ExpectNear(smooth.GetTransform().Position(), c.smooth);
    const float yaw = plane.GetTransform().LocalEulerAngles().y;
    // Measures the angle around the circle, so a yaw of 359.995 counts as 0.005 away from 0 and
    // not as almost a full turn.
    EXPECT_NEAR(std::min(std::abs(yaw - c.yaw), 360.0f - std::abs(yaw - c.yaw)), 0.0f, 1e-2f);
  }
  // Smooth has no corner at the middle key: the same speed on both sides.
  auto at = [&](float t) {
    player->SetTime(t);
    return smooth.GetTransform().Position();
  };
  // Both speeds come to about (2.5, 0, 2.5) units per second; a linear track would jump from (5,
  // 0, 0) to (0, 0, 5) at this key.
  const glm::vec3 before = (at(2.0f) - at(1.99f)) / 0.01f;
  const glm::vec3 after = (at(2.01f) - at(2.0f)) / 0.01f;
  ExpectNear(before, after, 0.05f);
}

TEST_F(TimelineTest, PlaysInScaledTimeAndRaisesStoppedOnceAtTheEnd) {
  Write("Line", R"({"duration": 2, "tracks": [{"type": "transform", "target": "Plane",
      "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 20]}]}]})");
  Player("Line");
  Time::SetTimeScale(0.5f);
  Frames(8);  // 0.5 s of game time
  // 8 frames of 0.125 s at half speed are 0.5 s, a quarter of the 2 s track, so z is 20 / 4 = 5.
  EXPECT_FLOAT_EQ(plane.GetTransform().localPosition.z, 5.0f);
  EXPECT_FLOAT_EQ(player->PlaybackTime(), 0.5f);
  EXPECT_FLOAT_EQ(player->Duration(), 2.0f);
  player->Pause();
  Frames(8);
  EXPECT_FLOAT_EQ(plane.GetTransform().localPosition.z, 5.0f);
  player->Play();
  // 1.5 s are left and each frame plays 0.0625 s, so the end comes on frame 24: 23 frames here,
  // then one more.
  Frames(23);
  EXPECT_EQ(stops, 0);
  Frames(1);
  EXPECT_EQ(stops, 1);
  EXPECT_FLOAT_EQ(plane.GetTransform().localPosition.z, 20.0f) << "the end pose is shown";
  EXPECT_FALSE(player->IsPlaying());
  // The timeline has already ended by itself, so this call must not raise the event a second time.
  player->Stop();
  Frames(10);
  EXPECT_EQ(stops, 1);

  player->Play();
  player->Stop();
  player->Stop();
  EXPECT_EQ(stops, 2) << "stopping raises it once";
}

TEST_F(TimelineTest, ActivationTracksSwitchObjectsAndCutSceneCameras) {
  Write("Intro", R"({"duration": 4, "tracks": [
    {"type": "activation", "target": "Plane", "clips": [{"start": 1, "end": 2}, {"start": 3, "end": 4}]},
    {"type": "activation", "target": "@Rig/CutCam", "clips": [{"start": 0, "end": 4}]}]})");
  SceneObject& main = scene.CreateObject("Main");
  main.AddComponent<render::Camera>();
  auto* brain = main.AddComponent<camera::CameraBrain>();
  // Without a blend the camera takes the new position at once, so the checks below can ask for
  // exact positions.
  brain->defaultBlendTime = 0.0f;
  SceneObject& gameCam = scene.CreateObject("GameCam");
  gameCam.AddComponent<camera::FixedVirtualCamera>();
  SceneObject& cutCam = rig.CreateChild("CutCam");
  cutCam.GetTransform().localPosition = {0, 50, 0};
  cutCam.AddComponent<camera::FixedVirtualCamera>()->priority = 20;
  // The camera starts switched off; its activation track has to switch it on, and its higher
  // priority then wins over the game camera.
  cutCam.SetActive(false);
  Player("Intro");

  const bool expectedPlane[] = {false, true, false, true};
  for (int second = 0; second < 4; ++second) {
    // The checks fall at 0.5, 1.5, 2.5 and 3.5 s, well away from the clip edges.
    Frames(second == 0 ? 4 : 8);  // to the middle of each second
    SCOPED_TRACE(second);
    EXPECT_EQ(plane.ActiveSelf(), expectedPlane[second]);
    EXPECT_TRUE(cutCam.ActiveSelf());
    EXPECT_EQ(main.GetTransform().Position(), glm::vec3(0, 50, 0)) << "the cut-scene camera is shown";
  }
  Frames(4);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(plane.ActiveSelf()) << "clips end at their end time";
  EXPECT_FALSE(cutCam.ActiveSelf());
  // The brain gets one more frame to move the main camera after the cut-scene camera went off.
  Frames(1);
  EXPECT_EQ(main.GetTransform().Position(), glm::vec3(0)) << "back to the game camera";
}

TEST_F(TimelineTest, AStoppedListenerMayDeactivateTheRig) {
  Write("Short", R"({"duration": 0.5, "tracks": []})");
  // This listener is added after the one that counts, and it switches off the player's own parent
  // while the event is still being raised.
  Player("Short").stopped.Subscribe([this](TimelinePlayer&) { rig.SetActive(false); });
  Frames(4);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(director.ActiveInHierarchy());
  rig.SetActive(true);
  // playOnAwake is still on here, so waking up again could start it a second time.
  Frames(8);
  EXPECT_EQ(stops, 1) << "a played timeline does not restart on reactivation";

  // Deactivation during playback ends it without the event.
  player->Play();
  // No frame runs between switching off and on, so the deactivation itself has to end the
  // playback.
  rig.SetActive(false);
  rig.SetActive(true);
  Frames(8);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(TimelineTest, ABrokenTimelineLogsOneLineWithFileAndPathAndEndsAtOnce) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    const char* expected;
  };
  // An expected message gives the file, the JSON path of the faulty entry with array positions
  // counted from 0, and the reason. The misspelt key in the Typo case is deliberate: an unknown
  // key is an error and is not skipped.
  const Case cases[] = {
      {"Missing", nullptr, "Timelines/Missing.json"},
      {"NotJson", "{\"duration\": ", "Timelines/NotJson.json"},
      {"NoDuration", R"({"tracks": []})", "NoDuration.json: /duration: missing"},
      {"BadType", R"({"duration": 1, "tracks": [{"type": "audio", "target": "Plane"}]})",
       "BadType.json: /tracks/0/type: expected \"transform\" or \"activation\""},
      {"Order", R"({"duration": 1, "tracks": [{"type": "transform", "target": "Plane",
          "position": [{"time": 1, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 0, 0]}]}]})",
       "Order.json: /tracks/0/position/1/time: keys must be in time order"},
      {"BadValue", R"({"duration": 1, "tracks": [{"type": "transform", "target": "Plane",
          "rotation": [{"time": 0, "value": [0, "x", 0]}]}]})",
       "BadValue.json: /tracks/0/rotation/0/value: expected an array of 3 numbers"},
      {"Typo", R"({"duration": 1, "tracks": [{"type": "transform", "target": "Plane", "positon": []}]})",
       "Typo.json: /tracks/0/positon: unknown key"},
      {"Clip", R"({"duration": 1, "tracks": [{"type": "activation", "target": "Plane",
          "clips": [{"start": 1, "end": 0.5}]}]})",
       "Clip.json: /tracks/0/clips/0/end: ends before it starts"},
      {"NoTarget", R"({"duration": 1, "tracks": [{"type": "activation", "target": "Ghost", "clips": []}]})",
       "NoTarget.json: /tracks/0/target: no object \"Ghost\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text) Write(c.name, c.text);
    // A position that none of the timelines writes, so a track applied in part would show.
    plane.GetTransform().localPosition = {7, 7, 7};
    stops = 0;
    // Made anew for each case, so the count covers the errors of that case alone.
    log::Capture capture;
    Player(c.name);
    Frames(1);
    ASSERT_EQ(capture.Count(log::Level::Error), 1);
    EXPECT_NE(capture.Lines()[0].text.find(c.expected), std::string::npos) << capture.Lines()[0].text;
    EXPECT_NE(capture.Lines()[0].text.find("Rig/Director"), std::string::npos);
    EXPECT_EQ(plane.GetTransform().localPosition, glm::vec3(7, 7, 7));
    EXPECT_EQ(stops, 1) << "the cut-scene counts as over, so the game goes on";
    // The broken player goes before the next case adds its own to the same director.
    Destroy(*player);
    Frames(1);
  }
}

TEST_F(TimelineTest, PlayerLoadsFromSceneData) {
  timeline::RegisterTimelineTypes();
  Write("Hold", R"({"duration": 1, "tracks": [{"type": "transform", "target": "Plane",
      "position": [{"time": 0, "value": [1, 2, 3]}]}]})");
  std::string error;
  auto tree = BuildObjectTree(Json::parse(R"({"name": "Cutscene", "children": [{"name": "Plane"}],
      "components": [{"type": "TimelinePlayer", "timeline": "Timelines/Hold", "playOnAwake": false}]})"),
                              "test", &error);
  ASSERT_TRUE(tree) << error;
  // The tree is moved into the scene here, so from now on the object is reached through root and
  // no longer through tree.
  SceneObject& root = scene.AdoptRoot(std::move(tree));
  auto* p = root.GetComponent<TimelinePlayer>();
  Frames(2);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(root.Find("Plane")->GetTransform().localPosition, glm::vec3(0));
  p->Play();
  // No frame has run since Play, so Play itself must have applied the first key.
  EXPECT_EQ(root.Find("Plane")->GetTransform().localPosition, glm::vec3(1, 2, 3))
      << "shows its start at once";
}

}  // namespace
