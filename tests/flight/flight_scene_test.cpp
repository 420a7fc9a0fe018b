/*
 * Flies the FlightTest scene through the player's own controls and checks a take-off with gear
 * retraction, a crash into the hill and a full circuit that ends in a stop. SetUp() loads the
 * scene and picks up its jet; the tests then set the throttle slider and input axes, advance the
 * world in steps and read the jet's state back. The flying is open loop: no input is corrected
 * along the way, so later checks depend on the exact length of the earlier ones.
 */
#include "platform/audio/audio_source.h"

#include "audio/sound_manager.h"
#include "flight_fixture.h"

namespace {

// The FlightTest scene flown as a player would: throttle slider, stick, gear toggle.
class FlightSceneTest : public FlightFixture {
 protected:
  // Borrowed from the game manager in SetUp(), never deleted here.
  Jet* player = nullptr;
  // Services must be running before the scene loads, and two steps pass before the game manager is
  // asked for its jet. A fatal failure here keeps the test body from running, so the tests use
  // player unchecked.
  void SetUp() override {
    StartServices();
    platform::Scene* loaded = world.LoadSceneNow("FlightTest");
    ASSERT_NE(loaded, nullptr);
    world.SetActiveScene(*loaded);  // as the scene manager does, so made objects go with the level
    Steps(2);
    player = game::GameManager::instance->playerJet.Get();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(game::UI_Manager::instance->acceleration->Owner().Path(), "HUD/Canvas/Throttle");
  }
  // Adding a half before the cast rounds to the nearest step; a quotient of 24.999 gives 25 steps
  // instead of 24.
  void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
  // The jet must stay on the ground for the whole 8 s run and reach landingSpeed before the nose
  // comes up. Negative Vertical pulls; pull is how long, so it sets how steep the climb becomes.
  void TakeOff(float pull) {
    game::UI_Manager::instance->acceleration->SetValue(110);
    Seconds(8);
    ASSERT_TRUE(player->isGrounded);
    ASSERT_GE(player->currentSpeed, player->landingSpeed);
    Axis("Vertical", -1);
    Seconds(pull);
    Axis("Vertical", 0);
  }
  void Hold(const char* axis, float value, float seconds) {
    Axis(axis, value);
    Seconds(seconds);
    Axis(axis, 0);
  }
};

TEST_F(FlightSceneTest, TakesOffClimbsPastSeventyAndRaisesTheGear) {
  platform::ui::Toggle* gearToggle = game::UI_Manager::instance->landingGear.Get();
  EXPECT_TRUE(player->isGrounded);
  EXPECT_FALSE(gearToggle->interactable);
  const float startZ = player->GetTransform().Position().z;
  TakeOff(0.4f);
  EXPECT_FALSE(player->isGrounded);
  EXPECT_TRUE(player->rb->isKinematic);
  EXPECT_LT(player->GetTransform().Position().z - startZ, 600) << "a take-off run of a few hundred metres";
  // The cap of 500 steps turns a jet that never climbs into a failed check below instead of an
  // endless loop.
  for (int i = 0; i < 500 && player->groundCheck->currentAltitude < 70; ++i)
    Steps(1);
  Steps(1);
  EXPECT_TRUE(gearToggle->interactable);
  // The toggle acts on the jet within this call, so gear and wheels are checked before another
  // step runs.
  gearToggle->SetIsOn(false);
  EXPECT_FALSE(player->islandingGear);
  EXPECT_FALSE(player->wheelColliders->ActiveSelf());
  Steps(1);
  EXPECT_EQ(player->airplaneState, Jet::AirplaneState::Flying);
  const float heading = player->GetTransform().EulerAngles().y;
  Axis("Horizontal", 1);
  Seconds(0.5f);
  Axis("Horizontal", 0);
  Axis("Vertical", -1);
  Seconds(1.5f);
  Axis("Vertical", 0);
  EXPECT_GT(std::abs(player->GetTransform().EulerAngles().y - heading), 10) << "a banked pull turns";
  EXPECT_FALSE(player->planeIsDead);
}

TEST_F(FlightSceneTest, FlyingIntoTheHillCrashes) {
  // A pull of 0.1 s instead of 0.4 s leaves the climb too shallow to clear the hill.
  TakeOff(0.1f);
  for (int i = 0; i < 3000 && !player->planeIsDead; ++i)
    Steps(1);
  ASSERT_TRUE(player->planeIsDead);
  game::SoundManager* sounds = game::SoundManager::instance.Get();
  ASSERT_NE(sounds, nullptr);
  const game::Sound* crash = nullptr;
  for (const auto& row : sounds->sounds)
    if (row.name == "crash") crash = &row;
  ASSERT_NE(crash, nullptr);
  ASSERT_TRUE(crash->source);
  EXPECT_TRUE(crash->source->IsPlaying());
  int explosions = 0;
  for (const auto& loaded : world.LoadedScenes())
    for (const auto& root : loaded->Roots())
      if (root->Name() == "CrashExplosion") ++explosions;
  EXPECT_EQ(explosions, 3) << "one at each control-surface group";
  EXPECT_FLOAT_EQ(game::GameManager::instance->radialBlur->grayAmount, 1);
}

// The whole circuit, open loop as a pilot script would fly it: gear up past 70, a knife-edge turn
// back, gear down, a shallow descent, throttle cut just above the ground and a roll-out to a stop.
TEST_F(FlightSceneTest, TakesOffTurnsBackAndLandsToAStop) {
  game::UI_Manager* controls = game::UI_Manager::instance.Get();
  game::GameManager* level = game::GameManager::instance.Get();
  Seconds(1);
  EXPECT_TRUE(level->hasLanded) << "standing still on the runway already counts as landed";
  TakeOff(0.5f);
  ASSERT_FALSE(player->isGrounded);
  // Standing on the runway set this flag, so it is cleared in the air; the true at the end can
  // then come only from the landing.
  level->hasLanded = false;
  Seconds(3);
  ASSERT_GE(player->groundCheck->currentAltitude, 70);
  ASSERT_TRUE(controls->landingGear->interactable);
  controls->landingGear->SetIsOn(false);
  controls->acceleration->SetValue(75);
  Hold("Vertical", 1, 0.5f);
  Seconds(1);
  const float heading = player->GetTransform().EulerAngles().y;
  Hold("Horizontal", 1, 0.9f);
  Seconds(1.5f);
  Hold("Vertical", -1, 4.5f);
  Hold("Horizontal", -1, 0.9f);
  Seconds(1.5f);
  const glm::vec3 back = player->GetTransform().EulerAngles();
  // Plain subtraction works for a half turn even across north: 350 to 170 and 10 to 190 both
  // differ by 180.
  EXPECT_NEAR(std::abs(back.y - heading), 180, 2) << "heading back down the field";
  // Maps the roll to a signed angle around 0, so 359 becomes -1 and passes as nearly level.
  EXPECT_NEAR(std::fmod(back.z + 180, 360) - 180, 0, 2) << "wings level again";
  EXPECT_FALSE(player->islandingGear);

  controls->acceleration->SetValue(62);
  controls->landingGear->SetIsOn(true);
  EXPECT_TRUE(player->islandingGear);
  EXPECT_TRUE(player->wheelColliders->ActiveSelf());
  Seconds(2.5f);
  // This push starts the descent, and the equally long pull after 6.4 s takes it out again just
  // above the ground.
  Hold("Vertical", 1, 0.3f);
  Seconds(6.4f);
  Hold("Vertical", -1, 0.3f);
  EXPECT_LT(player->groundCheck->currentAltitude, 8);
  EXPECT_FALSE(player->touchedDown);
  controls->acceleration->SetValue(0);
  for (int i = 0; i < 500 && !player->isGrounded; ++i)
    Steps(1);
  ASSERT_TRUE(player->isGrounded);
  EXPECT_FALSE(player->rb->isKinematic);
  EXPECT_EQ(player->airplaneState, Jet::AirplaneState::Landing);
  EXPECT_GT(player->currentSpeed, 40) << "touched down fast, still rolling";
  EXPECT_FALSE(level->hasLanded);
  Seconds(25);
  EXPECT_FALSE(player->planeIsDead);
  EXPECT_TRUE(player->isGrounded);
  EXPECT_LE(player->currentSpeed, 5);
  EXPECT_TRUE(level->hasLanded);
  EXPECT_GT(player->GetTransform().Position().z, -1000) << "stopped before the end of the field";
}

}  // namespace
