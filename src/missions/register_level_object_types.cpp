/*
 * Binds the level's checkpoints, pickups, autopilots and tutorial lessons to the names scene data
 * knows them by. Each file-local helper covers one family: it registers a type under a string,
 * then chains the fields, properties and operations that data may reach, each as a pointer to the
 * C++ member. One public function runs the helpers in turn, once per process. The strings are the
 * contract with scene data, so renaming a C++ member must leave its string as it is.
 */
#include "missions/register_level_object_types.h"

#include "platform/data/field_codec.h"

#include "flight/simple_air_plane_controller.h"
#include "missions/airplane_ai.h"
#include "missions/check_points.h"
#include "missions/civilian_jet.h"
#include "missions/collectables.h"
#include "missions/enable_button.h"
#include "missions/glide_path.h"
#include "missions/jet_ai.h"
#include "missions/tutorials/approach_tutorial.h"
#include "missions/tutorials/fire_fight_tutorial.h"
#include "missions/tutorials/landing_gear_tutorial.h"
#include "missions/tutorials/pitch_tutorial.h"
#include "missions/tutorials/speed_tutorial.h"
#include "missions/tutorials/take_off_tutorial.h"
#include "missions/tutorials/turbo_tutorial.h"
#include "missions/tutorials/turn_tutorial.h"
#include "missions/tutorials/tutorial_manager.h"

namespace game {

using platform::RegisterType;

namespace {

// starKey is a Property bound through the StarKey member function, while the other entries bind
// data members directly.
void RegisterCheckPoints() {
  using C = CheckPoints;
  RegisterType<C>("CheckPoints")
      .Field("setCheckPoint", &C::setCheckPoint)
      .Field("ringA", &C::ringA)
      .Field("ringB", &C::ringB)
      .Field("HUD", &C::HUD)
      .Field("ai_Path", &C::ai_Path)
      .Field("nextCheckPoint", &C::nextCheckPoint)
      .Field("theBalloon", &C::theBalloon)
      .Field("celebrationCam", &C::celebrationCam)
      .Field("celebrationSequence", &C::celebrationSequence)
      .Field("race", &C::race)
      .Field("racerCam", &C::racerCam)
      .Field("hasTutorial", &C::hasTutorial)
      .Field("theTutorial", &C::theTutorial)
      .Property("starKey", &C::StarKey);
  RegisterType<Collectables>("Collectables").Field("setCheckPoint", &Collectables::setCheckPoint);
  // No fields: the type only needs its name known to be placed in a scene.
  RegisterType<EnableButton>("EnableButton");
  RegisterType<GlidePath>("GlidePath")
      .Field("slopeDegrees", &GlidePath::slopeDegrees)
      .Field("pairs", &GlidePath::pairs)
      .Field("spacing", &GlidePath::spacing)
      .Field("aimInset", &GlidePath::aimInset)
      .Field("sideOffset", &GlidePath::sideOffset)
      .Field("marker", &GlidePath::marker);
}

void RegisterAircraft() {
  // The spelling senctivity is part of the data format; correcting it in the string alone would
  // stop matching data that uses it.
  RegisterType<JetAI>("JetAI")
      .Field("target", &JetAI::target)
      .Field("senctivity_X", &JetAI::senctivity_X)
      .Field("senctivity_Y", &JetAI::senctivity_Y)
      .Field("controller", &JetAI::controller)
      .Field("checkPoints", &JetAI::checkPoints)
      .Field("currentCheckpoint", &JetAI::currentCheckpoint)
      .Field("waypointDistance", &JetAI::waypointDistance);
  RegisterType<AirplaneAI>("AirplaneAI")
      .Field("target", &AirplaneAI::target)
      .Field("speed", &AirplaneAI::speed)
      .Field("turnSpeed", &AirplaneAI::turnSpeed)
      .Field("desiredDistance", &AirplaneAI::desiredDistance)
      .Field("maxRollAngle", &AirplaneAI::maxRollAngle);
  RegisterType<CivilianJet>("CivilianJet").Field("cart", &CivilianJet::cart);
}

void RegisterTutorials() {
  using L = TutorialLesson;
  // The base comes first and carries the four show/hide lists and the mouse flag. The lessons
  // below name it as their second template argument, so they add only what is their own.
  RegisterType<L>("TutorialLesson")
      .Field("toTurnOn_Enable", &L::toTurnOn_Enable)
      .Field("toTurnoff_Enable", &L::toTurnoff_Enable)
      .Field("toTurnOn_Disable", &L::toTurnOn_Disable)
      .Field("toTurnoff_Disable", &L::toTurnoff_Disable)
      .Field("keepsMouseSteering", &L::keepsMouseSteering);
  // isSpeedDown lets one type serve two lessons: false ends at a speed of 40 or more, true at or
  // below the landing limit.
  RegisterType<SpeedTutorial, L>("SpeedTutorial").Field("isSpeedDown", &SpeedTutorial::isSpeedDown);
  RegisterType<TakeOffTutorial, L>("TakeOffTutorial");
  RegisterType<LandingGearTutorial, L>("LandingGearTutorial")
      .Field("isGearDown", &LandingGearTutorial::isGearDown)
      .Field("closesPanel", &LandingGearTutorial::closesPanel);
  RegisterType<ApproachTutorial, L>("ApproachTutorial");
  RegisterType<FireFightTutorial, L>("FireFightTutorial");
  // measuring_ and startHeight_ are left unbound: they are run state that OnEnable and the first
  // frame set again.
  RegisterType<PitchTutorial, L>("PitchTutorial");
  RegisterType<TurnTutorial, L>("TurnTutorial");
  RegisterType<TurboTutorial, L>("TurboTutorial");
  using M = TutorialManager;
  // The fields point at lesson objects and the Ops are the calls a binding can make by name.
  // TutorialEnds has an empty body but stays registered, so a binding to it still has a target.
  RegisterType<M>("TutorialManager")
      .Field("tutorials", &M::tutorials)
      .Field("speedTutorial", &M::speedTutorial)
      .Field("takeOffTutorial", &M::takeOffTutorial)
      .Field("landingGearTutorial", &M::landingGearTutorial)
      .Field("fireFightTutorial", &M::fireFightTutorial)
      .Field("speedDownTutorial", &M::speedDownTutorial)
      .Field("landingGearDownTutorial", &M::landingGearDownTutorial)
      .Op("SpeedTutorial", &M::SpeedTutorial)
      .Op("TakeOffTutorial", &M::TakeOffTutorial)
      .Op("FireFightTutorial", &M::FireFightTutorial)
      .Op("SpeedDownTutorial", &M::SpeedDownTutorial)
      .Op("LandingGearDownTutorial", &M::LandingGearDownTutorial)
      .Op("TutorialEnds", &M::TutorialEnds);
}

}  // namespace

void RegisterLevelObjectTypes() {
  static bool done = false;
  if (done) return;
  // Set before the helpers run, so even a call made from inside them would return at once instead
  // of registering twice.
  done = true;
  RegisterCheckPoints();
  RegisterAircraft();
  RegisterTutorials();
}

}  // namespace game
