/*
 * Checks what the jet shows and sounds like: propeller disc, engine flames, engine sound, turbine
 * lights and the camera's view angle. Each test hangs the parts on a jet from MakeJet, runs a step
 * so the components start, then overwrites speed or state and runs a frame. The state has to
 * survive until the effect code reads it, so several tests use a frame too short for a physics
 * step, which would recompute it.
 */
#include "platform/audio/audio_source.h"
#include "platform/camera/orbit_follow_camera.h"
#include "platform/core/log.h"
#include "platform/render/light.h"

#include "flight/simple_airplane_camera.h"
#include "flight_fixture.h"

namespace {

using EffectsTest = FlightFixture;
using State = game::SimpleAirPlaneController::AirplaneState;

TEST_F(EffectsTest, PropellerDiscShowsFromSpinThreeThousand) {
  MakeJet({0, 200, 0}, 0, false);
  platform::SceneObject& prop = jet->Owner().CreateChild("Propeller");
  platform::SceneObject& disc = prop.CreateChild("Disc");
  jet->propellers = {&prop};
  Steps(1);
  // The spin of 3000 is reached at speed 30, so the two values sit just under the limit and
  // exactly on it.
  for (float speed : {29.9f, 30.0f}) {
    jet->currentSpeed = speed;
    world.RunFrame(0);  // a frame without a physics step keeps the speed
    EXPECT_EQ(disc.ActiveSelf(), speed >= 30.0f) << speed;
  }
}

TEST_F(EffectsTest, FlameLengthFollowsTheTendedSpeed) {
  MakeJet({0, 200, 0}, 0, false);
  platform::SceneObject& flame = jet->Owner().CreateChild("Flame");
  // The empty second entry must cost one error per frame and must not keep the first flame from
  // being scaled.
  jet->jetEngineFlame = {&flame, nullptr};
  Steps(1);
  struct Case {
    float maxSpeed, z;
  } cases[] = {{110, 1.8f}, {0, 0.1f}, {220, 3.0f}};
  for (const Case& c : cases) {
    jet->maxSpeed = c.maxSpeed;
    // The capture is made inside the loop, so its count covers a single frame.
    platform::log::Capture capture;
    world.RunFrame(0);
    EXPECT_NEAR(flame.GetTransform().localScale.z, c.z, 1e-5f) << c.maxSpeed;
    EXPECT_EQ(capture.Count(platform::log::Level::Error), 1) << "one line for the one unset entry";
    EXPECT_TRUE(
        capture.Contains(platform::log::Level::Error, "One or more target transforms are not assigned!"));
  }
}

TEST_F(EffectsTest, EngineSoundAndLightsWindDownAfterACrashAndSettleWhenLanding) {
  MakeJet({0, 200, 0}, 100, false);
  auto* engine = jet->Owner().AddComponent<platform::audio::AudioSource>();
  auto* light = jet->Owner().CreateChild("Glow").AddComponent<platform::render::Light>();
  jet->engineSoundSource = engine;
  jet->turbineLights = {light};
  jet->propellers = {&jet->Owner().CreateChild("Propeller")};
  jet->currentSpeed = 100;
  engine->volume = 1;
  light->intensity = 1;
  Steps(1);
  jet->airplaneState = State::Flying;
  jet->planeIsDead = true;
  // The rotation is read just before the frame, so any turn made while the jet counts as dead
  // would show.
  const glm::quat propBefore = jet->propellers[0]->GetTransform().localRotation;
  world.RunFrame(0.02f);
  // Rate 10 over 0.02 s closes 0.2 of the way from 1 to 0, which leaves 0.8 for both sound and
  // light.
  EXPECT_NEAR(engine->volume, 1 - 0.2f, 1e-4f) << "rate 10";
  EXPECT_NEAR(light->intensity, 0.8f, 1e-4f);
  EXPECT_NEAR(glm::abs(glm::dot(jet->propellers[0]->GetTransform().localRotation, propBefore)), 1.0f, 1e-6f)
      << "the propeller stops at once";

  jet->planeIsDead = false;
  gear->SetIsOnWithoutNotify(true);  // gear down keeps the state where the session put it
  jet->airplaneState = State::Landing;
  engine->pitch = 1.5f;
  Turbo(true);
  // Twelve seconds are enough for the smoothed values to settle. Turbo is held throughout, yet
  // while landing the pitch has to return from 1.5 to its default.
  Steps(600);
  EXPECT_NEAR(engine->volume, 0.2f, 1e-3f);
  EXPECT_NEAR(engine->pitch, jet->defaultSoundPitch, 1e-3f);
}

// One frame of the given length starts at a view angle of 60, and the last field is the angle
// expected after it.
struct FovCase {
  State state;
  bool overheated;
  float frame;
  float expected;
};
class FovTest : public FlightFixture, public ::testing::WithParamInterface<FovCase> {};

TEST_P(FovTest, TurboNarrowsTheViewOnlyWhileFlyingAndNotOverheated) {
  const FovCase c = GetParam();
  MakeJet({0, 200, 0}, 100, false);
  auto* cam = jet->Owner().CreateChild("JetCam").AddComponent<platform::camera::OrbitFollowCamera>();
  auto* rig = scene->CreateObject("Rig").AddComponent<game::SimpleAirplaneCamera>();
  rig->airPlaneController = jet;
  rig->freeLook = cam;
  cam->fieldOfView = 60;
  Steps(1);
  Turbo(true);
  // Without heating, the held turbo cannot overheat by itself, so the overheated flag is solely
  // what the case sets.
  jet->turboHeatingSpeed = 0;
  Steps(1);
  jet->airplaneState = c.state;
  jet->turboOverheat = c.overheated;
  platform::Time::SetFixedDeltaTime(1);  // no physics step changes the state inside the frame
  // The earlier step with turbo on may already have moved the angle, so it is put back to 60.
  cam->fieldOfView = 60;
  world.RunFrame(c.frame);
  EXPECT_NEAR(cam->fieldOfView, c.expected, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Cases, FovTest,
                         ::testing::Values(FovCase{State::Flying, false, 0.02f, 60 - 20 * 0.1f},
                                           FovCase{State::Flying, false, 0.2f, 40},
                                           FovCase{State::Flying, false, 0.3f, 40},
                                           FovCase{State::Landing, false, 0.2f, 60},
                                           FovCase{State::Takeoff, false, 0.2f, 60},
                                           FovCase{State::Flying, true, 0.2f, 60}));

}  // namespace
