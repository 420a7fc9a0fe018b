#include <string>
#include <vector>

#include "platform/data/reflection.h"
#include "platform/data/scene_loader.h"

#include "../flight/flight_fixture.h"
#include "missions/tutorials/fire_fight_tutorial.h"
#include "missions/tutorials/landing_gear_tutorial.h"
#include "missions/tutorials/speed_tutorial.h"
#include "missions/tutorials/take_off_tutorial.h"
#include "missions/tutorials/tutorial_manager.h"

namespace {

using platform::SceneObject;

// A player jet whose speed and altitude the test sets: its controller is switched off and its
// altitude ray looks for a layer nothing is on, so the readings stay where they are put.
class TutorialTest : public FlightFixture {
 protected:
  void SetUp() override {
    FlightFixture::SetUp();
    MakeJet({0, 100, 0}, 0, false);
    session->playerJet = jet;
    jet->groundCheck = sensor;
    sensor->groundLayer = platform::physics::LayerMask::Of(7);
    hud->tutorial_UI = &scene->CreateObject("TutorialPanel");
    Steps(1);
    jet->SetEnabled(false);
  }

  // An inactive lesson object with one HUD object in each of its four lists.
  template <class Lesson>
  Lesson& MakeLesson(const char* name) {
    SceneObject& o = scene->CreateObject(name);
    o.SetActive(false);
    auto* lesson = o.AddComponent<Lesson>();
    lesson->toTurnOn_Enable = {&Hud("OnWhenShown", false)};
    lesson->toTurnoff_Enable = {&Hud("OffWhenShown", true)};
    lesson->toTurnOn_Disable = {&Hud("OnWhenDone", false)};
    lesson->toTurnoff_Disable = {&Hud("OffWhenDone", true)};
    return *lesson;
  }
  SceneObject& Hud(const char* name, bool active) {
    SceneObject& o = scene->CreateObject(name);
    o.SetActive(active);
    return o;
  }
  static bool Active(const platform::Ref<SceneObject>& o) { return o->ActiveSelf(); }
};

TEST_F(TutorialTest, ShowingAndFinishingALessonRearrangesTheHud) {
  auto& lesson = MakeLesson<game::SpeedTutorial>("Speed");
  jet->currentSpeed = 0;
  lesson.Owner().SetActive(true);
  Steps(1);
  EXPECT_TRUE(lesson.Owner().ActiveSelf());
  EXPECT_TRUE(Active(lesson.toTurnOn_Enable[0]));
  EXPECT_FALSE(Active(lesson.toTurnoff_Enable[0]));
  EXPECT_FALSE(Active(lesson.toTurnOn_Disable[0]));
  EXPECT_TRUE(Active(lesson.toTurnoff_Disable[0]));
  jet->currentSpeed = 50;
  Steps(1);
  EXPECT_FALSE(lesson.Owner().ActiveSelf());
  EXPECT_TRUE(Active(lesson.toTurnOn_Disable[0]));
  EXPECT_FALSE(Active(lesson.toTurnoff_Disable[0]));

  // The water-drop lesson leaves the HUD alone when it is switched off.
  auto& fire = MakeLesson<game::FireFightTutorial>("Fire");
  fire.Owner().SetActive(true);
  Steps(5);
  EXPECT_TRUE(fire.Owner().ActiveSelf());  // never ends by itself
  fire.Owner().SetActive(false);
  EXPECT_FALSE(Active(fire.toTurnOn_Disable[0]));
  EXPECT_TRUE(Active(fire.toTurnoff_Disable[0]));
}

struct SpeedCase {
  bool isSpeedDown;
  float speed;
  bool endsInFirstFrame;
};

TEST_F(TutorialTest, SpeedLessonsEndInTheirFirstFrameOnceTheSpeedIsReached) {
  const SpeedCase cases[] = {
      {false, 40, true},
      {false, 39.9f, false},
      {false, 120, true},
      // Slowing down ends at the top of the dial's landing band: 1.2 times the landing speed of 60.
      {true, 72, true},
      {true, 72.1f, false},
      {true, 0, true},
  };
  jet->landingSpeed = 60;
  for (const SpeedCase& c : cases) {
    auto& lesson = MakeLesson<game::SpeedTutorial>("Speed");
    lesson.isSpeedDown = c.isSpeedDown;
    jet->currentSpeed = c.speed;
    lesson.Owner().SetActive(true);
    Steps(1);
    EXPECT_EQ(!lesson.Owner().ActiveSelf(), c.endsInFirstFrame) << c.isSpeedDown << " at " << c.speed;
  }
}

TEST_F(TutorialTest, TakeOffLessonHandsOverToTheGearLessonInTheFrameItReachesNinety) {
  auto* manager = scene->CreateObject("Tutorials").AddComponent<game::TutorialManager>();
  auto& takeOff = MakeLesson<game::TakeOffTutorial>("TakeOff");
  auto& gearUp = MakeLesson<game::LandingGearTutorial>("GearUp");
  manager->landingGearTutorial = &gearUp.Owner();
  gear->SetIsOnWithoutNotify(true);  // still down: the gear lesson waits
  sensor->currentAltitude = 89.9f;
  takeOff.Owner().SetActive(true);
  Steps(3);
  EXPECT_TRUE(takeOff.Owner().ActiveSelf());
  EXPECT_FALSE(gearUp.Owner().ActiveSelf());
  sensor->currentAltitude = 90;
  Steps(1);
  EXPECT_FALSE(takeOff.Owner().ActiveSelf());
  EXPECT_TRUE(gearUp.Owner().ActiveSelf());
  EXPECT_TRUE(Active(gearUp.toTurnOn_Enable[0]));
}

struct GearCase {
  bool isGearDown;
  bool gearOn;
  bool endsInFirstFrame;
};

TEST_F(TutorialTest, GearLessonsEndWhenTheToggleIsWhereTheyAskAndCloseThePanelHolder) {
  const GearCase cases[] = {
      {false, false, true},
      {false, true, false},
      {true, true, true},
      {true, false, false},
  };
  for (const GearCase& c : cases) {
    hud->tutorial_UI->SetActive(true);
    auto& lesson = MakeLesson<game::LandingGearTutorial>("Gear");
    lesson.isGearDown = c.isGearDown;
    gear->SetIsOnWithoutNotify(c.gearOn);
    lesson.Owner().SetActive(true);
    Steps(1);
    const std::string row = std::to_string(c.isGearDown) + " with gear " + std::to_string(c.gearOn);
    EXPECT_EQ(!lesson.Owner().ActiveSelf(), c.endsInFirstFrame) << row;
    EXPECT_EQ(!hud->tutorial_UI->ActiveSelf(), c.endsInFirstFrame) << row;
    if (!c.endsInFirstFrame) {
      gear->SetIsOnWithoutNotify(!c.gearOn);  // the player does what it asks
      Steps(1);
      EXPECT_FALSE(lesson.Owner().ActiveSelf()) << row;
      EXPECT_FALSE(hud->tutorial_UI->ActiveSelf()) << row;
    }
  }
}

TEST_F(TutorialTest, TutorialManagerIsOneOfAKindAndSwitchesSingleLessonsOn) {
  SceneObject& first = scene->CreateObject("Tutorials");
  auto* manager = first.AddComponent<game::TutorialManager>();
  SceneObject& second = scene->CreateObject("MoreTutorials");
  second.AddComponent<game::TutorialManager>();
  platform::Ref<SceneObject> secondRef = &second;
  Steps(1);
  EXPECT_EQ(game::TutorialManager::instance.Get(), manager);
  EXPECT_FALSE(secondRef);

  // Wired and called by name, as scene data and the console do.
  const platform::TypeInfo* type = platform::TypeRegistry::Get().Find("TutorialManager");
  ASSERT_NE(type, nullptr);
  const platform::WorldResolver resolver;
  const char* ops[][2] = {
      {"SpeedTutorial", "speedTutorial"},
      {"TakeOffTutorial", "takeOffTutorial"},
      {"FireFightTutorial", "fireFightTutorial"},
      {"SpeedDownTutorial", "speedDownTutorial"},
      {"LandingGearDownTutorial", "landingGearDownTutorial"},
  };
  std::vector<SceneObject*> lessons;
  for (const auto& op : ops) {
    SceneObject& lesson = scene->CreateObject(std::string("Lesson") + op[0]);
    lesson.SetActive(false);
    lessons.push_back(&lesson);
    const platform::FieldInfo* field = type->FindField(op[1]);
    ASSERT_NE(field, nullptr) << op[1];
    ASSERT_EQ(field->set(*manager, "@" + lesson.Name(), resolver), "") << op[1];
  }
  for (std::size_t i = 0; i < std::size(ops); ++i) {
    const platform::OperationInfo* op = type->FindOperation(ops[i][0]);
    ASSERT_NE(op, nullptr) << ops[i][0];
    platform::Json result;
    ASSERT_EQ(op->call(*manager, {}, resolver, result), "") << ops[i][0];
    for (std::size_t j = 0; j < std::size(ops); ++j)
      EXPECT_EQ(lessons[j]->ActiveSelf(), j <= i) << ops[i][0] << " then " << ops[j][1];
  }
  manager->speedTutorial.Reset();
  manager->SpeedTutorial();  // an unset lesson is skipped
}

}  // namespace
