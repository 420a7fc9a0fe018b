/*
 * Sends keyboard events through the real input service and checks what the HUD, throttle, gear and
 * jet do in response. Each test starts with the level at its briefing, since set-up selects,
 * builds and starts it and runs one frame; tests that need play confirm the briefing first. An
 * event changes nothing visible until frames are run after it.
 */
#include <memory>

#include <SDL.h>

#include "platform/input/input_service.h"

#include "../missions/session_fixture.h"
#include "../support/sdl_events.h"

namespace {

using platform::Time;
using platform::input::InputService;

// The level's keys, sent as a keyboard's events through the input service.
class HudKeysTest : public SessionFixture {
 protected:
  std::unique_ptr<InputService> service;

  // The base set-up comes first because the service is built on its world and data directory. With
  // no devices opened, the only keys are those the test sends.
  void SetUp() override {
    SessionFixture::SetUp();
    service =
        std::make_unique<InputService>(world, InputService::Options{InputService::Devices::None, dataDir});
    Select(0, 0);
    Build();
    Go();
    Frames(1);
  }
  void TearDown() override {
    // The service refers to the fixture's world, so it goes before the base class tears down.
    service.reset();
    SessionFixture::TearDown();
  }
  void Key(SDL_Scancode code, bool down) { service->HandleEvent(test_events::Key(code, down)); }
  // The frame after the release lets the key be seen as up, so a second Press of the same key
  // counts as a new one.
  void Press(SDL_Scancode code) {
    Key(code, true);
    Frames(1);
    Key(code, false);
    Frames(1);
  }
};

TEST_F(HudKeysTest, PAndEscapePauseAndResumeOnlyInPlay) {
  Press(SDL_SCANCODE_P);
  EXPECT_FALSE(pausePanel->ActiveSelf()) << "the briefing is not paused by the pause key";
  hud->OnConfirmBreafing();
  Frames(1);
  Press(SDL_SCANCODE_P);
  EXPECT_TRUE(pausePanel->ActiveSelf());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
  Press(SDL_SCANCODE_P);
  EXPECT_FALSE(pausePanel->ActiveSelf());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  // Escape with no back button on screen: the HUD's own Cancel pauses and resumes.
  Press(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(pausePanel->ActiveSelf());
  Press(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(pausePanel->ActiveSelf());
  EXPECT_TRUE(gamePlay->ActiveSelf());

  // The level ends from play, not from pause, so a panel that shows afterwards could only come
  // from the keys.
  hud->LevelCompleteUI();
  Frames(1);
  Press(SDL_SCANCODE_P);
  Press(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(pausePanel->ActiveSelf()) << "nothing to pause once the level is over";
}

TEST_F(HudKeysTest, GearThrottleAndSprayKeysWorkWhereTheirControlsWould) {
  hud->OnConfirmBreafing();
  Frames(1);
  const bool gearAtStart = gear->IsOn();
  Press(SDL_SCANCODE_G);
  EXPECT_EQ(gear->IsOn(), gearAtStart) << "the gear switch is hidden below 70 m";
  gear->Owner().SetActive(true);
  gear->interactable = true;
  Press(SDL_SCANCODE_G);
  EXPECT_NE(gear->IsOn(), gearAtStart);

  throttle->SetValue(throttle->maxValue);
  // Expected positions are fractions of the slider's range, so they hold whatever its end values
  // are.
  const float travel = throttle->maxValue - throttle->minValue;
  Key(SDL_SCANCODE_Q, true);
  Frames(30);  // half a second at full push: a quarter of the travel
  Key(SDL_SCANCODE_Q, false);
  Frames(1);
  EXPECT_NEAR(throttle->Value(), throttle->maxValue - 0.25f * travel, 0.02f * travel);
  Key(SDL_SCANCODE_E, true);
  // Two seconds at half the travel a second would cover the whole range, yet only a quarter is
  // left, so this reaches the upper limit.
  Frames(120);
  Key(SDL_SCANCODE_E, false);
  Frames(1);
  EXPECT_FLOAT_EQ(throttle->Value(), throttle->maxValue) << "held long, it stops at full";
  Key(SDL_SCANCODE_PAGEDOWN, true);  // the other default pair, shown in the hints
  Frames(30);
  Key(SDL_SCANCODE_PAGEDOWN, false);
  Frames(1);
  EXPECT_NEAR(throttle->Value(), throttle->maxValue - 0.25f * travel, 0.02f * travel);

  Press(SDL_SCANCODE_F);
  EXPECT_FALSE(jets[0]->isRaining) << "no fire controls on screen";
  Object& fire = root->CreateChild("FireFight");
  // The spray key works only once the HUD has fire controls to point at; the same press was
  // ignored just before.
  hud->fireFightUI = &fire;
  Press(SDL_SCANCODE_F);
  EXPECT_TRUE(jets[0]->isRaining);
}

}  // namespace
