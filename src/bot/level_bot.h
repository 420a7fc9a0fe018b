#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class CheckPoints;
class GameManager;
class Mission;
class SimpleAirPlaneController;
class UI_Manager;

// A chapter and a level, both from 0 (the save tree's and the catalogue's indices).
struct BotLevel {
  int chapter = 0;
  int level = 0;
};

// Writes a level choice into the save tree as level selection and the hangar would, then saves and
// reloads. A level that asks for a jet type gets the first hangar jet of that type when the selected
// one does not fit (a locked level or an unbought jet is allowed). False, with one line in `error`,
// when the save or the catalogue has no such level.
bool SelectLevelForPlay(BotLevel which, std::string* error);

// Flies levels on its own, as a player would: waits for the gameplay scene and any intro cut-scene,
// confirms the briefing, then steers the player's jet through the mission's own checkpoints (the one
// the next-checkpoint arrow shows) until the level completes, fails or runs past its time. Prints one
// line a level ("autoplay 1:3 complete 42.5 s"; a failure is an error line, so the run exits
// non-zero) and quits the game after the last. Put it on an object of the boot scene: it lives across
// the scene loads between levels. The first level must already be selected and loading.
class LevelBot : public platform::Component {
 public:
  std::vector<BotLevel> levels;  // flown in order
  bool quitWhenDone = true;      // quit the game after the last level; else remove this bot's object

  // Waits for a session other than `current`: a level whose end screen is still up when the next
  // level starts loading is not the one to fly.
  void WaitPast(GameManager* current);

  int Completed() const { return completed_; }
  int Failed() const { return failed_; }
  bool Finished() const { return phase_ == Phase::Finished; }

 protected:
  void OnFrame() override;

 private:
  enum class Phase { WaitForLevel, Intro, Flying, NextLevel, Finished };

  void Begin(GameManager& session);
  void Fly(GameManager& session, UI_Manager& hud, SimpleAirPlaneController& jet);
  glm::vec3 LandingAim(const CheckPoints& spot, UI_Manager& hud, SimpleAirPlaneController& jet);
  glm::vec3 FillAim(const CheckPoints& zone, const SimpleAirPlaneController& jet);
  void Report(bool complete, const char* how);
  void StartNextLevel();

  Phase phase_ = Phase::WaitForLevel;
  std::size_t index_ = 0;
  platform::Ref<GameManager> session_;   // the level being flown; empties when its scene goes
  platform::Ref<GameManager> previous_;  // the level before: its scene may outlive the next load's start
  platform::Ref<Mission> mission_;
  platform::Ref<CheckPoints> landingSpot_;  // the spot it is landing on, kept once its trigger has fired
  platform::Ref<CheckPoints> aimedAt_;      // the checkpoint it last flew to
  float flown_ = 0;                         // game seconds since the briefing was confirmed
  float waited_ = 0;                        // unscaled seconds spent waiting in the current phase
  int fillLeg_ = -1;                        // which end of a fill zone it flies to
  bool extending_ = false;                  // flying on away from a checkpoint too close to turn into
  int completed_ = 0;
  int failed_ = 0;
};

}  // namespace game
