// The landing level's help, on the shipped content: the dial's band, the approach lights, the
// low-speed warning and the landing lessons in their order.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "flight/touchdown.h"
#include "hud/speedo_meter.h"
#include "hud/stall_warning.h"
#include "hud/ui_manager.h"
#include "level_fixture.h"
#include "missions/glide_path.h"

using namespace game;

namespace {

// The first landing level (chapter and level from 0) and a level with no landing.
constexpr int kLandingChapter = 0, kLandingLevel = 4;
constexpr int kRingChapter = 0, kRingLevel = 0;

// The helpers reach the HUD, the jet and the sounds through the level that is loaded, so
// StartLevel has to succeed before they are called.
class LevelLandingHelpTest : public LevelFixture {
 protected:
  // Looked up by its path on each call rather than kept, so it belongs to the scene StartLevel has
  // just loaded.
  StallWarning& Warning() {
    auto* w = world.FindObject("HUD/Canvas/Play/StallWarning")->GetComponent<StallWarning>();
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // Also false when there is no sound manager at all. The warning test therefore expects true once
  // before it expects silence.
  bool WarningSounds() { return SoundManager::instance && SoundManager::instance->IsPlaying("stallwarning"); }
  // Holds the jet high in the air at `speed` for a few frames.
  void FlyAt(float speed) {
    // The slider goes with the speed: the throttle drives the jet, and left at its old setting it
    // would pull the speed away during the three frames.
    UI_Manager::instance->acceleration->SetValue(speed);
    PlayerJet().currentSpeed = speed;
    PlayerJet().GetTransform().SetPosition({0, 150, -1200});
    Frames(3);
  }
  // Sets the jet down on the runway, slow, on its wheels.
  void PutOnRunway() {
    UI_Manager::instance->landingGear->SetIsOn(true);
    UI_Manager::instance->acceleration->SetValue(20);
    PlayerJet().currentSpeed = 20;
    PlayerJet().GetTransform().SetPosition({0, 1.5f, 100});
    // The quaternion takes w first, so this is the identity: wings level and nose along +Z.
    PlayerJet().GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    GameSeconds(1);
    // Checked here so that a warning that has gone quiet can be put down to the wheels being on
    // the runway and not to a jet still settling.
    ASSERT_TRUE(PlayerJet().isGrounded && PlayerJet().touchedDown);
  }
};

TEST_F(LevelLandingHelpTest, TheDialsBandCoversTheTouchDownSpeeds) {
  ASSERT_TRUE(StartLevel(kLandingChapter, kLandingLevel));
  UI_Manager::instance->OnConfirmBreafing();
  Frames(1);
  SpeedoMeter& dial = *UI_Manager::instance->speedoMeter;
  const float landing = PlayerJet().landingSpeed;
  // Compared exactly, not within a tolerance: the dial has to take both ends from the jet's
  // landing speed and the touch-down rule, so a separate number that merely came close would fail.
  EXPECT_EQ(dial.BandLow(), landing);
  EXPECT_EQ(dial.BandHigh(), Touchdown::SpeedLimit(landing));
  const platform::ui::ImageView& band = *dial.landingBand;
  // The ring starts at the needle's angle for the landing speed and sweeps to the band's top.
  const float turned = band.GetTransform().LocalEulerAngles().z - dial.NeedleAngle(landing);
  // The remainder folds the difference into -180 to 180, so angles that differ by whole turns
  // count as equal: 359.995 becomes -0.005 and passes.
  EXPECT_NEAR(std::remainder(turned, 360.0f), 0, 0.01f);
  // The fill is a fraction of a full circle, so 0.1 would stand for 36 degrees of needle travel.
  EXPECT_NEAR(band.fillAmount * 360, std::fabs(dial.NeedleAngle(landing) - dial.NeedleAngle(dial.BandHigh())),
              0.01f);
  EXPECT_GT(band.fillAmount, 0.02f) << "a band too thin to see";
  // When the needle's angle falls as the speed rises it turns clockwise, and the band has to fill
  // the same way or it would cover the speeds below landing speed.
  EXPECT_EQ(band.fillClockwise, dial.maxSpeedArrowAngle < dial.minSpeedArrowAngle);
}

TEST_F(LevelLandingHelpTest, ApproachLightsLeadDownToTheSpotFromTheLevelsStart) {
  ASSERT_TRUE(StartLevel(kLandingChapter, kLandingLevel));
  platform::SceneObject* spot = world.FindObject("Chapters/Chapter1/Level3/Spot");
  ASSERT_NE(spot, nullptr);
  const GlidePath& path = *spot->GetComponent<GlidePath>();
  std::vector<platform::SceneObject*> lights;
  // The lights are direct children of the spot and are told from its other children by name alone.
  for (const auto& child : spot->Children())
    if (child->Name() == "GlideLight") lights.push_back(child.get());
  ASSERT_EQ(lights.size(), static_cast<std::size_t>(2 * path.pairs));
  const glm::vec3 start = world.FindObject("Chapters/Chapter1/Level3/Start")->GetTransform().Position();
  const GlidePath::Approach a = path.ApproachFrom(start);
  EXPECT_GT(glm::dot(a.direction, spot->GetTransform().Position() - start), 0) << "flown towards the spot";
  for (const platform::SceneObject* light : lights) {
    const glm::vec3 p = light->GetTransform().Position();
    // Distance still to fly to the aim point, measured along the approach. An offset square to
    // that direction drops out of the dot product, so both lights of a pair can be judged alike.
    const float back = glm::dot(a.aim - p, a.direction);
    EXPECT_GT(back, 0) << "every light is short of the aim point, on the start's side";
    // The angle of each light as seen from the aim point. On a 3 degree slope, for example, a
    // light 100 m back would hang about 5.2 m above the aim point.
    EXPECT_NEAR(std::atan2(p.y - a.aim.y, back) * 180 / 3.14159265f, path.slopeDegrees, 0.05f);
  }
  // The storm landing starts north of its spot: its lights come in from the north end.
  const platform::SceneObject* north = world.FindObject("Chapters/Chapter3/Level4/Spot");
  ASSERT_NE(north, nullptr);
  const glm::vec3 northStart = world.FindObject("Chapters/Chapter3/Level4/Start")->GetTransform().Position();
  // Only the first chapter's level was started; this spot is asked for its approach directly, from
  // its own level's start.
  const GlidePath::Approach b = north->GetComponent<GlidePath>()->ApproachFrom(northStart);
  EXPECT_LT(b.direction.z, -0.99f);
  // The jet flies towards -Z here, so an aim point with the larger z is one it reaches before the
  // spot's centre.
  EXPECT_GT(b.aim.z, north->GetTransform().Position().z);
}

TEST_F(LevelLandingHelpTest, TheWarningSpeaksNearLandingSpeedOnALandingLevelAndStaysQuietOnTheGround) {
  ASSERT_TRUE(StartLevel(kLandingChapter, kLandingLevel));
  UI_Manager::instance->OnConfirmBreafing();
  GameSeconds(8);  // control handed over, every sound channel made
  const float landing = PlayerJet().landingSpeed;
  FlyAt(landing + 10);
  EXPECT_FALSE(Warning().showing) << "fast";
  // One unit above the margin and then half the margin bracket the limit, which on a landing level
  // lies above the landing speed itself.
  FlyAt(landing + Warning().margin + 1);
  EXPECT_FALSE(Warning().showing) << "in the band, clear of its foot";
  FlyAt(landing + Warning().margin / 2);
  EXPECT_TRUE(Warning().showing);
  EXPECT_TRUE(Warning().label->ActiveSelf());
  EXPECT_TRUE(WarningSounds());
  // The jet is set down slow, so the silence that follows has to come from the ground contact and
  // not from a gain in speed.
  PutOnRunway();
  EXPECT_FALSE(Warning().showing) << "on the ground";
  EXPECT_FALSE(Warning().label->ActiveSelf());
  EXPECT_FALSE(WarningSounds());
}

TEST_F(LevelLandingHelpTest, ElsewhereTheWarningWaitsForARealStall) {
  ASSERT_TRUE(StartLevel(kRingChapter, kRingLevel));
  UI_Manager::instance->OnConfirmBreafing();
  GameSeconds(8);
  const float landing = PlayerJet().landingSpeed;
  // The same speed that sets the warning off on the landing level. Here it has to stay quiet until
  // the speed drops below landing speed, as the second call does.
  FlyAt(landing + Warning().margin / 2);
  EXPECT_FALSE(Warning().showing) << "no nagging away from a landing";
  FlyAt(landing - 3);
  EXPECT_TRUE(Warning().showing);
}

TEST_F(LevelLandingHelpTest, LandingLessonsTeachTheBandTheGearAndTheLightsInTurn) {
  ASSERT_TRUE(StartLevel(kLandingChapter, kLandingLevel));
  platform::SceneObject* overlay = world.FindObject("HUD/Canvas/Tutorial");
  // Reads the lesson's own switch, which says nothing about its parent, so the overlay is checked
  // separately.
  auto shown = [&](const char* lesson) { return overlay->Find(lesson)->ActiveSelf(); };
  UI_Manager::instance->OnConfirmBreafing();
  Frames(1);
  EXPECT_TRUE(shown("SpeedDownLesson"));
  // Only the throttle is moved; the jet slows down by itself during the next eight seconds, and
  // the lesson ends once its speed is in the band.
  UI_Manager::instance->acceleration->SetValue(PlayerJet().landingSpeed + 5);
  GameSeconds(8);
  EXPECT_FALSE(shown("SpeedDownLesson")) << "inside the band";
  EXPECT_TRUE(shown("GearDownLesson"));
  UI_Manager::instance->landingGear->SetIsOn(true);
  Frames(2);
  EXPECT_FALSE(shown("GearDownLesson"));
  EXPECT_TRUE(shown("ApproachLesson"));
  EXPECT_TRUE(overlay->ActiveSelf());
  // The gear is already down, so what is new to the approach lesson is the touch-down.
  PutOnRunway();
  EXPECT_FALSE(shown("ApproachLesson"));
  EXPECT_FALSE(overlay->ActiveSelf()) << "the last lesson clears the overlay";
}

}  // namespace
