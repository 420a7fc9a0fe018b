#pragma once

#include <cstdint>
#include <string>

#include "platform/camera/fixed_virtual_camera.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/render/particle_system.h"

namespace platform {
template <class E>
struct EnumNames;
}

namespace game {

// What entering a checkpoint volume does.
enum class CheckPointType : std::int32_t {
  Flag = 0,
  Final = 1,
  FinalLanded = 2,
  HotAirBalloon = 3,
  Star = 4,
  CrashSite = 5,
  AirRace = 6,
  FireAeria = 7,
  Action = 8,
  FillAeria = 9,
  SpecialMission = 10,
};

// A mission checkpoint volume; the crash sensors pass through it without crashing. Only an aircraft's
// crash sensors (any aircraft's) trigger it; every kind but FillAeria and SpecialMission fires once.
class CheckPoints : public platform::Component {
 public:
  CheckPointType setCheckPoint = CheckPointType::Flag;
  platform::Ref<platform::render::ParticleSystem> ringA;  // idle ring, stopped on entry
  platform::Ref<platform::render::ParticleSystem> ringB;  // passed ring, started on entry
  platform::Ref<platform::SceneObject> HUD;               // own marker; the crash site's look-at point
  platform::Ref<platform::SceneObject> ai_Path;           // crash site: the autopilot's waypoint
  platform::Ref<platform::SceneObject> nextCheckPoint;
  platform::Ref<platform::SceneObject> theBalloon;
  platform::Ref<platform::camera::FixedVirtualCamera> celebrationCam;
  platform::Ref<platform::SceneObject> celebrationSequence;
  platform::Ref<platform::SceneObject> race;
  platform::Ref<platform::camera::FixedVirtualCamera> racerCam;
  bool hasTutorial = false;
  platform::Ref<platform::SceneObject> theTutorial;

  // Air race start: the jet turns to the next ring in slow motion behind the racer camera.
  platform::Sequence RaceStart();
  // Hot-air balloon: slow-motion close-up, then the balloon goes.
  platform::Sequence CelebrationSequence();
  // Scripted moment: a short slow-motion close-up.
  platform::Sequence ActionSequence();

  // Preference key of a collected star: object name, chapter index, "-", level index (of the save).
  std::string StarKey() const;

 protected:
  void OnStart() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

 private:
  void ApplyEffect();
  void CrashSiteHandOver();
  void CompleteLevel();
  void DisableTrigger();

  bool fired_ = false;  // a once-only kind has fired: later entries (other sensors, same step) are ignored
};

}  // namespace game

template <>
struct platform::EnumNames<game::CheckPointType> {
  static constexpr const char* names[] = {"Flag",   "Final",     "FinalLanded",   "HotAirBalloon",
                                          "Star",   "CrashSite", "AirRace",       "FireAeria",
                                          "Action", "FillAeria", "SpecialMission"};
};
