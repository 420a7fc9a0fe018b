#pragma once

#include <string>
#include <vector>

#include "platform/camera/fixed_virtual_camera.h"
#include "platform/core/time.h"
#include "platform/data/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"

#include "../flight/flight_fixture.h"
#include "flight/simple_air_plane_collider.h"
#include "missions/check_points.h"
#include "missions/jet_ai.h"
#include "missions/mission.h"
#include "state/player_run_time_data.h"

// Test names from the kind of a table row, as scene data spells it.
template <class Row>
std::string KindName(const ::testing::TestParamInfo<Row>& row) {
  return platform::Codec<game::CheckPointType>::ToJson(row.param.kind).template get<std::string>();
}

// Records the length and game time of every physics step it sees.
class StepRecorder : public platform::Component {
 public:
  struct Step {
    double gameTime;
    float length;
  };
  std::vector<Step> steps;

 protected:
  void OnPhysicsStep() override {
    steps.push_back({platform::Time::GameTime(), platform::Time::DeltaTime()});
  }
};

// The flight fixture's level session and HUD, plus a mission, the attempt's pick-up record, the HUD
// panels the level objects switch, and a crash-sensor probe moved in and out of volumes by physics.
class CheckpointFixture : public FlightFixture {
 protected:
  static constexpr glm::vec3 kFarAway{1500, 200, 1500};

  game::Mission* mission = nullptr;
  game::PlayerRunTimeData* record = nullptr;
  platform::SceneObject* probe = nullptr;

  void SetUp() override {
    FlightFixture::SetUp();
    platform::SceneObject& level = scene->CreateObject("Level");
    mission = level.AddComponent<game::Mission>();
    session->theLevel = &level;
    record = scene->CreateObject("RunTime").AddComponent<game::PlayerRunTimeData>();
    hud->tutorial_UI = &HudPanel("Tutorial", false);
    hud->gamePlay_UI = &HudPanel("GamePlay", true);
    hud->fireFightUI = &HudPanel("FireFight", false);
    probe = &Probe("Probe");
  }

  platform::SceneObject& HudPanel(const char* name, bool active) {
    platform::SceneObject& o = hud->Owner().CreateChild(name);
    o.SetActive(active);
    return o;
  }

  // A bare crash sensor: a kinematic trigger box carrying a SimpleAirPlaneCollider.
  platform::SceneObject& Probe(const char* name, bool withSensor = true) {
    platform::SceneObject& o = scene->CreateObject(name);
    o.GetTransform().localPosition = kFarAway;
    auto* body = o.AddComponent<platform::physics::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    o.AddComponent<platform::physics::BoxCollider>()->isTrigger = true;
    if (withSensor) o.AddComponent<game::SimpleAirPlaneCollider>();
    return o;
  }

  // A 10 m checkpoint volume of `kind` at `at` with a marker child.
  game::CheckPoints& Volume(game::CheckPointType kind, glm::vec3 at = {0, 300, 300},
                            const char* name = "CheckPoint") {
    platform::SceneObject& o = scene->CreateObject(name);
    o.GetTransform().localPosition = at;
    auto* box = o.AddComponent<platform::physics::BoxCollider>();
    box->isTrigger = true;
    box->size = {10, 10, 10};
    auto* cp = o.AddComponent<game::CheckPoints>();
    cp->setCheckPoint = kind;
    return *cp;
  }

  static platform::Collider& Trigger(const game::CheckPoints& cp) {
    return *cp.Owner().GetComponent<platform::Collider>();
  }

  // Moves `who` into the volume and runs one physics step, so the enter is delivered.
  void Enter(platform::SceneObject& who, const platform::Component& volume) {
    who.GetTransform().SetPosition(volume.GetTransform().Position());
    Steps(1);
  }
  void Leave(platform::SceneObject& who) {
    who.GetTransform().SetPosition(kFarAway);
    Steps(1);
  }
  void Pass(platform::SceneObject& who, const game::CheckPoints& cp) {
    Enter(who, cp);
    Leave(who);
  }

  // Runs frames until `done` holds (at most `limit` frames); the game time that took.
  template <class Pred>
  double GameSecondsUntil(Pred done, int limit = 5000) {
    const double start = platform::Time::GameTime();
    for (int i = 0; i < limit && !done(); ++i)
      Steps(1);
    return platform::Time::GameTime() - start;
  }
};
