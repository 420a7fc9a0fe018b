#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/timeline/timeline_player.h"
#include "platform/ui/text.h"

namespace game {

// One level's mission: where and how the jet starts, the briefing, the countdown, the star count.
class Mission : public platform::Component {
 public:
  enum class FlightType : std::int32_t { AirBorn = 0, TakeOff = 1, Race = 2 };

  FlightType flightType = FlightType::AirBorn;
  platform::Ref<platform::SceneObject> startPosition;  // pose the jet is put at when the mission starts
  float startSpeed = 0;
  bool startAirborn = true;
  std::string breafingText;
  int gainedStars = 0;  // this attempt's stars
  bool hasATimer = false;
  float missionDuration = 0;
  platform::Ref<platform::ui::Text> timerText;
  bool stopTimer = false;
  bool hasTutorial = false;
  platform::Ref<platform::SceneObject> theTutorial;
  std::vector<platform::Ref<platform::SceneObject>> thingsToDissable;
  platform::Ref<platform::timeline::TimelinePlayer> _director;  // intro cut-scene, may be empty

  void MissionStart();
  void CollectStar(int star);
  void StopMissionTimer() { stopTimer = true; }
  void ResumeMissionTimer() { stopTimer = false; }
  void MissionFailed();
  void UpdateTimerDisplay(float time);
  // The intro cut-scene has ended: set the level up again, in the air.
  void OnDirectorStopped();
  // The player pressed FLY!: the jet is let go and the countdown starts counting.
  void OnBriefingConfirmed() { briefingUp_ = false; }
  // From MissionStart until the briefing is confirmed. Nothing may happen behind the briefing: the
  // jet is held at its start pose (the scenery keeps its slow motion) and the countdown waits.
  bool BriefingUp() const { return briefingUp_; }
  bool CountdownHeld() const { return briefingUp_; }

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

 private:
  void HoldJetAtStart();

  bool briefingUp_ = false;
  glm::vec3 holdPosition_{0.0f};
  glm::quat holdRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  platform::Ref<platform::timeline::TimelinePlayer> subscribedDirector_;
  platform::Event<platform::timeline::TimelinePlayer&>::Token directorToken_ = 0;
};

}  // namespace game
