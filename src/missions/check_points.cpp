/*
 * Runs what happens when an aircraft's crash sensor enters a mission checkpoint. OnTriggerEnter
 * hides the marker, shows a tutorial if there is one, applies the effect chosen by setCheckPoint
 * and then activates the next checkpoint, which chains the mission together. Effects act through
 * the shared session, HUD and run-time record, looked up at the time of use and checked for null;
 * the timed ones run as sequences that change the global time scale and set it back to 1 after a
 * wait. Collected stars are remembered in preferences under StarKey.
 */
#include "missions/check_points.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"

#include "audio/sound_manager.h"
#include "flight/simple_air_plane_collider.h"
#include "flight/simple_air_plane_controller.h"
#include "hud/ui_manager.h"
#include "missions/game_manager.h"
#include "missions/jet_ai.h"
#include "missions/mission.h"
#include "state/data_handler.h"
#include "state/player_run_time_data.h"

namespace game {

using namespace platform;

namespace {

void PlaySound(const char* name) {
  if (SoundManager::instance) SoundManager::instance->Play(name);
}

// An unset reference is skipped, so scene data may leave out the cameras, markers and panels a
// checkpoint does not use.
template <class C>
void SetActive(const Ref<C>& c, bool active) {
  if (C* comp = c.Get()) comp->Owner().SetActive(active);
}

// Null when there is no session or the session has no jet; callers have to check.
SimpleAirPlaneController* PlayerJet() {
  GameManager* session = GameManager::instance.Get();
  return session ? session->playerJet.Get() : nullptr;
}

}  // namespace

// A star named "Star" in chapter 1, level 2 gives "Star1-2"; without save data both indices stay
// 0. Star objects within one level need distinct names, because equal names share one key and
// picking up one would hide the others at the next start.
std::string CheckPoints::StarKey() const {
  int chapter = 0;
  int level = 0;
  if (DataHandler* handler = DataHandler::instance.Get(); handler && handler->data) {
    chapter = handler->data->selectedChapterIndex;
    level = handler->data->selectedLevelIndex;
  }
  return Owner().Name() + std::to_string(chapter) + "-" + std::to_string(level);
}

void CheckPoints::OnStart() {
  // A star picked up in an earlier attempt of this level stays gone.
  if (setCheckPoint == CheckPointType::Star && prefs::GetInt(StarKey()) == 1) Owner().SetActive(false);
}

void CheckPoints::OnTriggerEnter(Collider& other) {
  // The sensor is looked up on the object that owns the entering collider, so scenery and other
  // bodies do nothing here.
  if (fired_ || !other.Owner().GetComponent<SimpleAirPlaneCollider>()) return;
  SetActive(HUD, false);
  if (hasTutorial) {
    if (UI_Manager* hud = UI_Manager::instance.Get()) SetActive(hud->tutorial_UI, true);
    SetActive(theTutorial, true);
  }
  ApplyEffect();
  // The marker is hidden above; the chain goes on even where scene data gave no marker.
  SetActive(nextCheckPoint, true);
}

void CheckPoints::OnTriggerExit(Collider& other) {
  // FillAeria is the one kind with a lasting state: its flag on the HUD is raised on entry and
  // dropped here.
  if (setCheckPoint != CheckPointType::FillAeria || !other.Owner().GetComponent<SimpleAirPlaneCollider>())
    return;
  if (UI_Manager* hud = UI_Manager::instance.Get()) hud->myBoolean = false;
}

void CheckPoints::ApplyEffect() {
  switch (setCheckPoint) {
    case CheckPointType::Flag:
      if (ringB) ringB->Play();
      if (ringA) ringA->Stop();
      PlaySound("checkpoint");
      break;
    case CheckPointType::Final:
      CompleteLevel();
      break;
    case CheckPointType::FinalLanded:
      if (GameManager* session = GameManager::instance.Get()) session->wantedSpot = true;
      break;
    case CheckPointType::HotAirBalloon:
      StartSequence(CelebrationSequence());
      // The reward is credited at once, without waiting for the celebration sequence to end.
      if (PlayerRunTimeData* record = PlayerRunTimeData::instance.Get()) {
        record->coinGaned += 30;
        record->expGained += 50;
      }
      break;
    case CheckPointType::Star: {
      GameManager* session = GameManager::instance.Get();
      // The level object exists only while a session has one loaded, so both are tested before the
      // mission is asked for.
      Mission* mission = session && session->theLevel ? session->theLevel->GetComponent<Mission>() : nullptr;
      if (mission)
        mission->CollectStar(1);
      else
        log::Error("CheckPoints " + Owner().Path() + ": no active mission to count the star");
      // Only the first child is hidden now; on a later start of the level OnStart deactivates the
      // whole object through the saved key.
      if (SceneObject* star = Owner().Child(0)) star->SetActive(false);
      prefs::SetInt(StarKey(), 1);
      PlaySound("star");
      break;
    }
    case CheckPointType::CrashSite:
      if (auto* smoke = Owner().GetComponent<render::ParticleSystem>()) smoke->Stop();
      // The hand-over sets up the autopilot and camera before the level completes, and completion
      // follows even if the hand-over stops early.
      CrashSiteHandOver();
      CompleteLevel();
      break;
    case CheckPointType::AirRace:
      PlaySound("checkpoint");
      if (ringB) ringB->Play();
      if (ringA) ringA->Stop();
      SetActive(race, true);
      StartSequence(RaceStart());
      break;
    case CheckPointType::FireAeria:
      if (UI_Manager* hud = UI_Manager::instance.Get()) SetActive(hud->fireFightUI, true);
      break;
    case CheckPointType::Action:
      StartSequence(ActionSequence());
      break;
    case CheckPointType::FillAeria:
      if (UI_Manager* hud = UI_Manager::instance.Get()) hud->myBoolean = true;
      // Returning here skips DisableTrigger, so the area can be left and entered again.
      return;
    case CheckPointType::SpecialMission:
      if (UI_Manager* hud = UI_Manager::instance.Get()) hud->OnHomeButton();
      return;
  }
  DisableTrigger();
}

void CheckPoints::CrashSiteHandOver() {
  SimpleAirPlaneController* jet = PlayerJet();
  if (!jet) {
    log::Error("CheckPoints " + Owner().Path() + ": crash site reached with no player jet");
    return;
  }
  JetAI* ai = jet->Owner().GetComponent<JetAI>();
  if (!ai) {
    log::Error("CheckPoints " + Owner().Path() +
               ": the player jet has no JetAI; no autopilot to the crash site");
  } else if (ai->checkPoints.empty()) {
    log::Error("CheckPoints " + Owner().Path() +
               ": the player jet's JetAI has no waypoint slot; no autopilot to the crash site");
  } else {
    // Slot 0 is overwritten and the list is never grown, which is why an empty list is turned away
    // above. The target is set along with the slot, before the autopilot is enabled.
    ai->checkPoints[0] = ai_Path;
    ai->target = ai_Path;
    ai->SetEnabled(true);
  }
  // Runs even when no autopilot could be set. The marker was deactivated on entry but still serves
  // as the point to look at.
  if (jet->completeCam) jet->completeCam->lookAt = HUD;
}

void CheckPoints::CompleteLevel() {
  if (GameManager* session = GameManager::instance.Get())
    session->LevelCompleteSequence();
  else
    log::Error("CheckPoints " + Owner().Path() + ": no level session to complete");
}

// Called after the effect, for the kinds that break out of the switch in ApplyEffect.
void CheckPoints::DisableTrigger() {
  fired_ = true;
  if (auto* trigger = Owner().GetComponent<Collider>()) trigger->SetEnabled(false);
}

Sequence CheckPoints::CelebrationSequence() {
  SetActive(celebrationSequence, true);
  SetActive(celebrationCam, true);
  Time::SetTimeScale(0.3f, Time::Steps::Normal);
  // The jet is fetched when the sequence starts; the camera then follows its front tire for the
  // close-up.
  if (SimpleAirPlaneController* jet = PlayerJet(); jet && celebrationCam)
    celebrationCam->lookAt = jet->frontTire;
  co_await Wait(2.0f);
  SetActive(celebrationCam, false);
  Time::SetTimeScale(1.0f, Time::Steps::Normal);
  co_await Wait(2.0f);
  // The balloon lingers one more second of game time before it goes.
  co_await Wait(1.0f);
  if (SceneObject* balloon = theBalloon.Get()) Destroy(*balloon);
}

Sequence CheckPoints::RaceStart() {
  UI_Manager* hud = UI_Manager::instance.Get();
  if (hud) SetActive(hud->gamePlay_UI, false);
  if (SimpleAirPlaneController* jet = PlayerJet()) {
    Transform& t = jet->GetTransform();
    if (nextCheckPoint) tween::LookAt(t, nextCheckPoint->GetTransform().Position(), 2.0f);
    // Keeps the current yaw and asks for zero pitch and roll: angles of (20, 90, 30) head for (0,
    // 90, 0).
    tween::Rotate(t, glm::vec3(0.0f, t.EulerAngles().y, 0.0f), 1.0f);
  }
  SetActive(racerCam, true);
  Time::SetTimeScale(0.5f, Time::Steps::Normal);
  co_await Wait(2.0f);
  Time::SetTimeScale(1.0f, Time::Steps::Normal);
  SetActive(racerCam, false);
  co_await Wait(3.0f);
  // The HUD is looked up again because the pointer taken before the waits may no longer be valid.
  // The gameplay controls hidden at the start return only here, three seconds after the racer
  // camera goes.
  if ((hud = UI_Manager::instance.Get())) SetActive(hud->gamePlay_UI, true);
}

Sequence CheckPoints::ActionSequence() {
  // Reuses the celebration camera, so an Action checkpoint needs that field set to show its
  // close-up.
  SetActive(celebrationCam, true);
  Time::SetTimeScale(0.5f, Time::Steps::Normal);
  co_await Wait(0.8f);
  SetActive(celebrationCam, false);
  Time::SetTimeScale(1.0f, Time::Steps::Fine);
}

}  // namespace game
