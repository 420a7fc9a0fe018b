// The first chapter teaches one control a level; the take-off lesson level teaches in order:
// throttle, take-off, gear up, then the overlay goes; and however the level ends, its lesson box
// leaves with the controls rather than stay over the end panel.

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "hud/ui_manager.h"
#include "level_fixture.h"
#include "missions/check_points.h"
#include "missions/game_manager.h"
#include "missions/mission.h"

using namespace game;

namespace {

using LevelTutorialTest = LevelFixture;

// The lesson a level teaches: the mission's own, else the first checkpoint's that has one.
platform::SceneObject* LessonOf(const platform::SceneObject& mission) {
  if (const auto* m = mission.GetComponent<Mission>(); m && m->hasTutorial) return m->theTutorial.Get();
  std::vector<CheckPoints*> points;
  mission.GetComponentsInChildren(points, true);
  for (const CheckPoints* p : points)
    if (p->hasTutorial) return p->theTutorial.Get();
  return nullptr;
}

TEST_F(LevelTutorialTest, ChapterOneTeachesOneControlALevelInOrder) {
  // Pitch, bank and turn, throttle and turbo, the take-off (throttle first), landing, the water drop.
  const char* lessons[] = {"PitchTutorial", "TurnTutorial", "TurboTutorial",
                           "SpeedTutorial", nullptr,        "FireFightTutorial"};
  for (int l = 0; l < 6; ++l) {
    SCOPED_TRACE("level " + std::to_string(l + 1));
    ASSERT_TRUE(StartLevel(0, l));
    const platform::SceneObject* lesson = LessonOf(*GameManager::instance->theLevel);
    if (lessons[l]) {  // the landing level has lessons of its own
      ASSERT_NE(lesson, nullptr);
      EXPECT_TRUE(Field(*lesson, lessons[l], "toTurnOn_Enable").is_array()) << lesson->Path();
      // Each box names the keys in force, as the briefing's hint line does.
      const auto* hint = lesson->Find("Hint");
      ASSERT_NE(hint, nullptr);
      EXPECT_TRUE(Field(*hint, "ControlsHint", "format").is_string()) << lesson->Path();
    }
    world.UnloadScene(*level);  // the next level's references must find its own scene's objects
    Frames(1);
  }
}

TEST_F(LevelTutorialTest, TakeOffLessonsFollowEachOtherAndClearTheOverlay) {
  ASSERT_TRUE(StartLevel(0, 3));
  platform::SceneObject* overlay = world.FindObject("HUD/Canvas/Tutorial");
  ASSERT_NE(overlay, nullptr);
  auto shown = [&](const char* lesson) { return overlay->Find(lesson)->ActiveSelf(); };
  EXPECT_FALSE(overlay->ActiveSelf()) << "nothing is taught behind the briefing";

  UI_Manager::instance->OnConfirmBreafing();
  Frames(1);
  EXPECT_TRUE(overlay->ActiveSelf());
  // The jet stands on the runway with the throttle closed: the throttle lesson waits for the pilot.
  Seconds(3);
  EXPECT_TRUE(shown("SpeedLesson"));
  EXPECT_LT(PlayerJet().currentSpeed, 1);
  EXPECT_TRUE(PlayerJet().isGrounded && PlayerJet().touchedDown) << "on the wheels";
  platform::ui::Slider* throttle = UI_Manager::instance->acceleration.Get();
  throttle->SetValue(throttle->maxValue);
  Seconds(6);
  EXPECT_GE(PlayerJet().currentSpeed, 40);
  EXPECT_FALSE(shown("SpeedLesson"));
  EXPECT_FALSE(shown("ThrottleArrow")) << "the lesson takes its hint away with it";
  EXPECT_TRUE(shown("TakeOffLesson"));
  EXPECT_FALSE(shown("GearUpLesson"));

  // Past 90 metres the gear lesson follows.
  PlayerJet().GetTransform().SetPosition(PlayerJet().GetTransform().Position() + glm::vec3(0, 120, 0));
  Seconds(0.5f);
  EXPECT_FALSE(shown("TakeOffLesson"));
  EXPECT_TRUE(shown("GearUpLesson"));
  EXPECT_TRUE(shown("GearArrow"));

  UI_Manager::instance->landingGear->SetIsOn(false);
  Frames(2);
  EXPECT_FALSE(shown("GearUpLesson"));
  EXPECT_FALSE(shown("GearArrow"));
  EXPECT_FALSE(overlay->ActiveSelf()) << "the last lesson clears the overlay";
}

enum class End { Completed, Failed, Crashed };
class LessonAtLevelEndTest : public LevelFixture, public ::testing::WithParamInterface<End> {};

TEST_P(LessonAtLevelEndTest, TheLessonBoxLeavesWithTheControls) {
  ASSERT_TRUE(StartLevel(0, 3));
  platform::SceneObject* overlay = world.FindObject("HUD/Canvas/Tutorial");
  platform::SceneObject* end = world.FindObject("HUD/Canvas/GameOver");
  ASSERT_TRUE(overlay && end);
  UI_Manager::instance->OnConfirmBreafing();
  Seconds(2);
  ASSERT_TRUE(overlay->ActiveInHierarchy() && overlay->Find("SpeedLesson")->ActiveSelf());
  GameManager& session = *GameManager::instance;
  switch (GetParam()) {
    case End::Completed:  // what the finish ring calls
      session.LevelCompleteSequence();
      break;
    case End::Failed:  // what the countdown calls when it runs out
      session.LevelFailedSequence();
      break;
    case End::Crashed: {
      // Full throttle, then the jet is put 40 m up with its nose 60 degrees down: it flies into the
      // ground while the lesson is still up.
      platform::ui::Slider* throttle = UI_Manager::instance->acceleration.Get();
      throttle->SetValue(throttle->maxValue);
      Seconds(6);
      ASSERT_TRUE(overlay->ActiveInHierarchy()) << "the next lesson is up";
      platform::Transform& t = PlayerJet().GetTransform();
      t.SetPosition(t.Position() + glm::vec3(0, 40, 0));
      t.SetRotation(t.Rotation() * glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0)));
      for (int i = 0; i < 600 && !PlayerJet().planeIsDead; ++i)
        Frames(1);
      ASSERT_TRUE(PlayerJet().planeIsDead) << "the jet never reached the ground";
      break;
    }
  }
  Seconds(6);
  EXPECT_TRUE(end->ActiveInHierarchy()) << "the end panel is up";
  EXPECT_FALSE(overlay->ActiveInHierarchy()) << "the lesson box is still over the end panel";
}

std::string EndName(const ::testing::TestParamInfo<End>& info) {
  static const char* const kNames[] = {"Completed", "Failed", "Crashed"};
  return kNames[static_cast<int>(info.param)];
}
INSTANTIATE_TEST_SUITE_P(Ends, LessonAtLevelEndTest,
                         ::testing::Values(End::Completed, End::Failed, End::Crashed), EndName);

}  // namespace
