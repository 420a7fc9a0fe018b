#include <cmath>

#include "../missions/session_fixture.h"

namespace {

using platform::Time;

class HudTest : public SessionFixture {
 protected:
  // Selection comes before Build(), and the one frame afterwards lets the new objects start.
  void StartLevel(int chapter = 0, int levelIndex = 0) {
    Select(chapter, levelIndex);
    Build();
    Go();
    Frames(1);
  }
};

TEST_F(HudTest, ConfirmingTheBriefingGivesControlOneAndAHalfGameSecondsLater) {
  Select(0, 0);
  Build();
  Object& lesson = root->CreateChild("Lesson");
  // Hidden beforehand, so that finding it active later proves the confirmation showed it.
  lesson.SetActive(false);
  missions[0][0]->hasTutorial = true;
  missions[0][0]->theTutorial = &lesson;
  Go();
  Frames(1);
  hud->OnConfirmBreafing();
  EXPECT_TRUE(gamePlay->ActiveSelf());
  EXPECT_FALSE(briefing->ActiveSelf());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  EXPECT_TRUE(tutorial->ActiveSelf());
  EXPECT_TRUE(lesson.ActiveSelf());
  EXPECT_FALSE(gear->interactable);
  const double confirmed = Time::GameTime();
  FramesUntil([&] { return jets[0]->canControll; }, 200);
  ASSERT_TRUE(jets[0]->canControll);
  // Control is polled once a frame, so the measured time can be off by about a frame; the
  // tolerance allows one and a half.
  EXPECT_NEAR(Time::GameTime() - confirmed, 1.5, 1.5 * kDt);
}

TEST_F(HudTest, PauseStopsTimeAndResumeAlwaysGivesNormalTime) {
  StartLevel();
  ASSERT_FLOAT_EQ(Time::TimeScale(), 0.2f);  // the briefing's slow motion
  hud->OnPauseButton();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0);
  EXPECT_TRUE(pausePanel->ActiveSelf());
  EXPECT_FALSE(gamePlay->ActiveSelf());
  const double paused = Time::GameTime();
  Frames(30);
  // Exact equality is right here: at scale 0 a frame adds nothing to game time.
  EXPECT_EQ(Time::GameTime(), paused);
  hud->OnResumeGame();
  // Full speed, not the 0.2 that was in force when the pause began.
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  EXPECT_FALSE(pausePanel->ActiveSelf());
  EXPECT_TRUE(gamePlay->ActiveSelf());
}

// A sequence still running when the level ends (the race start shows the controls 5 s after the
// gate) must not bring the controls back over the level-end panel, completed or failed.
class HudLevelEndTest : public HudTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HudLevelEndTest, ThePlayPanelStaysHiddenOnceTheLevelIsOver) {
  StartLevel();
  hud->OnConfirmBreafing();
  Frames(1);
  ASSERT_TRUE(gamePlay->ActiveSelf());
  if (GetParam())
    hud->LevelCompleteUI();
  else
    hud->LevelFailedUI();
  // Plays the part of the late sequence; the HUD has to hide the panel again within the next
  // frame.
  gamePlay->SetActive(true);
  Frames(1);
  EXPECT_FALSE(gamePlay->ActiveSelf());
  EXPECT_TRUE(gameOver->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(CompletedOrFailed, HudLevelEndTest, ::testing::Bool());

TEST_F(HudTest, TheSoundSwitchMutesEverythingThroughTheListenerFromTheNextFrame) {
  // Written to the save before the level starts, because the switch takes its first position from
  // there.
  Save().soundOn = false;
  data->Save();
  StartLevel();
  EXPECT_FALSE(sound->IsOn()) << "mirrors the save";
  EXPECT_FALSE(listener->Enabled());
  EXPECT_FALSE(platform::audio::AudioListener::Active());
  sound->SetIsOn(true);
  EXPECT_TRUE(Save().soundOn);
  Frames(1);
  EXPECT_TRUE(listener->Enabled());
  music->SetIsOn(false);
  // Reading the save back replaces the values in memory, so the two checks below see what was
  // really stored.
  data->Load();
  EXPECT_TRUE(Save().soundOn) << "stored";
  EXPECT_FALSE(Save().musicOn) << "stored";
}

TEST_F(HudTest, AFillAreaAddsATenthPerGameSecondAndLeavingDropsThePartialSecond) {
  StartLevel();
  hud->OnConfirmBreafing();
  hud->myBoolean = true;
  // Two whole seconds pay 0.1 each; the remaining half second is still pending and pays nothing
  // yet.
  GameFixture::Seconds(2.5f);
  EXPECT_NEAR(progress->Value(), 0.2f, 1e-5f);
  hud->myBoolean = false;
  Frames(1);
  hud->myBoolean = true;
  // Had the pending half second survived, 0.5 + 0.9 would have passed a full second and given 0.3.
  // The next 0.15 s brings the new count to 1.05 and pays the third tenth.
  GameFixture::Seconds(0.9f);
  EXPECT_NEAR(progress->Value(), 0.2f, 1e-5f) << "the half second before leaving is gone";
  GameFixture::Seconds(0.15f);
  EXPECT_NEAR(progress->Value(), 0.3f, 1e-5f);
  hud->OnPauseButton();
  GameFixture::Seconds(5);
  EXPECT_NEAR(progress->Value(), 0.3f, 1e-5f) << "game time, not real time";
}

TEST_F(HudTest, AFullProgressBarCompletesTheLevel) {
  StartLevel();
  progress->SetValue(100);
  Frames(1);
  EXPECT_TRUE(session->IsLevelComplete());
}

TEST_F(HudTest, ProgressBarColourFollowsItsValue) {
  StartLevel();
  const glm::vec4 red{1, 0, 0, 1}, yellow{1, 0.92156863f, 0.015686275f, 1}, green{0, 1, 0, 1};
  struct Case {
    float value;
    glm::vec4 colour;
  } cases[] = {{0, red}, {24.9f, red}, {25, yellow}, {49.9f, yellow}, {50, green}, {100, green}};
  for (const Case& c : cases) {
    progress->SetValue(c.value);  // the fill area's rule runs on every change of the bar
    EXPECT_EQ(progressFill->color, c.colour) << c.value;
  }
  hud->myBoolean = true;  // and filling it in flight recolours it too
  progress->SetValue(24.95f);
  hud->OnConfirmBreafing();
  GameFixture::Seconds(1.05f);
  EXPECT_EQ(progressFill->color, yellow);
}

// With music off the level stays silent: the mission's call for the track after its intro and the
// pause panel's switch both follow the saved setting.
TEST_F(HudTest, MusicOffKeepsTheLevelSilentAndTheSwitchTurnsItBackOn) {
  game::SoundManager& sounds = *game::SoundManager::instance;
  auto musicSounding = [&] {
    for (const game::Sound& s : sounds.sounds)
      if (s.name == "MM") return s.source && s.source->IsPlaying();
    return false;
  };
  Save().musicOn = false;
  data->Save();
  StartLevel();
  GameFixture::Seconds(10);  // every channel made
  sounds.Play("MM");         // what the mission does once its intro has finished
  Frames(1);
  EXPECT_FALSE(musicSounding());
  music->SetIsOn(true);
  EXPECT_TRUE(musicSounding());
  music->SetIsOn(false);
  EXPECT_FALSE(musicSounding());
  data->Load();
  EXPECT_FALSE(Save().musicOn) << "stored";
}

// shownAt may hold fewer than three times; the stars beyond its end are expected to stay hidden.
struct StarsCase {
  int stored;
  std::vector<double> shownAt;  // game seconds after completion
};

class ShowStarsTest : public HudTest, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(ShowStarsTest, StarsAppearHalfASecondApartAfterAHalfSecondPause) {
  const StarsCase c = GetParam();
  SavedLevel(0, 0).l_cleared = true;  // a replay: no bonus star
  SavedLevel(0, 0).stars = c.stored;
  data->Save();
  StartLevel();
  hud->OnConfirmBreafing();
  session->LevelCompleteSequence();
  const double completed = Time::GameTime();
  // -1 means not seen yet, so only the first frame in which a star is active is recorded.
  std::vector<double> seen(3, -1);
  // Four seconds at 60 frames each, well past the last star at 2.0 s.
  for (int f = 0; f < 4 * 60; ++f) {
    Frames(1);
    for (std::size_t i = 0; i < 3; ++i)
      if (seen[i] < 0 && starImages[i]->ActiveSelf()) seen[i] = Time::GameTime() - completed;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (i < c.shownAt.size())
      EXPECT_NEAR(seen[i], c.shownAt[i], 3 * kDt) << "star " << i;
    else
      EXPECT_EQ(seen[i], -1) << "star " << i << " stays hidden";
  }
}

INSTANTIATE_TEST_SUITE_P(Stars, ShowStarsTest,
                         ::testing::Values(StarsCase{3, {1.0, 1.5, 2.0}}, StarsCase{1, {1.0}},
                                           StarsCase{0, {}}),
                         [](const auto& p) { return std::to_string(p.param.stored) + "Stars"; });

TEST_F(HudTest, SpeedGaugeTruncatesToWholeKilometresAndClampsTheNeedle) {
  StartLevel();
  hud->OnConfirmBreafing();    // the gauge is on the play panel
  jets[0]->SetEnabled(false);  // hold the speed where the test puts it
  struct Case {
    float speed;
    const char* label;
    float angle;
  } cases[] = {{24.4f, "87 km/h", 120 - 240 * 24.4f / 110}, {0, "0 km/h", 120}, {200, "720 km/h", -120}};
  for (const Case& c : cases) {
    jets[0]->currentSpeed = c.speed;
    Frames(1);
    EXPECT_EQ(speedLabel->text, c.label);
    const float z = needle->GetTransform().LocalEulerAngles().z;
    EXPECT_NEAR(std::remainder(z - c.angle, 360.0f), 0, 0.1f) << c.speed;
  }
  EXPECT_EQ(game::SpeedText(-1.03f), "-3 km/h") << "towards zero";
}

// The jet covers its speed in metres every game second whatever the physics step, and the gauge
// reads that speed in km/h: the next-checkpoint distance (metres) falls as fast as the gauge says.
class FlightSpeedTest : public HudTest, public ::testing::WithParamInterface<float> {};

TEST_P(FlightSpeedTest, TheJetCoversItsSpeedEverySecondAsTheGaugeReadsIt) {
  StartLevel();
  hud->OnConfirmBreafing();
  game::SimpleAirPlaneController& jet = *jets[0];
  jet.airBornAcceleration = 0;  // hold the speed
  jet.deaccelerating = 0;
  jet.currentSpeed = 50;
  Time::SetFixedDeltaTime(GetParam());
  Frames(1);
  const glm::vec3 from = jet.GetTransform().Position();
  GameFixture::Seconds(1);
  const float metres = glm::length(jet.GetTransform().Position() - from);
  EXPECT_NEAR(metres, 50, 1.5f);
  const float kmh = std::stof(speedLabel->text);
  EXPECT_NEAR(kmh / 3.6f, metres, 1.5f) << speedLabel->text;
}

INSTANTIATE_TEST_SUITE_P(PhysicsSteps, FlightSpeedTest, ::testing::Values(0.02f, 0.004f), [](const auto& p) {
  return p.param > 0.01f ? std::string("Step20ms") : std::string("Step4ms");
});

}  // namespace
