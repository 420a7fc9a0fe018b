/*
 * Runs the tutorial lessons one at a time against a jet, gear toggle and HUD panel whose readings
 * the tests set by hand. A lesson is built switched off, given its settings, and then activated;
 * from then on it compares the readings with its goal each frame, and switches itself off when the
 * goal is met. Coming up and going away each rearrange lists of HUD objects, and some lessons also
 * close the shared panel or bring up the next lesson through the tutorial manager. Readings
 * therefore have to be in place before the step that judges them.
 */
#include <string>
#include <vector>

#include "platform/data/reflection.h"
#include "platform/data/scene_loader.h"

#include "../flight/flight_fixture.h"
#include "missions/tutorials/fire_fight_tutorial.h"
#include "missions/tutorials/landing_gear_tutorial.h"
#include "missions/tutorials/pitch_tutorial.h"
#include "missions/tutorials/speed_tutorial.h"
#include "missions/tutorials/take_off_tutorial.h"
#include "missions/tutorials/turbo_tutorial.h"
#include "missions/tutorials/turn_tutorial.h"
#include "missions/tutorials/tutorial_manager.h"

namespace {

using platform::SceneObject;

// A player jet whose speed and altitude the test sets: its controller is switched off and its
// altitude ray looks for a layer nothing is on, so the readings stay where they are put.
class TutorialTest : public FlightFixture {
 protected:
  // The base fixture comes first, since the scene, session and HUD used here are its own. The jet
  // gets one step with its controller still on, to go through its first frame, and is switched off
  // only then; a controller left running would overwrite the speeds the tests set.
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
    // The object is switched off before the lesson is added, so nothing is shown until the test
    // activates it, by which time the lists are filled. Each HUD object starts in the opposite
    // state to the one its list should give it, so a list that was not applied shows up.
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
  // The object's own switch, whatever its parents are set to.
  static bool Active(const platform::Ref<SceneObject>& o) { return o->ActiveSelf(); }
};

TEST_F(TutorialTest, ShowingAndFinishingALessonRearrangesTheHud) {
  auto& lesson = MakeLesson<game::SpeedTutorial>("Speed");
  // A standstill keeps the lesson up, so the first step shows the two Enable lists applied while
  // the two Disable lists are still untouched.
  jet->currentSpeed = 0;
  lesson.Owner().SetActive(true);
  Steps(1);
  EXPECT_TRUE(lesson.Owner().ActiveSelf());
  EXPECT_TRUE(Active(lesson.toTurnOn_Enable[0]));
  EXPECT_FALSE(Active(lesson.toTurnoff_Enable[0]));
  EXPECT_FALSE(Active(lesson.toTurnOn_Disable[0]));
  EXPECT_TRUE(Active(lesson.toTurnoff_Disable[0]));
  // Above the 40 that ends the speeding-up lesson, so this step closes it and applies the Disable
  // lists.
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
  // Switched off from outside, the only way this lesson goes away here, and its Disable lists must
  // stay unapplied.
  fire.Owner().SetActive(false);
  EXPECT_FALSE(Active(fire.toTurnOn_Disable[0]));
  EXPECT_TRUE(Active(fire.toTurnoff_Disable[0]));
}

// One row: which way the lesson asks the speed to go, the speed the jet already has, and whether
// one step is enough to end the lesson.
struct SpeedCase {
  bool isSpeedDown;
  float speed;
  bool endsInFirstFrame;
};

TEST_F(TutorialTest, SpeedLessonsEndInTheirFirstFrameOnceTheSpeedIsReached) {
  // Pairs on either side of each limit: 40 ends the speeding-up lesson and 39.9 does not, while 72
  // ends the slowing-down lesson and 72.1 does not. Both limits are inclusive, and speeds well
  // past them count too.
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
    // Activated last, because the lesson may judge the speed in this very first step and needs its
    // direction and the jet's speed by then.
    lesson.Owner().SetActive(true);
    Steps(1);
    EXPECT_EQ(!lesson.Owner().ActiveSelf(), c.endsInFirstFrame) << c.isSpeedDown << " at " << c.speed;
  }
}

TEST_F(TutorialTest, TakeOffLessonHandsOverToTheGearLessonInTheFrameItReachesNinety) {
  auto* manager = scene->CreateObject("Tutorials").AddComponent<game::TutorialManager>();
  auto& takeOff = MakeLesson<game::TakeOffTutorial>("TakeOff");
  auto& gearUp = MakeLesson<game::LandingGearTutorial>("GearUp");
  // The take-off lesson holds no link to its successor; it finds the gear lesson through the
  // manager, so this field has to be set before the height is reached.
  manager->landingGearTutorial = &gearUp.Owner();
  gear->SetIsOnWithoutNotify(true);  // still down: the gear lesson waits
  // Just short of the limit: three steps change nothing, and exactly 90 then ends the lesson.
  sensor->currentAltitude = 89.9f;
  takeOff.Owner().SetActive(true);
  Steps(3);
  EXPECT_TRUE(takeOff.Owner().ActiveSelf());
  EXPECT_FALSE(gearUp.Owner().ActiveSelf());
  sensor->currentAltitude = 90;
  // A single step has to do it all: close the take-off lesson, switch the gear lesson on and apply
  // that lesson's Enable list.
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
  // A lesson ends at once in the rows where the toggle already agrees with isGearDown, and waits
  // in the other two.
  const GearCase cases[] = {
      {false, false, true},
      {false, true, false},
      {true, true, true},
      {true, false, false},
  };
  for (const GearCase& c : cases) {
    // A lesson that ends closes the panel, so it is opened again for each row; otherwise the check
    // below would pass on the previous row's result.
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
      // Flipping the toggle makes the waiting rows agree with their lesson, so by the end each row
      // has closed both lesson and panel. The setter raises no change event, so the lesson has to
      // notice by reading the toggle.
      gear->SetIsOnWithoutNotify(!c.gearOn);  // the player does what it asks
      Steps(1);
      EXPECT_FALSE(lesson.Owner().ActiveSelf()) << row;
      EXPECT_FALSE(hud->tutorial_UI->ActiveSelf()) << row;
    }
  }
}

// The pitch and turn lessons measure from where the jet was when they came up, so a jet already
// high or already turned has still to do it; the turn counts either way and across north.
TEST_F(TutorialTest, PitchAndTurnLessonsWaitForAClimbOrATurnFromWhereTheyBegan) {
  platform::Transform& t = jet->GetTransform();
  struct Move {
    const char* name;
    bool pitch;
    // Both yaws are headings, not amounts to turn by: from 170 to -170 is a turn of 20 degrees
    // through 180, and from 160 to -140 one of 60. A plain subtraction would give 340 and 300 and
    // end both.
    float startYaw, height, yaw;  // degrees, metres above the start
    bool ends;
  };
  const Move moves[] = {
      {"climb 24", true, 0, 24, 0, false},
      {"climb 25", true, 0, 25, 0, true},
      {"dive 60", true, 0, -60, 0, false},
      {"turn right 45", false, 0, 0, 45, true},
      {"turn left 50", false, 0, 0, -50, true},
      {"turn 40", false, 0, 0, 40, false},
      {"across north 20", false, 170, 0, -170, false},
      {"across north 60", false, 160, 0, -140, true},
  };
  for (const Move& m : moves) {
    t.SetPosition({0, 400, 0});
    t.SetEulerAngles({0, m.startYaw, 0});
    // The two branches make different lesson types, so one is cast to the shared base to give the
    // conditional a common type.
    game::TutorialLesson* lesson =
        m.pitch ? static_cast<game::TutorialLesson*>(&MakeLesson<game::PitchTutorial>("Pitch"))
                : &MakeLesson<game::TurnTutorial>("Turn");
    hud->tutorial_UI->SetActive(true);
    lesson->Owner().SetActive(true);
    // The lesson takes its starting height and heading in these steps, before the jet is moved.
    // Moving it earlier would make the new pose the starting point, and no row would end.
    Steps(2);
    ASSERT_TRUE(lesson->Owner().ActiveSelf()) << m.name << ": nothing done yet";
    // The start is at 400 m, far above the 25 m climb asked for, so a lesson that looked at
    // altitude alone would already have ended at the check above.
    t.SetPosition({0, 400 + m.height, 0});
    t.SetEulerAngles({0, m.yaw, 0});
    Steps(1);
    EXPECT_EQ(!lesson->Owner().ActiveSelf(), m.ends) << m.name;
    EXPECT_EQ(!hud->tutorial_UI->ActiveSelf(), m.ends) << m.name << ": the overlay goes with the last lesson";
    if (m.ends) {
      EXPECT_TRUE(Active(lesson->toTurnOn_Disable[0])) << m.name << ": the HUD is put back";
    }
    lesson->Owner().SetActive(false);  // a lesson left waiting must not judge the next case
  }
}

TEST_F(TutorialTest, TurboLessonEndsWhenTheTurboIsLitNotWhileItIsOverheated) {
  auto& lesson = MakeLesson<game::TurboTutorial>("Turbo");
  hud->tutorial_UI->SetActive(true);
  lesson.Owner().SetActive(true);
  jet->inputTurbo = false;
  Steps(3);
  EXPECT_TRUE(lesson.Owner().ActiveSelf());
  // The input and the overheat flag are set together, so the step sees a turbo that is asked for
  // but cannot fire; clearing the flag alone then ends the lesson.
  jet->inputTurbo = true;
  jet->turboOverheat = true;
  Steps(1);
  EXPECT_TRUE(lesson.Owner().ActiveSelf()) << "an overheated turbo does not fire";
  jet->turboOverheat = false;
  Steps(1);
  EXPECT_FALSE(lesson.Owner().ActiveSelf());
  EXPECT_TRUE(Active(lesson.toTurnOn_Disable[0]));
  EXPECT_FALSE(hud->tutorial_UI->ActiveSelf());
}

TEST_F(TutorialTest, TutorialManagerIsOneOfAKindAndSwitchesSingleLessonsOn) {
  SceneObject& first = scene->CreateObject("Tutorials");
  auto* manager = first.AddComponent<game::TutorialManager>();
  SceneObject& second = scene->CreateObject("MoreTutorials");
  second.AddComponent<game::TutorialManager>();
  // A Ref and not the plain reference above, because it turns empty when its object is destroyed,
  // which is what the second manager's object is expected to be after one step.
  platform::Ref<SceneObject> secondRef = &second;
  Steps(1);
  EXPECT_EQ(game::TutorialManager::instance.Get(), manager);
  EXPECT_FALSE(secondRef);

  // Wired and called by name, as scene data and the console do.
  const platform::TypeInfo* type = platform::TypeRegistry::Get().Find("TutorialManager");
  ASSERT_NE(type, nullptr);
  const platform::WorldResolver resolver;
  // Each pair is an operation's registered name and the field holding the lesson it switches on.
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
    // The field is given as text, "@" and the object's name, and the resolver turns it into the
    // object, so each lesson needs a name of its own.
    ASSERT_EQ(field->set(*manager, "@" + lesson.Name(), resolver), "") << op[1];
  }
  for (std::size_t i = 0; i < std::size(ops); ++i) {
    const platform::OperationInfo* op = type->FindOperation(ops[i][0]);
    ASSERT_NE(op, nullptr) << ops[i][0];
    platform::Json result;
    ASSERT_EQ(op->call(*manager, {}, resolver, result), "") << ops[i][0];
    // The operations add up: after the third call lessons 0 to 2 are on and 3 and 4 still off.
    // This shows that each call switches on its own lesson and leaves the others as they were.
    for (std::size_t j = 0; j < std::size(ops); ++j)
      EXPECT_EQ(lessons[j]->ActiveSelf(), j <= i) << ops[i][0] << " then " << ops[j][1];
  }
  manager->speedTutorial.Reset();
  manager->SpeedTutorial();  // an unset lesson is skipped
}

}  // namespace
