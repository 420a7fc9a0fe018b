/*
 * Takes one level's mission from the briefing to its end. MissionStart shows the briefing in slow
 * motion and places the jet, OnPhysicsStep holds it there, and the countdown, if there is one,
 * fails the level when it runs out. briefingUp_ ties these together: both the hold and the
 * countdown wait until it is cleared. After an intro cut-scene, OnDirectorStopped runs
 * MissionStart again or for the first time. TimerText and FailOnTimeUp also serve the stand-alone
 * timer.
 */
#include "missions/mission.h"

#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"

#include "audio/sound_manager.h"
#include "flight/simple_air_plane_controller.h"
#include "hud/ui_manager.h"
#include "missions/countdown.h"
#include "missions/game_manager.h"
#include "missions/saved_level.h"
#include "state/data_handler.h"

namespace game {

using platform::Time;

std::string TimerText(float time) {
  // NaN and infinity count as zero and give "00:00"; 125 gives "02:05".
  const double t = std::isfinite(time) ? static_cast<double>(time) : 0.0;
  const double minutes = std::round(std::floor(t / 60.0));
  const double seconds = std::round(std::fmod(t, 60.0));
  // Room for the largest float: its minutes take 37 digits, and with signs, colon, seconds and
  // terminator the text needs 43 characters.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02.0f:%02.0f", minutes, seconds);
  return buffer;
}

void Mission::MissionStart() {
  GameManager* session = GameManager::instance.Get();
  SimpleAirPlaneController* jet = session ? session->playerJet.Get() : nullptr;
  // GameManager leaves a jet from its list hidden at scene start; HoldJetAtStart also passes over
  // an inactive one.
  if (jet) jet->Owner().SetActive(true);
  // Slow motion behind the briefing; the jet and the countdown wait for FLY!.
  briefingUp_ = true;
  Time::SetTimeScale(0.2f, Time::Steps::Fine);
  UI_Manager* hud = UI_Manager::instance.Get();
  if (hud) {
    SetActive(hud->gamePlay_UI, false);
    SetActive(hud->Breafing_UI, true);
    if (hud->brefingText) hud->brefingText->text = breafingText;
  }
  if (hasATimer) {
    if (hud) {
      SetActive(hud->timer_UI, true);
      timerText = hud->timerText;
    }
    // The sequence does not touch the display while it is held, so the full time is written here
    // for the briefing.
    UpdateTimerDisplay(missionDuration);
    // briefingUp_ is already true, so the sequence waits however soon it first runs.
    StartSequence(RunCountdown(*this, missionDuration));
  }
  // Checked only now, so the briefing and the timer still come up without a jet.
  if (!jet) {
    platform::log::Error("Mission " + Owner().Name() + ": no player jet to start");
    return;
  }
  if (startAirborn) {
    jet->StartAirBorn(startSpeed, this);
    if (hud && hud->landingGear) hud->landingGear->SetIsOn(false);
  } else {
    jet->StartGrounded(startSpeed, this);
    if (hud && hud->landingGear) hud->landingGear->SetIsOn(true);
  }
  // Read after the start call has placed the jet; taken earlier, the hold would pull it back to
  // its old pose.
  holdPosition_ = jet->GetTransform().Position();
  holdRotation_ = jet->GetTransform().Rotation();
}

void Mission::OnPhysicsStep() {
  if (briefingUp_) HoldJetAtStart();
}

void Mission::HoldJetAtStart() {
  // Left flying, the jet would reach the course's rings (whose races and balloons set the time scale
  // back to 1) or the ground long before the player read the briefing.
  GameManager* session = GameManager::instance.Get();
  SimpleAirPlaneController* jet = session ? session->playerJet.Get() : nullptr;
  if (!jet || !jet->Owner().ActiveInHierarchy()) return;
  platform::Transform& t = jet->GetTransform();
  t.SetPosition(holdPosition_);
  t.SetRotation(holdRotation_);
  // A body on the runway falls under gravity: it must not gather speed it would keep after FLY!.
  if (platform::physics::Rigidbody* body = jet->rb.Get(); body && !body->isKinematic) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
}

void Mission::OnStart() {
  if (platform::timeline::TimelinePlayer* director = _director.Get()) {
    // _director is public and may be changed later; the token belongs to the player subscribed to
    // here, so that one is remembered for unsubscribing.
    subscribedDirector_ = director;
    directorToken_ =
        director->stopped.Subscribe([this](platform::timeline::TimelinePlayer&) { OnDirectorStopped(); });
  }
  for (const auto& o : thingsToDissable)
    SetActive(o, false);
  // A replay starts from the stars already saved, not from zero.
  if (DataHandler* handler = DataHandler::instance.Get())
    if (LevelData* saved =
            SavedLevel(handler->data.get(), handler->SelectedChapterIndex(), handler->SelectedLevelIndex()))
      gainedStars = saved->stars;
  if (SoundManager::instance) SoundManager::instance->Stop("MM");
}

// The subscribed callback captures this mission, so it must not outlive it.
void Mission::OnDestroyed() {
  if (platform::timeline::TimelinePlayer* director = subscribedDirector_.Get())
    director->stopped.Unsubscribe(directorToken_);
  subscribedDirector_.Reset();
}

void Mission::OnDirectorStopped() {
  if (platform::timeline::TimelinePlayer* director = _director.Get())
    if (platform::SceneObject* rig = director->Owner().Parent()) rig->SetActive(false);
  if (SoundManager::instance) SoundManager::instance->Play("MM");
  platform::log::Info("Cutscene has finished!");
  GameManager* session = GameManager::instance.Get();
  SimpleAirPlaneController* jet = session ? session->playerJet.Get() : nullptr;
  if (jet) jet->Owner().SetActive(true);
  MissionStart();
  // Follows MissionStart so that the airborne start has the last word, even when startAirborn is
  // false.
  if (jet) jet->StartAirBorn(startSpeed, this);
  if (UI_Manager::instance) UI_Manager::instance->AssignStartingSpeed();
}

// The test looks at the count before adding: a single star takes 2 to 3, and at 3 further stars
// are ignored.
void Mission::CollectStar(int star) {
  if (gainedStars <= 2) gainedStars += star;
}

bool FailOnTimeUp(platform::ui::Text* timerText, bool slowPhysicsStep) {
  GameManager* session = GameManager::instance.Get();
  // A completed session stays completed: the countdown is not stopped by the landing, so it may
  // still run out afterwards and must change nothing then.
  if (session && session->IsLevelComplete()) {
    platform::log::Info("level already complete; the countdown's end is ignored");
    return false;
  }
  platform::log::Info("Time's ---UP----!");
  // Comes before the time scale is set below, because it sets 0.7 itself and would otherwise
  // overwrite the 0.2.
  if (session) session->LevelFailedSequence();
  if (slowPhysicsStep)
    Time::SetTimeScale(0.2f, Time::Steps::Fine);
  else
    Time::SetTimeScale(0.2f);  // the physics step stays as it was
  if (timerText) timerText->text = "Tim Up";
  platform::log::Info("Mission Failed!");
  return true;
}

void Mission::MissionFailed() {
  FailOnTimeUp(timerText.Get(), true);
}

void Mission::UpdateTimerDisplay(float time) {
  if (timerText) timerText->text = TimerText(time);
}

}  // namespace game
