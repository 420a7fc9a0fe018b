/*
 * Feeds SDL mouse and finger events to the input service and checks what a frame makes of them: an
 * ordered list of pointer events, the held touches, the pointer position and a simulated gyro
 * rate. Events are gathered as they arrive and become readable after Frame(), which also drops
 * those of the frame before. Mouse motion has two uses: it moves a pressed pointer, or it turns
 * the device while the cursor is locked or the right button is held.
 */
#include <vector>

#include "input_fixture.h"

using namespace platform;
using namespace platform::input;
using input_test::InputFixture;

namespace {

using PointerTest = InputFixture;

// The compared part of a PointerEvent. The defaulted == lets a whole frame be checked as one
// vector, order included; positions must match exactly.
struct Seen {
  int id;
  float x, y;
  PointerPhase phase;
  bool operator==(const Seen&) const = default;
};

// Copies the current frame's events, so call it after Frame() and before the next one.
std::vector<Seen> FrameEvents() {
  std::vector<Seen> out;
  for (const PointerEvent& e : Input::PointerEvents())
    out.push_back({e.id, e.position.x, e.position.y, e.phase});
  return out;
}

constexpr int kMouse = PointerEvent::kMouse;

TEST_F(PointerTest, MousePressDragAndReleaseArriveInOrderWithMovesMerged) {
  Start();
  MouseMotion(5, 5, 5, 5);  // hovering: no event
  MouseButton(SDL_BUTTON_LEFT, true, 10, 20);
  MouseMotion(11, 21, 1, 1);
  MouseMotion(15, 25, 4, 4);
  Frame();
  EXPECT_EQ(FrameEvents(),
            (std::vector<Seen>{{kMouse, 10, 20, PointerPhase::Down}, {kMouse, 15, 25, PointerPhase::Move}}));
  EXPECT_TRUE(Input::PointerPressed());
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(15, 25));
  // The button is still down from the frame before, so this release ends that press and the next
  // line begins a new one.
  MouseButton(SDL_BUTTON_LEFT, false, 16, 26);
  MouseButton(SDL_BUTTON_LEFT, true, 30, 30);
  Frame();
  EXPECT_EQ(FrameEvents(),
            (std::vector<Seen>{{kMouse, 16, 26, PointerPhase::Up}, {kMouse, 30, 30, PointerPhase::Down}}))
      << "a release and a press in one frame are both kept";
  Frame();
  EXPECT_TRUE(FrameEvents().empty()) << "events last one frame";
}

TEST_F(PointerTest, FingersAreScaledToPixelsAndGetTheLowestFreeId) {
  Start();
  // Finger positions are fractions of the window: (0.5, 0.5) becomes (500, 250), and (0.1, 0.2)
  // becomes (100, 100).
  service->SetWindowSize(1000, 500);
  Finger(SDL_FINGERDOWN, 71, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 93, 0.1f, 0.2f);
  Frame();
  EXPECT_EQ(FrameEvents(),
            (std::vector<Seen>{{0, 500, 250, PointerPhase::Down}, {1, 100, 100, PointerPhase::Down}}));
  ASSERT_EQ(Input::Touches().size(), 2u);
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(500, 250)) << "the first finger is the pointer";

  // Finger 71 lifts and frees id 0, which finger 12 takes within the same frame, while finger 93
  // keeps id 1. The order of these events therefore decides the ids.
  Finger(SDL_FINGERUP, 71, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 12, 0.0f, 1.0f);
  Finger(SDL_FINGERMOTION, 93, 0.2f, 0.2f);
  Finger(SDL_FINGERMOTION, 555, 0.9f, 0.9f);  // a finger never seen going down
  Frame();
  EXPECT_EQ(FrameEvents(), (std::vector<Seen>{{0, 500, 250, PointerPhase::Up},
                                              {0, 0, 500, PointerPhase::Down},
                                              {1, 200, 100, PointerPhase::Move}}));
  ASSERT_EQ(Input::Touches().size(), 2u);
  EXPECT_EQ(Input::Touches()[0].id, 1) << "the longest-held finger comes first";
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(200, 100));
}

TEST_F(PointerTest, TouchAndMouseThatSdlDuplicatesAreNotCountedTwice) {
  Start();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  // SDL can report a touch again as a mouse press, marked SDL_TOUCH_MOUSEID, and a mouse press
  // again as a touch, marked SDL_MOUSE_TOUCHID. Accepting either would turn one press into two.
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  service->HandleEvent(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = SDL_MOUSE_TOUCHID;
  service->HandleEvent(e);
  Frame();
  EXPECT_TRUE(FrameEvents().empty());
  EXPECT_FALSE(Input::PointerPressed());
}

TEST_F(PointerTest, AFloodOfPressesIsCappedNotGrown) {
  Start();
  // n presses and n releases make 2n events; the cap keeps n of them and the other n are counted
  // as dropped.
  const std::size_t n = PointerTracker::kMaxEventsPerFrame;
  for (std::size_t i = 0; i < n; ++i) {
    MouseButton(SDL_BUTTON_LEFT, true, 1, 1);
    MouseButton(SDL_BUTTON_LEFT, false, 1, 1);
  }
  Frame();
  EXPECT_EQ(Input::PointerEvents().size(), n);
  EXPECT_EQ(service->DroppedPointerEvents(), n);
}

TEST_F(PointerTest, MouseMotionTurnsTheDeviceWhileLockedOrTheRightButtonIsHeld) {
  Start();
  Input::SetGyroEnabled(true);
  Frame();  // a frame of 1/60 s, which the next frame's motion is spread over
  MouseMotion(100, 100, 30, -10);
  Frame();
  EXPECT_EQ(Input::GyroRotationRate(), glm::vec3(0)) << "a free cursor just points";

  MouseButton(SDL_BUTTON_RIGHT, true, 100, 100);
  MouseMotion(130, 90, 30, -10);
  Frame();
  // A rate is an angle divided by the frame's time, and dividing by 1/60 s is multiplying by 60.
  // The 30 pixels across give 30 * perPixel about y.
  const float perPixel = service->Settings().mouseTiltRadiansPerPixel * 60.0f;
  EXPECT_NEAR(Input::GyroRotationRate().y, 30 * perPixel, 1e-4) << "right is a roll to the right";
  EXPECT_NEAR(Input::GyroRotationRate().x, -10 * perPixel, 1e-4) << "up is the nose going down";
  Frame();
  EXPECT_EQ(Input::GyroRotationRate(), glm::vec3(0)) << "no motion, no rate";
  MouseButton(SDL_BUTTON_RIGHT, false, 100, 100);

  Input::SetCursorLocked(true);
  Frame();
  MouseMotion(0, 0, 0, 20);
  MouseButton(SDL_BUTTON_LEFT, true, 0, 0);
  Frame();
  EXPECT_NEAR(Input::GyroRotationRate().x, 20 * perPixel, 1e-4);
  EXPECT_TRUE(FrameEvents().empty()) << "a locked cursor is hidden and clicks nothing";
  // Lets go of the button pressed under the lock, so that the press after Escape is a new one.
  MouseButton(SDL_BUTTON_LEFT, false, 0, 0);

  // Checked without a Frame() between: the lock ends while the key event is handled.
  Key(SDL_SCANCODE_ESCAPE, true);
  EXPECT_FALSE(Input::CursorLocked()) << "Escape gives the cursor back";
  MouseButton(SDL_BUTTON_LEFT, true, 40, 50);
  // With the cursor free and only the left button held, motion drags the pointer and leaves the
  // rate at zero.
  MouseMotion(41, 50, 1, 0);
  Frame();
  EXPECT_EQ(FrameEvents(),
            (std::vector<Seen>{{kMouse, 40, 50, PointerPhase::Down}, {kMouse, 41, 50, PointerPhase::Move}}));
  EXPECT_EQ(Input::GyroRotationRate(), glm::vec3(0));
}

}  // namespace
