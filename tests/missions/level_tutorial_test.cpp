// The take-off lesson level teaches in order: throttle, take-off, gear up, then the overlay goes.

#include <gtest/gtest.h>

#include "hud/ui_manager.h"
#include "level_fixture.h"

using namespace game;

namespace {

using LevelTutorialTest = LevelFixture;

TEST_F(LevelTutorialTest, TakeOffLessonsFollowEachOtherAndClearTheOverlay) {
  ASSERT_TRUE(StartLevel(0, 1));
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

}  // namespace
