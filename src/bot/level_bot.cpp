#include "bot/level_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/timeline/timeline_player.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

#include "bot/bot_pilot.h"
#include "flight/check_is_grounded.h"
#include "flight/simple_air_plane_controller.h"
#include "hud/next_checkpoint_arrow.h"
#include "hud/ui_manager.h"
#include "missions/check_points.h"
#include "missions/game_manager.h"
#include "missions/mission.h"
#include "scenes/custom_scene_manager.h"
#include "state/data_handler.h"
#include "state/runtime_resources.h"

namespace game {

using platform::Time;

namespace {

constexpr float kIntroPatience = 120;     // unscaled seconds an intro or a scene load may take
constexpr float kUntimedLimit = 300;      // game seconds an untimed level may take
constexpr float kTimedGrace = 15;         // game seconds past a countdown before giving up
constexpr float kSafeAltitude = 35;       // metres: below this, away from a landing, it climbs
constexpr float kMinClimb = 0.2f;         // tangent of the least climb angle when low
constexpr float kGearUpAltitude = 75;     // metres (the gear switch appears from 70)
constexpr float kRotateMargin = 6;        // m/s over landing speed before it lifts the nose
constexpr float kGlideSlope = 0.08f;      // tangent of the approach path (about 4.6 degrees)
constexpr float kApproachMargin = 6;      // m/s over landing speed on the approach
constexpr float kFlareHeight = 1.5f;      // metres over the spot where the approach path ends
constexpr float kFlareAhead = 150;        // metres ahead on the spot it aims at once flaring
constexpr float kLeadDistance = 250;      // metres ahead on the approach path it aims at
constexpr float kFillTurnDistance = 160;  // metres from a fill zone's end where it turns back

std::string LevelName(BotLevel l) {
  return std::to_string(l.chapter + 1) + ":" + std::to_string(l.level + 1);
}

// The box of a checkpoint volume in world terms: centre, horizontal long axis and half sizes.
struct Volume {
  glm::vec3 centre{0.0f};
  glm::vec3 axis{0, 0, 1};  // the longer horizontal edge
  float halfLength = 0;
  float halfWidth = 0;
  float bottom = 0;
};

Volume VolumeOf(const CheckPoints& point) {
  Volume v;
  const platform::Transform& t = point.GetTransform();
  v.centre = t.Position();
  glm::vec3 size(0.0f);
  if (const auto* box = point.Owner().GetComponent<platform::physics::BoxCollider>()) {
    v.centre = t.TransformPoint(box->center);
    size = box->size * t.LossyScale();
  }
  const bool alongX = std::fabs(size.x) > std::fabs(size.z);
  glm::vec3 axis = t.TransformDirection(alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1));
  axis.y = 0;
  v.axis = glm::length(axis) > 1e-4f ? glm::normalize(axis) : glm::vec3(0, 0, 1);
  v.halfLength = 0.5f * std::fabs(alongX ? size.x : size.z);
  v.halfWidth = 0.5f * std::fabs(alongX ? size.z : size.x);
  v.bottom = v.centre.y - 0.5f * std::fabs(size.y);
  return v;
}

bool IsActive(const platform::Ref<platform::SceneObject>& o) {
  const platform::SceneObject* p = o.Get();
  return p && p->ActiveInHierarchy();
}

void SetThrottle(UI_Manager& hud, float value) {
  if (platform::ui::Slider* throttle = hud.acceleration.Get())
    if (std::fabs(throttle->Value() - value) > 0.01f) throttle->SetValue(value);
}

void SetGear(UI_Manager& hud, bool down) {
  if (platform::ui::Toggle* gear = hud.landingGear.Get())
    if (gear->IsOn() != down) gear->SetIsOn(down);
}

}  // namespace

bool SelectLevelForPlay(BotLevel which, std::string* error) {
  DataHandler* handler = DataHandler::instance.Get();
  const RuntimeResources* catalogue = RuntimeResources::Instance();
  if (!handler || !handler->data || !catalogue) {
    *error = "no save tree or catalogue is loaded";
    return false;
  }
  GameData& data = *handler->data;
  const int chapters = data.chapters ? static_cast<int>(data.chapters->size()) : 0;
  const ChapterData* chapter =
      which.chapter >= 0 && which.chapter < chapters ? (*data.chapters)[which.chapter].get() : nullptr;
  const int count = chapter && chapter->c_levels ? static_cast<int>(chapter->c_levels->size()) : 0;
  const LevelInfo* info = catalogue->Level(which.chapter, which.level);
  if (!chapter || which.level < 0 || which.level >= count || !(*chapter->c_levels)[which.level] || !info) {
    *error = LevelName(which) + ": no such level";
    return false;
  }
  data.selectedChapterIndex = which.chapter;
  data.selectedLevelIndex = which.level;
  // The hangar only lets a jet of the level's type fly it, so the bot takes one too.
  const int jets = data.jets ? static_cast<int>(data.jets->size()) : 0;
  auto fits = [&](int j) {
    return j >= 0 && j < jets && j < static_cast<int>(catalogue->jets.size()) && (*data.jets)[j] &&
           (info->jetType == JetType::All ||
            catalogue->jets[static_cast<std::size_t>(j)].jetType == info->jetType);
  };
  if (!fits(data.selectedJetIndex)) {
    for (int j = 0; j < jets; ++j)
      if (fits(j)) {
        data.selectedJetIndex = j;
        data.selectedJet = (*data.jets)[j];
        break;
      }
  }
  handler->Save();
  handler->Load();
  return true;
}

void LevelBot::WaitPast(GameManager* current) {
  previous_ = platform::Ref<GameManager>(current);
}

void LevelBot::OnFrame() {
  waited_ += Time::UnscaledDeltaTime();
  switch (phase_) {
    case Phase::WaitForLevel: {
      GameManager* session = GameManager::instance.Get();
      // The last level's session must be gone first: its scene is still up while the next one loads.
      const bool fresh = session && session != previous_.Get() && session->Started() && session->playerJet;
      Mission* mission = fresh && session->theLevel ? session->theLevel->GetComponent<Mission>() : nullptr;
      if (mission && UI_Manager::instance) {
        session_ = platform::Ref<GameManager>(session);
        mission_ = platform::Ref<Mission>(mission);
        phase_ = Phase::Intro;
        waited_ = 0;
      } else if (waited_ > kIntroPatience) {
        Report(false, "no level");
      }
      return;
    }
    case Phase::Intro: {
      GameManager* session = session_.Get();
      Mission* mission = mission_.Get();
      if (!session || !mission) return Report(false, "scene lost");
      // The cut-scene ends by switching its rig off; the mission has then set itself up again.
      const auto* director = mission->_director.Get();
      const platform::Transform* rig = director ? director->GetTransform().Parent() : nullptr;
      if (rig && rig->Owner().ActiveInHierarchy()) {
        if (waited_ > kIntroPatience) Report(false, "intro never ended");
        return;
      }
      Begin(*session);
      return;
    }
    case Phase::Flying: {
      GameManager* session = session_.Get();
      Mission* mission = mission_.Get();
      UI_Manager* hud = UI_Manager::instance.Get();
      SimpleAirPlaneController* jet = session ? session->playerJet.Get() : nullptr;
      if (!session || !mission || !hud || !jet) return Report(false, "scene lost");
      flown_ += Time::DeltaTime();
      if (session->IsLevelComplete()) return Report(true, "complete");
      if (session->IsLevelFailed()) {
        const bool timeUp = mission->hasATimer && mission->timerText && mission->timerText->text == "Tim Up";
        return Report(false, jet->planeIsDead ? "failed (crash)" : timeUp ? "failed (time)" : "failed");
      }
      // A special exit leaves for the main menu by itself: that is how such a level ends.
      if (hud->Exiting()) return Report(true, "complete (exit)");
      const float limit = mission->hasATimer ? mission->missionDuration + kTimedGrace : kUntimedLimit;
      if (flown_ > limit) return Report(false, "failed (timeout)");
      Fly(*session, *hud, *jet);
      return;
    }
    case Phase::NextLevel:
      StartNextLevel();
      return;
    case Phase::Finished:
      return;
  }
}

void LevelBot::Begin(GameManager& session) {
  UI_Manager* hud = UI_Manager::instance.Get();
  SimpleAirPlaneController* jet = session.playerJet.Get();
  if (!hud || !jet) return Report(false, "no HUD or jet");
  hud->OnConfirmBreafing();
  // The bot writes the stick itself, as the autopilot does; the joystick scheme keeps its rates.
  hud->isGyroControll = false;
  jet->isAI = true;
  flown_ = 0;
  fillLeg_ = -1;
  extending_ = false;
  aimedAt_ = {};
  landingSpot_ = {};
  phase_ = Phase::Flying;
}

void LevelBot::Fly(GameManager& session, UI_Manager& hud, SimpleAirPlaneController& jet) {
  platform::SceneObject* level = session.theLevel.Get();
  CheckPoints* next = level ? NextActiveCheckPoint(*level) : nullptr;
  const platform::Transform& t = jet.GetTransform();
  const glm::vec3 position = t.Position();
  const CheckIsGrounded* ground = jet.groundCheck.Get();
  const float altitude = ground ? ground->currentAltitude : 1e6f;
  const bool onGround = jet.isGrounded && jet.touchedDown;
  jet.isAI = true;
  jet.inputYawLeft = false;
  jet.inputYawRight = false;

  // Entering the landing spot switches its trigger off, so the arrow has nothing left to show; the
  // bot keeps flying the same approach until the jet has stopped.
  if (next && next->setCheckPoint == CheckPointType::FinalLanded)
    landingSpot_ = platform::Ref<CheckPoints>(next);
  if (!next && session.wantedSpot) next = landingSpot_.Get();
  const bool landing = next && next->setCheckPoint == CheckPointType::FinalLanded;
  if (IsActive(hud.fireFightUI) && !jet.isRaining) hud.OnSprayButton();

  // A runway start: roll straight with the throttle open, then lift the nose once fast enough.
  if (onGround && !landing) {
    if (platform::ui::Slider* throttle = hud.acceleration.Get()) SetThrottle(hud, throttle->maxValue);
    SetGear(hud, true);
    jet.inputH = 0;
    jet.inputV = jet.currentSpeed >= jet.landingSpeed + kRotateMargin ? -0.3f : 0.0f;
    return;
  }

  glm::vec3 aim = position + t.Forward() * 500.0f;
  if (!next) {
    aim.y = position.y;  // nothing left to fly to: hold a level course
  } else if (landing) {
    aim = LandingAim(*next, hud, jet);
    if (jet.touchedDown) {
      jet.inputH = 0;
      jet.inputV = 0;
      return;
    }
  } else if (next->setCheckPoint == CheckPointType::FillAeria) {
    aim = FillAim(*next, jet);
  } else {
    // A new checkpoint starts with a fresh choice of whether to fly on first.
    if (next != aimedAt_.Get()) {
      aimedAt_ = platform::Ref<CheckPoints>(next);
      extending_ = false;
    }
    aim = AimWithRoomToTurn(VolumeOf(*next).centre, position, t.Forward(), extending_);
  }
  if (!landing) {
    if (altitude > kGearUpAltitude) SetGear(hud, false);
    if (altitude < kSafeAltitude) {
      const float flat = glm::length(glm::vec2(aim.x - position.x, aim.z - position.z));
      aim.y = std::max(aim.y, position.y + flat * kMinClimb);
    }
  }
  const StickInput stick =
      SteerTowards(t.Rotation(), position, aim, jet.currentRollSpeed, jet.currentPitchSpeed);
  jet.inputH = stick.roll;
  jet.inputV = stick.pitch;
}

glm::vec3 LevelBot::LandingAim(const CheckPoints& spot, UI_Manager& hud, SimpleAirPlaneController& jet) {
  const Volume v = VolumeOf(spot);
  const glm::vec3 position = jet.GetTransform().Position();
  // Land along the spot's long axis, from the end nearer the jet, so the roll-out stays inside it.
  const float side = glm::dot(position - v.centre, v.axis) >= 0 ? 1.0f : -1.0f;
  const glm::vec3 dir = -side * v.axis;
  const glm::vec3 threshold = v.centre - dir * v.halfLength;
  const float along = glm::dot(position - threshold, dir);
  const float groundY = v.bottom;
  const float height = position.y - groundY;
  platform::ui::Slider* throttle = hud.acceleration.Get();
  const float full = throttle ? throttle->maxValue : jet.currentSpeed;

  SetGear(hud, along > -1000 || height < 80);
  const bool lined = along < 0 && along > -3000 &&
                     glm::length(glm::vec2(position.x - threshold.x, position.z - threshold.z) -
                                 glm::vec2(dir.x, dir.z) * along) < 250;
  if (!lined && !jet.touchedDown && along < 0) {
    // Far off the centre line: go to a point on it first.
    SetThrottle(hud, full);
    glm::vec3 entry = threshold - dir * 1500.0f;
    entry.y = groundY + 110;
    return entry;
  }
  if (jet.touchedDown || (along > -120 && height < 12) || along >= 0) {
    SetThrottle(hud, 0);
    // Aim at the ground a little ahead: the jet sinks onto its wheels instead of floating down the
    // spot, which leaves the whole strip for the roll-out.
    glm::vec3 aim = threshold + dir * (std::max(along, 0.0f) + kFlareAhead);
    aim.y = groundY;
    return aim;
  }
  SetThrottle(hud, std::min(full, jet.landingSpeed + kApproachMargin));
  const float ahead = along + kLeadDistance;
  const float wanted = std::clamp(-ahead * kGlideSlope, kFlareHeight, 150.0f);
  glm::vec3 aim = threshold + dir * ahead;
  aim.y = groundY + wanted;
  return aim;
}

glm::vec3 LevelBot::FillAim(const CheckPoints& zone, const SimpleAirPlaneController& jet) {
  const Volume v = VolumeOf(zone);
  const glm::vec3 position = jet.GetTransform().Position();
  const float reach = std::max(0.0f, v.halfLength - kFillTurnDistance);
  // Shuttle between the zone's two ends until the bar is full: it stays inside the whole time.
  if (fillLeg_ < 0) fillLeg_ = glm::dot(position - v.centre, v.axis) < 0 ? 1 : 0;
  glm::vec3 end = v.centre + v.axis * (fillLeg_ == 1 ? reach : -reach);
  if (glm::length(glm::vec2(end.x - position.x, end.z - position.z)) < kFillTurnDistance) {
    fillLeg_ = 1 - fillLeg_;
    end = v.centre + v.axis * (fillLeg_ == 1 ? reach : -reach);
  }
  return end;
}

void LevelBot::Report(bool complete, const char* how) {
  const BotLevel which = index_ < levels.size() ? levels[index_] : BotLevel{};
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f s", static_cast<double>(flown_));
  const std::string line = "autoplay " + LevelName(which) + " " + how + " " + seconds;
  if (complete) {
    ++completed_;
    platform::log::Info(line);
  } else {
    ++failed_;
    platform::log::Error(line);
  }
  ++index_;
  phase_ = Phase::NextLevel;
  waited_ = 0;
}

void LevelBot::StartNextLevel() {
  if (index_ >= levels.size()) {
    platform::log::Info("autoplay: " + std::to_string(completed_) + " of " + std::to_string(levels.size()) +
                        " levels complete");
    phase_ = Phase::Finished;
    if (quitWhenDone)
      platform::app::Quit();
    else
      platform::Destroy(Owner());
    return;
  }
  CustomSceneManager* scenes = CustomSceneManager::instance.Get();
  if (!scenes) {
    flown_ = 0;
    return Report(false, "no scene manager");
  }
  if (scenes->IsLoading()) return;  // a special exit is still on its way to the menu
  std::string error;
  if (!SelectLevelForPlay(levels[index_], &error)) {
    flown_ = 0;
    platform::log::Error("autoplay " + error);
    return Report(false, "failed (no such level)");
  }
  previous_ = session_;
  session_ = {};
  mission_ = {};
  scenes->LoadSceneAsync("Envoirnment_a", GameSession::Story);
  phase_ = Phase::WaitForLevel;
  waited_ = 0;
}

}  // namespace game
