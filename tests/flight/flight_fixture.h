/*
 * Builds the surroundings a jet needs and gives tests short calls to fly it: SetUp starts the
 * services and then the scene, MakeJet adds a jet, and Axis, Turbo and Steps feed input and
 * advance time. MakeJet has to come before any use of the jet pointer, which is null until then.
 * The raw pointers refer to objects in the world's scene and own nothing; the input service is the
 * one object owned here. Input written through Axis and Turbo reaches the controller during the
 * following steps.
 */
#pragma once

#include <memory>

#include "platform/app/console_input.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/input/input_service.h"
#include "platform/input/virtual_axes.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include "../support/game_fixture.h"
#include "flight/check_is_grounded.h"
#include "flight/simple_air_plane_controller.h"
#include "hud/ui_manager.h"
#include "missions/game_manager.h"

// A flat ground, a HUD, a level session and one jet built in code, stepped one physics step a frame.
class FlightFixture : public GameFixture {
 protected:
  // At this length fifty steps are one second, which the tests use to read changes as rates.
  static constexpr float kStep = 0.02f;
  using Jet = game::SimpleAirPlaneController;

  std::unique_ptr<platform::input::InputService> input;
  platform::Scene* scene = nullptr;
  game::UI_Manager* hud = nullptr;
  game::GameManager* session = nullptr;
  platform::ui::Slider* throttle = nullptr;
  platform::ui::Toggle* gear = nullptr;
  platform::ui::Text* altText = nullptr;
  Jet* jet = nullptr;
  game::CheckIsGrounded* sensor = nullptr;
  platform::SceneObject* crashBox = nullptr;

  // The order matters: BuildFixtureScene already runs a frame, which needs the input service and
  // the fresh clock from StartServices.
  void SetUp() override {
    StartServices();
    BuildFixtureScene();
  }

  // The game's services with a console-fed input service, and a fresh clock.
  void StartServices() {
    GameFixture::SetUp();
    // Layers, input wishes, virtual axes and console input are shared by the whole process, so
    // values left by an earlier test are cleared before the new service is made.
    platform::physics::Layers::Reset();
    platform::input::Input::ResetWishes();
    platform::input::VirtualAxes::Get().Reset();
    platform::app::ConsoleInput::Get().Reset();
    // No real device is opened, so the jet reacts to what the test sets and not to a keyboard or
    // gamepad on the machine.
    input = std::make_unique<platform::input::InputService>(
        world, platform::input::InputService::Options{platform::input::InputService::Devices::None, dataDir});
    platform::Time::Reset();
  }

  void BuildFixtureScene() {
    scene = &world.CreateScene("FlightFixture");
    platform::SceneObject& ground = scene->CreateObject("Ground");
    // Layer 1 is also the layer the jet's ground sensor looks for in MakeJet; the two must stay
    // equal or the jet would not find the ground.
    ground.SetLayer(1);
    // Centred at -0.5 with a thickness of 1, the box has its top at y = 0, so a jet's y is its
    // height. It reaches 2000 m to each side.
    ground.GetTransform().localPosition = {0, -0.5f, 0};
    ground.AddComponent<platform::physics::BoxCollider>()->size = {4000, 1, 4000};

    platform::SceneObject& hudObject = scene->CreateObject("HUD");
    hud = hudObject.AddComponent<game::UI_Manager>();
    throttle = hudObject.CreateChild("Throttle").AddComponent<platform::ui::Slider>();
    gear = hudObject.CreateChild("Gear").AddComponent<platform::ui::Toggle>();
    hud->acceleration = throttle;
    hud->landingGear = gear;
    hud->altitudeSlider = hudObject.CreateChild("Altitude").AddComponent<platform::ui::Slider>();
    altText = hudObject.CreateChild("AltitudeText").AddComponent<platform::ui::Text>();
    hud->altitudeText = altText;
    session = scene->CreateObject("Session").AddComponent<game::GameManager>();
    // The session's and the HUD's first frame set the physics step; these tests fly one step a frame.
    Frames(1, kStep);
    platform::Time::SetFixedDeltaTime(kStep);
  }

  void TearDown() override {
    // The input service was built on the world, so it is released before the base fixture takes
    // its own parts down.
    input.reset();
    platform::Time::Reset();
    GameFixture::TearDown();
  }

  // A jet with its origin at `position`, wheels 1.2 m below it, a crash box around the fuselage.
  Jet& MakeJet(glm::vec3 position, float speed, bool gearDown) {
    // The toggle is set without telling its listeners, so the gear has its position before the jet
    // exists and no change is reported.
    gear->SetIsOnWithoutNotify(gearDown);
    platform::SceneObject& o = scene->CreateObject("Jet");
    o.GetTransform().localPosition = position;
    auto* body = o.AddComponent<platform::physics::Rigidbody>();
    body->mass = 1000;
    body->isKinematic = true;
    body->useGravity = false;
    // Physics may not turn the body, so its attitude comes from the controller.
    body->constraints = platform::physics::RigidbodyConstraints::kFreezeRotation;
    jet = o.AddComponent<Jet>();
    // The tests' expected numbers rest on these values: per step, turbo heats by 25 * 0.02 = 0.5
    // and cools by 10 * 0.02 = 0.2, and the lock ends at a heat of 40. Changing one here means
    // working out those results again.
    jet->maxSpeed = 110;
    jet->turboSpeed = 200;
    jet->landingSpeed = 60;
    jet->onGroundAcceleration = 8;
    jet->airBornAcceleration = 6;
    jet->turboHeatingSpeed = 25;
    jet->turboCooldownSpeed = 10;
    jet->turboOverheatOver = 40;
    platform::SceneObject& s = o.CreateChild("GroundSensor");
    sensor = s.AddComponent<game::CheckIsGrounded>();
    // The sensor sits at the jet's origin, which stands about 1.2 m up on its wheels. The limit of
    // 1.5 therefore counts a jet placed at 1.25 as touched down.
    sensor->touchDownHeight = 1.5f;
    sensor->height = 300;
    sensor->groundLayer = platform::physics::LayerMask::Of(1);
    platform::SceneObject& crash = o.CreateChild("Crash");
    crashBox = &crash.CreateChild("Fuselage");
    crashBox->AddComponent<platform::physics::BoxCollider>()->size = {2, 1, 6};
    // The box is 1 m high and centred at 0.3, so its underside is at -0.2, a metre above the
    // lowest reach of the wheels. A jet standing on its gear does not touch the ground with it.
    crashBox->GetTransform().localPosition = {0, 0.3f, 0};
    jet->crashCollidersRoot = &crash;
    platform::SceneObject& wheels = o.CreateChild("Wheels");
    for (float x : {-1.5f, 1.5f}) {
      for (float z : {-2.0f, 2.0f}) {
        platform::SceneObject& w = wheels.CreateChild("Wheel");
        // Mount, suspension and radius add up to the wheels' reach: 0.5 + 0.3 + 0.4 = 1.2 m below
        // the origin.
        w.GetTransform().localPosition = {x, -0.5f, z};
        auto* wc = w.AddComponent<platform::physics::WheelCollider>();
        wc->radius = 0.4f;
        wc->suspensionDistance = 0.3f;
        wc->spring = 60000;
        wc->damper = 8000;
      }
    }
    jet->wheelColliders = &wheels;
    // The maximum is raised before the value is set, so that the speed fits within the slider's
    // range.
    throttle->maxValue = 1000;
    throttle->SetValue(speed);
    jet->defaultSpeed = speed;
    return *jet;
  }

  void Steps(int n) { Frames(n, kStep); }
  void Axis(const char* name, float v) { input->SetAxis(name, v); }
  // The key stays down over later steps until Turbo(false) is called.
  void Turbo(bool down) { input->SetKey(304, down); }
  float Yaw() const { return jet->GetTransform().EulerAngles().y; }
};
