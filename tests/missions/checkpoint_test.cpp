/*
 * Moves probes and jets into trigger volumes and checks what each one changes in the HUD, session,
 * mission, player record and scene. A test builds a volume, links the objects it may touch, then
 * makes contact through the fixture's Enter, Leave and Pass helpers or by setting a position and
 * stepping the world. Objects are usually put in the state opposite to the expected one first, so
 * an effect that did not run shows up. One table-driven test covers the checkpoint kinds; the
 * others cover repeated passes, jets, chaining, saved stars, crash sites, and the pick-up and
 * button triggers.
 */
#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"

#include "checkpoint_fixture.h"
#include "missions/collectables.h"
#include "missions/enable_button.h"
#include "state/data_handler.h"

namespace {

using game::CheckPoints;
using game::CheckPointType;
using platform::SceneObject;
using platform::render::ParticleSystem;

using CheckpointTest = CheckpointFixture;

// Everything a kind may touch, wired to one checkpoint.
struct Wiring {
  // Wire fills the first four by position, so their order here must match its braces; the rest are
  // set by name. The struct owns none of them.
  game::UI_Manager* hud = nullptr;
  game::GameManager* session = nullptr;
  game::Mission* mission = nullptr;
  game::PlayerRunTimeData* record = nullptr;
  game::JetAI* ai = nullptr;
  CheckPoints* cp = nullptr;
  ParticleSystem* ringA = nullptr;
  ParticleSystem* ringB = nullptr;
  SceneObject* star = nullptr;
  SceneObject* race = nullptr;
  platform::camera::FixedVirtualCamera* cam = nullptr;
};

struct KindCase {
  CheckPointType kind;
  // True when one entry disables the trigger; false for kinds that must react again, such as
  // FillAeria.
  bool firesOnce;
  std::function<void(const Wiring&)> effect;  // expectations after one entry
};

class CheckpointKindTest : public CheckpointFixture, public ::testing::WithParamInterface<KindCase> {
 public:
  // Needs MakeJet first, because the autopilot goes on the jet's object. The links are the same
  // for every kind, so one test body serves the whole table.
  Wiring Wire(CheckPointType kind) {
    Wiring w{hud, session, mission, record};
    w.cp = &Volume(kind);
    SceneObject& o = w.cp->Owner();
    w.star = &o.CreateChild("Star");
    w.ringA = o.CreateChild("RingA").AddComponent<ParticleSystem>();
    w.ringB = o.CreateChild("RingB").AddComponent<ParticleSystem>();
    // The reverse of what Flag and AirRace leave behind: they stop ring A and start ring B.
    w.ringA->Play();
    w.ringB->Stop();
    w.cp->ringA = w.ringA;
    w.cp->ringB = w.ringB;
    w.race = &scene->CreateObject("Race");
    w.race->SetActive(false);
    w.cp->race = w.race;
    SceneObject& cam = scene->CreateObject("CelebrationCam");
    w.cam = cam.AddComponent<platform::camera::FixedVirtualCamera>();
    cam.SetActive(false);
    w.cp->celebrationCam = w.cam;
    w.ai = jet->Owner().AddComponent<game::JetAI>();
    w.ai->SetEnabled(false);
    // One waypoint slot for CrashSite to overwrite; with an empty list the hand-over logs an
    // error.
    w.ai->checkPoints.resize(1);
    w.cp->ai_Path = &scene->CreateObject("AiPath");
    return w;
  }
};

TEST_P(CheckpointKindTest, EntryAppliesTheKindsEffectAndOnceOnlyKindsDisableTheirTrigger) {
  const KindCase& c = GetParam();
  MakeJet({0, 100, 0}, 100, false);
  // CrashSite finds the jet to hand over through the session, so this is set before the entry.
  session->playerJet = jet;
  const Wiring w = Wire(c.kind);
  Enter(*probe, *w.cp);
  c.effect(w);
  EXPECT_EQ(Trigger(*w.cp).Enabled(), !c.firesOnce);
}

// Final and SpecialMission have empty checks, so for them only the trigger's state after the entry
// is compared.
const KindCase kKindCases[] = {
    {CheckPointType::Flag, true,
     [](const Wiring& w) {
       EXPECT_TRUE(w.ringB->IsPlaying());
       EXPECT_FALSE(w.ringA->IsPlaying());
     }},
    {CheckPointType::Final, true, [](const Wiring&) {}},
    {CheckPointType::FinalLanded, true, [](const Wiring& w) { EXPECT_TRUE(w.session->wantedSpot); }},
    {CheckPointType::HotAirBalloon, true,
     [](const Wiring& w) {
       EXPECT_EQ(w.record->coinGaned, 30);
       EXPECT_FLOAT_EQ(w.record->expGained, 50);
     }},
    {CheckPointType::Star, true,
     [](const Wiring& w) {
       EXPECT_EQ(w.mission->gainedStars, 1);
       EXPECT_FALSE(w.star->ActiveSelf());
       // The star is also stored in prefs under its own key, which a later start reads to decide
       // whether the star stays.
       EXPECT_EQ(platform::prefs::GetInt(w.cp->StarKey()), 1);
     }},
    {CheckPointType::CrashSite, true, [](const Wiring& w) { EXPECT_TRUE(w.ai->Enabled()); }},
    {CheckPointType::AirRace, true,
     [](const Wiring& w) {
       EXPECT_TRUE(w.race->ActiveSelf());
       EXPECT_TRUE(w.ringB->IsPlaying());
       EXPECT_FALSE(w.ringA->IsPlaying());
     }},
    {CheckPointType::FireAeria, true, [](const Wiring& w) { EXPECT_TRUE(w.hud->fireFightUI->ActiveSelf()); }},
    {CheckPointType::Action, true, [](const Wiring& w) { EXPECT_TRUE(w.cam->Owner().ActiveSelf()); }},
    {CheckPointType::FillAeria, false, [](const Wiring& w) { EXPECT_TRUE(w.hud->myBoolean); }},
    {CheckPointType::SpecialMission, false, [](const Wiring&) {}},
};

INSTANTIATE_TEST_SUITE_P(AllKinds, CheckpointKindTest, ::testing::ValuesIn(kKindCases), KindName<KindCase>);

TEST_F(CheckpointTest, OnlyCrashSensorsTriggerAndASecondPassCountsNothing) {
  CheckPoints& balloon = Volume(CheckPointType::HotAirBalloon);
  // Has no crash sensor, so its pass must neither pay nor use up the trigger; the probe's later
  // pass still has to count.
  SceneObject& plain = Probe("PlainTrigger", false);
  Pass(plain, balloon);
  EXPECT_EQ(record->coinGaned, 0);
  EXPECT_TRUE(Trigger(balloon).Enabled());

  CheckPoints& flag = Volume(CheckPointType::Flag, {0, 300, 600}, "Flag");
  auto* ringA = flag.Owner().CreateChild("RingA").AddComponent<ParticleSystem>();
  flag.ringA = ringA;
  Pass(*probe, balloon);
  Pass(*probe, flag);
  ASSERT_FALSE(ringA->IsPlaying());
  // Restarted by hand to expose a second run: the first pass stopped it, and another would stop it
  // again. Likewise the coins must read 30, not 60, after two passes through the balloon.
  ringA->Play();
  Pass(*probe, balloon);
  Pass(*probe, flag);
  EXPECT_EQ(record->coinGaned, 30);
  EXPECT_TRUE(ringA->IsPlaying());
}

TEST_F(CheckpointTest, AJetWithTwoSensorsEnteringInOneStepCountsOnce) {
  MakeJet({0, 100, 0}, 0, false);
  // Added before the first step, by the end of which the jet has gathered its sensors.
  SceneObject& wing = jet->crashCollidersRoot->CreateChild("Wing");
  wing.AddComponent<platform::physics::BoxCollider>()->size = {8, 0.3f, 1};
  Steps(1);
  ASSERT_EQ(jet->airPlaneColliders.size(), 2u);
  CheckPoints& star = Volume(CheckPointType::Star);
  // The whole jet moves, so both sensors meet the star; counting per sensor would give 2.
  Enter(jet->Owner(), star);
  EXPECT_EQ(mission->gainedStars, 1);
  EXPECT_FALSE(jet->planeIsDead);
}

TEST_F(CheckpointTest, AnAutopilotedJetsCrashSensorTriggersToo) {
  MakeJet({0, 100, 0}, 0, false);
  // isAI is true by the end of the first step once this component is present, so it is added
  // before stepping.
  jet->Owner().AddComponent<game::JetAI>();
  Steps(1);
  ASSERT_TRUE(jet->isAI);
  CheckPoints& fill = Volume(CheckPointType::FillAeria);
  Enter(jet->Owner(), fill);
  EXPECT_TRUE(hud->myBoolean);
  EXPECT_FALSE(jet->planeIsDead);
}

TEST_F(CheckpointTest, FillAeriaEntryAndExitToggleTheFillFlagEveryTime) {
  CheckPoints& fill = Volume(CheckPointType::FillAeria);
  // The second round shows that the trigger is still live after an entry and an exit.
  for (int pass = 0; pass < 2; ++pass) {
    Enter(*probe, fill);
    EXPECT_TRUE(hud->myBoolean) << pass;
    Leave(*probe);
    EXPECT_FALSE(hud->myBoolean) << pass;
  }
}

TEST_F(CheckpointTest, ChainingHidesTheMarkerAndShowsTheNextEvenWithoutAMarker) {
  for (bool withMarker : {true, false}) {
    // Each round has its own places, z 300 and 900 with a marker, 600 and 1200 without, so the
    // second round does not run into volumes left by the first.
    CheckPoints& first = Volume(CheckPointType::Flag, {0, 300, withMarker ? 300.0f : 600.0f}, "First");
    SceneObject& marker = first.Owner().CreateChild("Marker");
    if (withMarker) first.HUD = &marker;
    CheckPoints& second = Volume(CheckPointType::Final, {0, 300, withMarker ? 900.0f : 1200.0f}, "Second");
    second.Owner().SetActive(false);
    first.nextCheckPoint = &second.Owner();
    Pass(*probe, first);
    // The marker child exists in both rounds but is linked to HUD only in the first. Unlinked, it
    // stays visible, and the null link must not stop the chain.
    EXPECT_EQ(marker.ActiveSelf(), !withMarker) << withMarker;
    EXPECT_TRUE(second.Owner().ActiveSelf()) << withMarker;
  }
}

TEST_F(CheckpointTest, ATutorialCheckpointOpensThePanelHolderAndTheLesson) {
  CheckPoints& cp = Volume(CheckPointType::Flag);
  SceneObject& lesson = scene->CreateObject("Lesson");
  lesson.SetActive(false);
  cp.hasTutorial = true;
  cp.theTutorial = &lesson;
  Enter(*probe, cp);
  EXPECT_TRUE(hud->tutorial_UI->ActiveSelf());
  EXPECT_TRUE(lesson.ActiveSelf());
}

struct StarCase {
  int chapter, level;
  bool presentOnRestart;
};

TEST_F(CheckpointTest, ACollectedStarIsKeyedByLevelAndAbsentWhenThatLevelIsPlayedAgain) {
  auto* handler = scene->CreateObject("DataHandler").AddComponent<game::DataHandler>();
  // The key is built from the selected indices, so they are set before the star is entered.
  handler->data->selectedChapterIndex = 0;
  handler->data->selectedLevelIndex = 3;
  CheckPoints& star = Volume(CheckPointType::Star, {0, 300, 300}, "Star2");
  // Object name, chapter, hyphen, level: Star2 in chapter 0, level 3. Renaming the object changes
  // the key, so a star saved under the old name is no longer found.
  EXPECT_EQ(star.StarKey(), "Star20-3");
  Enter(*probe, star);
  platform::prefs::Save();
  platform::prefs::Reload();  // as a later run reads it

  // The same level, its neighbour, and a chapter with the two indices swapped, which would fail if
  // their order did not matter.
  const StarCase cases[] = {{0, 3, false}, {0, 4, true}, {3, 0, true}};
  for (const StarCase& c : cases) {
    handler->data->selectedChapterIndex = c.chapter;
    handler->data->selectedLevelIndex = c.level;
    platform::Scene& again = world.CreateScene("Restart");
    SceneObject& o = again.CreateObject("Star2");
    o.AddComponent<platform::physics::BoxCollider>()->isTrigger = true;
    // Set before stepping, because the star looks for its key during that step and deactivates
    // itself when it is found.
    o.AddComponent<CheckPoints>()->setCheckPoint = CheckPointType::Star;
    Steps(1);
    EXPECT_EQ(o.ActiveSelf(), c.presentOnRestart) << c.chapter << "-" << c.level;
    world.UnloadScene(again);
    Steps(1);
  }
}

TEST_F(CheckpointTest, CrashSiteHandsThePlayerJetToItsAutopilot) {
  MakeJet({0, 100, 0}, 0, false);
  session->playerJet = jet;
  auto* ai = jet->Owner().AddComponent<game::JetAI>();
  ai->SetEnabled(false);
  SceneObject& oldWaypoint = scene->CreateObject("Old");
  // Shows that slot 0 is replaced, not added to; the autopilot's current target changes with it.
  ai->checkPoints = {&oldWaypoint};
  SceneObject& completeCam = scene->CreateObject("CompleteCam");
  jet->completeCam = completeCam.AddComponent<platform::camera::FixedVirtualCamera>();

  CheckPoints& site = Volume(CheckPointType::CrashSite);
  auto* smoke = site.Owner().AddComponent<ParticleSystem>();
  smoke->Play();
  SceneObject& wreck = site.Owner().CreateChild("Wreck");
  SceneObject& path = scene->CreateObject("AiPath");
  // For a crash site the marker is also what the completion camera is made to look at.
  site.HUD = &wreck;
  site.ai_Path = &path;
  platform::log::Capture log;
  Enter(*probe, site);
  EXPECT_FALSE(smoke->IsPlaying());
  EXPECT_TRUE(ai->Enabled());
  EXPECT_EQ(ai->target.Get(), &path);
  EXPECT_EQ(ai->checkPoints[0].Get(), &path);
  EXPECT_EQ(jet->completeCam->lookAt.Get(), &wreck);
  EXPECT_FALSE(Trigger(site).Enabled());
  EXPECT_EQ(log.Count(platform::log::Level::Error), 0);
}

TEST_F(CheckpointTest, CrashSiteWithNoAutopilotToTakeOverLogsOneErrorAndStillFinishes) {
  for (bool hasAi : {false, true}) {
    MakeJet({hasAi ? 0.0f : 60.0f, 100, 0}, 0, false);
    session->playerJet = jet;
    if (hasAi) jet->Owner().AddComponent<game::JetAI>()->SetEnabled(false);  // no waypoint slot
    CheckPoints& site = Volume(CheckPointType::CrashSite, {0, 300, hasAi ? 300.0f : 600.0f});
    site.ai_Path = &scene->CreateObject("AiPath");
    CheckPoints& next = Volume(CheckPointType::Flag, {0, 300, hasAi ? 900.0f : 1200.0f}, "Next");
    next.Owner().SetActive(false);
    site.nextCheckPoint = &next.Owner();
    // Opened just before the entry, so it counts this hand-over alone. A missing JetAI and an
    // empty waypoint list each give one error.
    platform::log::Capture log;
    Enter(*probe, site);
    EXPECT_EQ(log.Count(platform::log::Level::Error), 1) << hasAi;
    EXPECT_FALSE(Trigger(site).Enabled()) << hasAi;
    // The error must not cut the entry short, or the next checkpoint would stay hidden and the
    // chain would end here.
    EXPECT_TRUE(next.Owner().ActiveSelf()) << hasAi;
    Leave(*probe);
  }
}

struct CollectableCase {
  game::CollectableType type;
  bool removed;
};

TEST_F(CheckpointTest, OnlyAStarPickupIsTakenAndOnlyByACrashSensor) {
  const CollectableCase cases[] = {
      {game::CollectableType::Stars, true},
      {game::CollectableType::Fuel, false},
      {game::CollectableType::Cash, false},
  };
  SceneObject& plain = Probe("PlainTrigger", false);
  float z = 300;
  for (const CollectableCase& c : cases) {
    SceneObject& pickup = scene->CreateObject("Pickup");
    // z is raised before it is used, so the pick-ups sit at 600, 900 and 1200 and are met one at a
    // time.
    pickup.GetTransform().localPosition = {0, 300, z += 300};
    pickup.AddComponent<platform::physics::BoxCollider>()->isTrigger = true;
    pickup.AddComponent<game::Collectables>()->setCheckPoint = c.type;
    // Reads as null once the object is destroyed, so it can still be tested when the plain
    // reference no longer may be used.
    platform::Ref<SceneObject> ref = &pickup;
    platform::log::Capture log;
    // The plain trigger goes first and leaves, so a later removal can only come from the crash
    // sensor.
    plain.GetTransform().SetPosition(pickup.GetTransform().Position());
    Steps(1);
    EXPECT_TRUE(ref) << static_cast<int>(c.type);
    Leave(plain);
    probe->GetTransform().SetPosition(pickup.GetTransform().Position());
    Steps(2);
    EXPECT_EQ(!ref, c.removed) << static_cast<int>(c.type);
    // Despite its wording the line belongs to the star pick-up; fuel and cash do not log it.
    EXPECT_EQ(log.Contains(platform::log::Level::Info, "======== Flag Collected"), c.removed);
    Leave(*probe);
  }
}

TEST_F(CheckpointTest, EnableButtonFollowsTheButtonsColliderInAndOut) {
  SceneObject& zone = scene->CreateObject("Zone");
  zone.GetTransform().localPosition = {0, 300, 300};
  zone.AddComponent<platform::physics::BoxCollider>()->isTrigger = true;
  zone.AddComponent<game::EnableButton>();
  SceneObject& carrier = Probe("ButtonCarrier", false);
  // The button sits on the object that enters, not on the zone, which switches the button it
  // meets.
  auto* button = carrier.AddComponent<platform::ui::Button>();
  button->interactable = false;
  platform::log::Capture log;
  Enter(*probe, *zone.GetComponent<game::EnableButton>());  // a collider without a button changes nothing
  // Checked before the carrier enters, because the same capture later holds this line.
  EXPECT_FALSE(log.Contains(platform::log::Level::Info, "Button_On"));
  Leave(*probe);
  Enter(carrier, *zone.GetComponent<game::EnableButton>());
  EXPECT_TRUE(button->interactable);
  Leave(carrier);
  EXPECT_FALSE(button->interactable);
  EXPECT_TRUE(log.Contains(platform::log::Level::Info, "Button_On"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Info, "Button_Off"));
}

}  // namespace
