/*
 * Shows a label and repeats a sound while the player's jet flies too slowly. OnFrame gathers the
 * conditions, Warns judges the speed, and Show applies changes of state. Whether the level ends in
 * a landing is cached per level, since finding out means walking its checkpoints.
 */
#include "hud/stall_warning.h"

#include <vector>

#include "platform/core/time.h"

#include "audio/sound_manager.h"
#include "flight/simple_air_plane_controller.h"
#include "missions/check_points.h"
#include "missions/game_manager.h"

namespace game {

bool StallWarning::Warns(const SimpleAirPlaneController& jet, bool landingLevel, float margin) {
  if (jet.planeIsDead || jet.isGrounded || jet.touchedDown) return false;
  // With a landing speed of 50 and a margin of 5, a jet at 52 is warned on a landing level but not
  // elsewhere.
  const float limit = landingLevel ? jet.landingSpeed + margin : jet.landingSpeed;
  return jet.currentSpeed < limit;
}

bool StallWarning::LandingLevel() {
  GameManager* session = GameManager::instance.Get();
  platform::SceneObject* level = session ? session->theLevel.Get() : nullptr;
  if (level != levelSeen_.Get()) {
    // Worked out once a level, as it starts, not in every frame.
    levelSeen_ = level;
    landingLevel_ = false;
    if (level) {
      std::vector<CheckPoints*> points;
      level->GetComponentsInChildren<CheckPoints>(points, true);
      for (const CheckPoints* p : points)
        if (p->setCheckPoint == CheckPointType::FinalLanded) landingLevel_ = true;
    }
  }
  return landingLevel_;
}

void StallWarning::Show(bool on) {
  if (on == showing) return;
  showing = on;
  if (platform::SceneObject* l = label.Get()) l->SetActive(on);
  // Cuts off a sound still playing when the warning ends.
  if (!on && SoundManager::instance) SoundManager::instance->Stop(kSound);
}

void StallWarning::OnFrame() {
  GameManager* session = GameManager::instance.Get();
  const SimpleAirPlaneController* jet = session ? session->playerJet.Get() : nullptr;
  // A non-null jet implies a session, so the session needs no check of its own here.
  const bool warn =
      jet && jet->canControll && !session->IsLevelComplete() && Warns(*jet, LandingLevel(), margin);
  // Must precede Show, which updates the showing flag this test reads.
  if (warn && !showing) sinceSound_ = repeatSeconds;  // sound at once as the warning starts
  Show(warn);
  if (!warn) return;
  sinceSound_ += platform::Time::DeltaTime();
  if (sinceSound_ >= repeatSeconds) {
    sinceSound_ = 0;
    if (SoundManager::instance) SoundManager::instance->Play(kSound);
  }
}

void StallWarning::OnDisable() {
  Show(false);
}

}  // namespace game
