/*
 * Drives the input service with a virtual SDL joystick and checks what the game reads back through
 * Input. A test sets raw axis and button values on the pad; PumpAndFrame() lets SDL turn them into
 * events, hands those to the service and runs one frame, after which axes, keys and actions can be
 * read. Nothing set on the pad reaches the game before that pump. The service has to be started
 * with Devices::Sdl, and the pad may be attached before or after that.
 */
#include "platform/input/key_code.h"

#include "input_fixture.h"

using namespace platform;
using namespace platform::input;
using input_test::InputFixture;

namespace {

// A virtual pad that SDL maps as a standard gamepad: axes and buttons in SDL's gamepad order.
class GamepadTest : public InputFixture {
 protected:
  // The base goes first, so the service is destroyed while SDL and the pad still exist. An index
  // of -1 means there is no pad to detach, as after Detach().
  void TearDown() override {
    InputFixture::TearDown();
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_Quit();
  }

  void Attach() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // This type, with the full counts of axes and buttons, lets SDL treat the device as a gamepad
    // without a mapping string being added.
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index_);  // our own handle, to move its sticks
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
  }
  // SDL counts the opens of a joystick, so closing our handle does not close one held elsewhere.
  // The index goes back to -1 so that TearDown() does not detach a second time.
  void Detach() {
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
  void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }

  // The window's event loop, as it would run at the start of a frame.
  void PumpAndFrame() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      service->HandleEvent(e);
    Frame();
  }

  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadTest, LeftStickSteersAndATurnsTurboOn) {
  Start(InputService::Devices::Sdl);
  Attach();
  PumpAndFrame();
  ASSERT_EQ(service->ConnectedGamepads(), 1);

  // The dead zone is 0.2 by default and the travel beyond it is stretched to 0..1: 19660 / 32767 =
  // 0.6, and (0.6 - 0.2) / (1 - 0.2) = 0.5.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 19660);  // 0.6 of the travel
  Button(SDL_CONTROLLER_BUTTON_A, true);
  PumpAndFrame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-3);
  EXPECT_TRUE(Input::GetKey(key::kLeftShift));
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  // SDL's y axis grows downwards, so the sign is flipped on the way to the game's axis.
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // fully away from the player
  PumpAndFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f) << "pushed up reads +1";

  // 3000 / 32767 is about 0.09, below the 0.2 of the dead zone, so the axis must read exactly 0.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Button(SDL_CONTROLLER_BUTTON_A, false);
  // A goes up and the shoulder goes down within one pump, so turbo can only stay on through the
  // shoulder.
  Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  PumpAndFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(Input::GetKey(key::kLeftShift)) << "the right shoulder is turbo too";
  Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  PumpAndFrame();
  EXPECT_FALSE(Input::GetKey(key::kLeftShift));
}

TEST_F(GamepadTest, RightStickIsTheRotationRateAndBackRecentres) {
  Start(InputService::Devices::Sdl);
  Input::SetGyroEnabled(true);
  Attach();
  PumpAndFrame();
  // Full travel counts as exactly 1, so the rate about y is the configured one with no tolerance
  // needed.
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  Button(SDL_CONTROLLER_BUTTON_BACK, true);
  PumpAndFrame();
  EXPECT_EQ(Input::GyroRotationRate(), glm::vec3(0, service->Settings().stickTiltRadiansPerSecond, 0));
  EXPECT_TRUE(Input::RecenterRequested());
  PumpAndFrame();
  EXPECT_FALSE(Input::RecenterRequested()) << "one frame per press";
}

TEST_F(GamepadTest, PadsComeAndGoWhileRunning) {
  Attach();  // already plugged in when the game starts
  Start(InputService::Devices::Sdl);
  EXPECT_EQ(service->ConnectedGamepads(), 1);
  // The capture begins after Start(), so a line logged while the pad was first opened cannot
  // satisfy the "connected" check further down.
  log::Capture capture;
  PumpAndFrame();
  EXPECT_EQ(service->ConnectedGamepads(), 1)
      << "the added event of a pad opened at start is not a second pad";

  Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  PumpAndFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  // The stick is still hard left when the pad goes and the test never centres it, so the service
  // has to drop the old value itself.
  Detach();
  PumpAndFrame();
  EXPECT_EQ(service->ConnectedGamepads(), 0);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "an unplugged pad holds nothing";
  EXPECT_TRUE(capture.Contains(log::Level::Info, "gamepad disconnected: Test Pad"));

  Attach();
  // The stick moves before the service has heard of the new pad, so a single pump must both open
  // it and deliver its position.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  PumpAndFrame();
  EXPECT_EQ(service->ConnectedGamepads(), 1);
  EXPECT_TRUE(capture.Contains(log::Level::Info, "gamepad connected: Test Pad"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
}

}  // namespace

namespace {

TEST_F(GamepadTest, TriggersDriveTheThrottleAndFaceButtonsFireTheActionsOnce) {
  Start(InputService::Devices::Sdl);
  Attach();
  PumpAndFrame();
  ASSERT_EQ(service->ConnectedGamepads(), 1);

  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  PumpAndFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 1.0f) << "right trigger: throttle up";
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  PumpAndFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), -1.0f) << "left trigger: throttle down";
  Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);  // pulled towards the player
  PumpAndFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("MenuVertical"), -1.0f) << "the stick moves the menu focus too";
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  PumpAndFrame();

  // A stands for Submit here and for turbo in the first test: one button can feed an action and a
  // key at once.
  const struct Case {
    SDL_GameControllerButton button;
    Action action;
  } cases[] = {{SDL_CONTROLLER_BUTTON_A, Action::Submit},
               {SDL_CONTROLLER_BUTTON_B, Action::Cancel},
               {SDL_CONTROLLER_BUTTON_START, Action::Pause},
               {SDL_CONTROLLER_BUTTON_Y, Action::Gear},
               {SDL_CONTROLLER_BUTTON_X, Action::Spray}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ActionName(c.action));
    Button(c.button, true);
    PumpAndFrame();
    EXPECT_TRUE(Input::ActionPressed(c.action));
    PumpAndFrame();
    EXPECT_FALSE(Input::ActionPressed(c.action)) << "held is not pressed again";
    // Released and pumped, so the next button starts with nothing held.
    Button(c.button, false);
    PumpAndFrame();
  }
}

}  // namespace
