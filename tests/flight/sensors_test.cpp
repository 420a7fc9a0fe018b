/*
 * Checks the jet's sensors against small hand-built scenes: the altitude reading with its label,
 * slider and shadow, and the crash colliders that flag a hit. Each test makes a jet in the air,
 * lets a step or more run so that its parts register, puts something in its way or moves it, and
 * steps again before looking. Which jet the session holds as playerJet decides whether a crash
 * also fails the level.
 */
#include <cstdio>

#include "flight/simple_air_plane_collider.h"
#include "flight_fixture.h"
#include "missions/check_points.h"
#include "missions/collectables.h"

namespace {

using SensorTest = FlightFixture;

// The box is centred on the given point and 2 deep along z, so one placed 2 ahead of the jet has
// its near face 1 ahead. The scene owns the object.
platform::SceneObject& Obstacle(platform::Scene& scene, glm::vec3 at) {
  platform::SceneObject& o = scene.CreateObject("Obstacle");
  o.GetTransform().localPosition = at;
  o.AddComponent<platform::physics::BoxCollider>()->size = {20, 20, 2};
  return o;
}

// An object already marked for destruction can still be listed among the roots, so it is not
// counted.
int Explosions(platform::World& world) {
  int n = 0;
  for (const auto& scene : world.LoadedScenes())
    for (const auto& root : scene->Roots())
      if (root->Name() == "CrashExplosion" && !root->DestroyPending()) ++n;
  return n;
}

TEST_F(SensorTest, AltitudeFollowsTheGroundWithinRangeAndFreezesAboveIt) {
  MakeJet({0, 100, 0}, 100, false);
  jet->jetShadow = &scene->CreateObject("Shadow");
  Steps(2);
  EXPECT_FALSE(jet->touchedDown);
  EXPECT_NEAR(sensor->currentAltitude, 100, 0.1f);
  EXPECT_NEAR(jet->jetShadow->GetTransform().Position().y, 0.05f, 0.01f);
  EXPECT_NEAR(jet->jetShadow->GetTransform().Position().z, jet->GetTransform().Position().z, 0.01f);
  // The expected text is built from the sensor's own reading, not from 100, because the reading is
  // only near 100.
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.2f", static_cast<double>(sensor->currentAltitude));
  EXPECT_EQ(altText->text, expected);
  EXPECT_FLOAT_EQ(hud->altitudeSlider->Value(), sensor->currentAltitude);
  jet->GetTransform().localPosition.y = 400;  // above the 300 m ray
  // Taken after the jet was moved but before a step runs, so this is still the shadow's old place,
  // which it must keep.
  const glm::vec3 shadow = jet->jetShadow->GetTransform().Position();
  Steps(2);
  EXPECT_FALSE(jet->touchedDown);
  EXPECT_NEAR(sensor->currentAltitude, 100, 0.1f);
  EXPECT_EQ(jet->jetShadow->GetTransform().Position(), shadow);
  EXPECT_EQ(altText->text, expected);
}

TEST_F(SensorTest, CheckpointsPickupsAndOwnPartsRaiseNoFlag) {
  MakeJet({0, 100, 0}, 0, false);
  Steps(1);
  ASSERT_EQ(jet->airPlaneColliders.size(), 1u);
  for (int kind = 0; kind < 2; ++kind) {
    platform::SceneObject& o = Obstacle(*scene, jet->GetTransform().Position());
    if (kind == 0)
      o.AddComponent<game::CheckPoints>();
    else
      o.AddComponent<game::Collectables>();
    o.GetComponent<platform::physics::BoxCollider>()->isTrigger = true;
    // Turns null when the object is destroyed, which tells below whether the pickup is still there
    // to remove.
    const platform::Ref<platform::SceneObject> ref = &o;
    Steps(2);
    EXPECT_FALSE(jet->airPlaneColliders[0]->collideSometing) << kind;
    EXPECT_FALSE(jet->planeIsDead) << kind;
    if (ref) platform::Destroy(*ref);  // a star pickup has already removed itself
    Steps(1);
  }
}

TEST_F(SensorTest, TwoHitsInOneStepMakeOneCrashAndAnEmptyTailGroupIsSkipped) {
  MakeJet({0, 100, 0}, 100, false);
  session->crashExplosion = "Effects/CrashExplosion";
  session->playerJet = jet;
  // Added before the first step, because the jet has its list of crash colliders by the end of
  // that step.
  platform::SceneObject& second = jet->crashCollidersRoot->CreateChild("Wing");
  second.AddComponent<platform::physics::BoxCollider>()->size = {8, 0.3f, 1};
  jet->rightFlapers = {&jet->Owner().CreateChild("RightAileron")};
  jet->leftFlapers = {&jet->Owner().CreateChild("LeftAileron")};
  Steps(1);
  ASSERT_EQ(jet->airPlaneColliders.size(), 2u);
  Obstacle(*scene, jet->GetTransform().Position() + glm::vec3(0, 0, 2));
  Steps(2);
  EXPECT_TRUE(jet->planeIsDead);
  // One explosion each for the right and left groups. A second crash from the second hit would
  // make four.
  EXPECT_EQ(Explosions(world), 2);
  for (const auto& s : jet->airPlaneColliders) {
    EXPECT_FALSE(s->collideSometing) << "the crash test clears every flag";
    EXPECT_FALSE(s->Owner().GetComponent<platform::Collider>()->isTrigger);
  }
  EXPECT_FALSE(jet->rb->isKinematic);
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.7f);
  // After the crash the step still tracks the throttle and the state, but never crashes again.
  throttle->SetValue(33);
  // Set by hand to imitate a new hit; a crash test that still ran would clear it and add
  // explosions.
  jet->airPlaneColliders[0]->collideSometing = true;
  Steps(3);
  EXPECT_FLOAT_EQ(jet->defaultSpeed, 33);
  EXPECT_EQ(Explosions(world), 2);
  EXPECT_TRUE(jet->airPlaneColliders[0]->collideSometing) << "nobody reads the flags once dead";
}

TEST_F(SensorTest, AnotherAircraftsCrashDoesNotFailThePlayersLevel) {
  MakeJet({0, 100, 0}, 100, false);
  Steps(1);
  ASSERT_NE(session->playerJet.Get(), jet);
  // Same obstacle as in the two-hit test; here the session does not hold this jet as its player,
  // so time keeps its normal scale.
  Obstacle(*scene, jet->GetTransform().Position() + glm::vec3(0, 0, 2));
  Steps(2);
  EXPECT_TRUE(jet->planeIsDead);
  EXPECT_FALSE(session->IsLevelFailed());
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1.0f);
}

}  // namespace
