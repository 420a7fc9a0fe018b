#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

#include "effects/radial_blur.h"

namespace game {

class SimpleAirPlaneController;
class SimpleAirplaneCamera;

// The level session of the loaded gameplay scene: the hub the flight, the missions and the HUD meet at.
// It wires the selected jet at scene start and owns both ends of a level: completion and failure.
class GameManager : public platform::Component {
 public:
  static inline platform::Ref<GameManager> instance;

  platform::Ref<platform::SceneObject> cloudFade;  // kept at `offset` from the player's jet
  glm::vec3 offset{0.0f};
  bool hasLanded = false;   // the player's jet stood on the ground at speed 5 or less; never cleared
  bool wantedSpot = false;  // the landing target was entered; never cleared
  bool isActivity = false;
  platform::Ref<SimpleAirplaneCamera> mainCam;
  std::vector<platform::Ref<platform::SceneObject>> _jets;  // one per hangar index
  platform::Ref<platform::SceneObject> theLevel;            // the active mission object
  int selectedChapter = 0;
  int selectedLevel = 0;
  int selectedJet = 0;
  platform::Ref<SimpleAirPlaneController> playerJet;
  platform::Ref<platform::SceneObject> crashCam;
  std::string crashExplosion;  // template made at the control surfaces on a crash
  platform::Ref<RadialBlur> radialBlur;
  platform::Ref<platform::SceneObject> specialJet;
  int lvlRewardCash = 0;  // pending until the player continues

  // Completes the level once per session: stars, unlocks, save, pick-ups paid, autopilot on.
  void LevelCompleteSequence();
  void CheckComplete();
  // Fails the level: grey picture, slow motion, the failed screen, the level-complete camera.
  void LevelFailedSequence();
  // The completed level's double-cash video; refused once the offer was taken.
  void ShowRewardedCashX2();
  // Takes the double-cash offer, good once per session: true the first time, and the HUD's offer
  // button goes away.
  bool TakeCashX2Offer();
  bool CashX2Taken() const { return cashX2Taken_; }
  void TakeOff();

  // Runs the scene-start step now if it has not run: the HUD, the missions and the chapters call it
  // first, so the session is wired before them whatever order their objects were made in.
  void EnsureStarted();
  bool Started() const { return started_; }
  bool IsLevelComplete() const { return completed_; }
  bool IsLevelFailed() const { return failed_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  SimpleAirPlaneController* FindPlayerJet() const;

  bool started_ = false;
  bool completed_ = false;
  bool failed_ = false;
  bool cashX2Taken_ = false;
};

}  // namespace game
