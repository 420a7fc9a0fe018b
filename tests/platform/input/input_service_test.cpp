/*
 * Runs the input service without a gamepad and checks what game code sees through Input. State
 * comes in from SDL events, the on-screen controls in VirtualAxes, the console and the gyroscope,
 * and is read after the next Frame. The tests pin down the difference between held state and
 * single presses, which source wins, and what happens before the service starts and after it is
 * gone.
 */
#include "platform/app/console.h"
#include "platform/input/key_code.h"

#include "input_fixture.h"

using namespace platform;
using namespace platform::input;
using input_test::InputFixture;

namespace {

using InputServiceTest = InputFixture;

TEST_F(InputServiceTest, TurboIsHeldByLeftShiftOrTheHudButton) {
  Start();
  Frame();
  EXPECT_FALSE(Input::GetKey(key::kLeftShift));
  Key(SDL_SCANCODE_LSHIFT, true);
  Frame();
  EXPECT_TRUE(Input::GetKey(key::kLeftShift));
  Frame();
  EXPECT_TRUE(Input::GetKey(key::kLeftShift)) << "held, not just pressed";
  Key(SDL_SCANCODE_LSHIFT, false);
  Frame();
  EXPECT_FALSE(Input::GetKey(key::kLeftShift));

  // The on-screen button takes this second way in and ends in the same key, so readers need not
  // know which source held it.
  VirtualAxes::Get().SetVirtualKey(key::kLeftShift, true);
  Frame();
  EXPECT_TRUE(Input::GetKey(key::kLeftShift));
  VirtualAxes::Get().SetVirtualKey(key::kLeftShift, false);
  Frame();
  EXPECT_FALSE(Input::GetKey(key::kLeftShift));

  Key(SDL_SCANCODE_LSHIFT, true);  // a tap shorter than a frame still counts once
  Key(SDL_SCANCODE_LSHIFT, false);
  Frame();
  EXPECT_TRUE(Input::GetKey(key::kLeftShift));
  Frame();
  EXPECT_FALSE(Input::GetKey(key::kLeftShift));
}

TEST_F(InputServiceTest, OnScreenJoystickFeedsTheAxes) {
  Start();
  VirtualAxes::Get().SetVirtualAxis("Horizontal", -0.4f);
  VirtualAxes::Get().SetVirtualAxis("Vertical", 3.0f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.4f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f) << "clamped";
  // The axis takes the source with the larger magnitude: -1 from the key against -0.4 from the
  // on-screen stick, not their sum.
  Key(SDL_SCANCODE_A, true);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f) << "the key is stronger";
}

TEST_F(InputServiceTest, ConsoleCommandsActLikeAPlayer) {
  Start();
  app::Console console(world);
  log::Capture capture;
  // The rate set by the console reads as zero unless the gyroscope is enabled.
  Input::SetGyroEnabled(true);
  // Code 304 is the left shift key, as the GetKey check below shows.
  for (const char* line : {"input axis Horizontal 0.5", "input key 304 down", "input gyro 0.1 -0.2 0"})
    EXPECT_TRUE(console.Execute(line).ok) << line;
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  EXPECT_TRUE(Input::GetKey(key::kLeftShift));
  EXPECT_EQ(Input::GyroRotationRate(), glm::vec3(0.1f, -0.2f, 0.0f));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f) << "values hold until changed";

  console.Execute("input key 304 up");
  console.Execute("input key 114 down");  // R, as a player would press it
  Frame();
  EXPECT_FALSE(Input::GetKey(key::kLeftShift));
  EXPECT_TRUE(Input::RecenterRequested());

  console.Execute("input axis Sideways 1");
  EXPECT_TRUE(capture.Contains(log::Level::Error, "no input axis named \"Sideways\""));
  console.Execute("input key 5000 down");
  EXPECT_TRUE(capture.Contains(log::Level::Error, "no key with code 5000"));

  // While it runs, the service is the sink for console input; destroying it must put ConsoleInput
  // back, or the sink would refer to a dead object.
  service.reset();
  EXPECT_EQ(&app::CurrentInputSink(), &app::ConsoleInput::Get()) << "the sink is handed back";
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "no service, no input";
}

TEST_F(InputServiceTest, ConsoleValuesGivenBeforeStartAreKept) {
  // No service exists yet, so ConsoleInput takes these values and the service has to pick them up
  // when it starts.
  app::CurrentInputSink().SetAxis("Vertical", -0.25f);
  app::CurrentInputSink().SetKey(key::kLeftShift, true);
  Start();
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.25f);
  EXPECT_TRUE(Input::GetKey(key::kLeftShift));
}

TEST_F(InputServiceTest, RecenterIsTrueForTheFrameItWasPressed) {
  Start();
  Key(SDL_SCANCODE_R, true);
  Frame();
  EXPECT_TRUE(Input::RecenterRequested());
  Frame();
  EXPECT_FALSE(Input::RecenterRequested()) << "held, but pressed only once";
  // The key ends up released before the frame, so comparing its state at two frame ends would miss
  // this press.
  Key(SDL_SCANCODE_R, false);
  Key(SDL_SCANCODE_R, true);
  Key(SDL_SCANCODE_R, false);
  Frame();
  EXPECT_TRUE(Input::RecenterRequested()) << "a tap between two frames";
  // R was released above, so a check for a change from up to down would take this event for a
  // press; the repeat flag has to be looked at.
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.state = SDL_PRESSED;
  repeat.key.repeat = 1;
  repeat.key.keysym.scancode = SDL_SCANCODE_R;
  service->HandleEvent(repeat);
  Frame();
  EXPECT_FALSE(Input::RecenterRequested()) << "key repeat is not a press";
}

TEST_F(InputServiceTest, GyroscopeReadsZeroUntilEnabled) {
  Start();
  service->SetGyroRate({1, 2, 3});
  Frame();
  EXPECT_EQ(Input::GyroRotationRate(), glm::vec3(0));
  // The rate set earlier was kept while the gyroscope was off, so it shows up without being sent
  // again.
  Input::SetGyroEnabled(true);
  Frame();
  EXPECT_EQ(Input::GyroRotationRate(), glm::vec3(1, 2, 3));
}

TEST_F(InputServiceTest, WorksWithoutSdl) {
  // SDL_WasInit(0) returns all subsystems that are running, so a test in the same process that
  // left SDL up would fail this one at the start.
  ASSERT_EQ(SDL_WasInit(0), 0u);
  Start(InputService::Devices::None);
  Key(SDL_SCANCODE_D, true);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_EQ(SDL_WasInit(0), 0u) << "no SDL subsystem was started";
}

TEST_F(InputServiceTest, LosingFocusReleasesKeysAndPointers) {
  Start();
  Key(SDL_SCANCODE_LSHIFT, true);
  MouseButton(SDL_BUTTON_LEFT, true, 10, 10);
  // This frame delivers the pointer's Down, so the one after the focus loss holds nothing but the
  // Up.
  Frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key or button release is sent; the service has to produce both from the focus event.
  service->HandleEvent(e);
  Frame();
  EXPECT_FALSE(Input::GetKey(key::kLeftShift));
  EXPECT_FALSE(Input::PointerPressed());
  ASSERT_EQ(Input::PointerEvents().size(), 1u);
  EXPECT_EQ(Input::PointerEvents()[0].phase, PointerPhase::Up);
}

TEST_F(InputServiceTest, AnUnknownAxisIsReportedOnce) {
  Start();
  Frame();
  log::Capture capture;
  // Every call returns 0, but the error is logged for the first one only, so code that asks each
  // frame does not flood the log.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(capture.Count(log::Level::Error), 1);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "the axes are Horizontal, Vertical"));
}

}  // namespace
