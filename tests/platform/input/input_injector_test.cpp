#include "platform/input/input_injector.h"

#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/console.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image_view.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"

#include "input_fixture.h"

namespace {

using namespace platform;
using platform::input::Input;

// A headless run in small: the input service, the UI with one canvas, the injector and the console,
// with SDL's queue pumped before each frame and pointer events handed to the UI as the game does.
class InjectorTest : public input_test::InputFixture {
 protected:
  std::unique_ptr<ui::UiSystem> ui;
  std::unique_ptr<input::InputInjector> injector;
  std::unique_ptr<app::Console> console;
  Scene* scene = nullptr;
  int clicks = 0;

  void SetUp() override {
    InputFixture::SetUp();
    ui::SetScreenSize({800.0f, 600.0f});
    Start();
    service->SetWindowSize(800, 600);  // as the renderer tells it each frame
    ui = std::make_unique<ui::UiSystem>(world);
    world.AddStage(FrameStage::Input, [] { ui::ForwardPointerEvents(); });
    injector = std::make_unique<input::InputInjector>(world, *service);
    console = std::make_unique<app::Console>(world);
    console->SetOutput([](std::string_view) {});
    scene = &world.CreateScene("Test");
    SceneObject& canvas = MakeCanvas("Canvas", 0);
    SceneObject& play = Box(canvas, "Play", 100, 100, 200, 80);
    play.AddComponent<ui::Button>()->onClick.AddListener([this] { ++clicks; });
  }
  void TearDown() override {
    console.reset();
    injector.reset();
    ui.reset();
    InputFixture::TearDown();
  }

  SceneObject& MakeCanvas(const std::string& name, int sortOrder) {
    SceneObject& o = scene->CreateObject(name);
    auto* c = o.AddComponent<ui::Canvas>();
    c->scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
    c->sortOrder = sortOrder;
    return o;
  }
  // A raycast target at screen pixels (x, y) from the top left, w x h.
  SceneObject& Box(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    SceneObject& o = parent.CreateChild(name);
    auto* r = o.AddComponent<ui::RectLayout>();
    r->anchorMin = r->anchorMax = r->pivot = {0.0f, 1.0f};
    r->SetAnchoredPosition({x, -y});
    r->sizeDelta = {w, h};
    o.AddComponent<ui::ImageView>();
    return o;
  }

  bool Run(const std::string& line) { return console->Execute(line).ok; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      injector->PumpHeadless();
      Frame();
    }
  }
};

TEST_F(InjectorTest, ATapPressesAtTheWidgetsCentreAndReleasesOneFrameLater) {
  ASSERT_TRUE(Run("tap Canvas/Play"));
  EXPECT_EQ(clicks, 0);  // nothing happens before the next frame
  Frames(1);
  EXPECT_TRUE(Input::PointerPressed());
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(200, 140));
  EXPECT_EQ(clicks, 0);
  Frames(1);
  EXPECT_FALSE(Input::PointerPressed());
  EXPECT_EQ(clicks, 1);
  // A second tap given with the first follows it instead of pressing twice at once.
  ASSERT_TRUE(Run("tap Canvas/Play"));
  ASSERT_TRUE(Run("tap 150 120"));
  Frames(4);
  EXPECT_EQ(clicks, 3);
}

TEST_F(InjectorTest, ATapOnACoveredWidgetIsRefusedNamingWhatCoversItAndSendsNothing) {
  SceneObject& popup = MakeCanvas("Popup", 5);
  Box(popup, "Backdrop", 0, 0, 800, 600);
  log::Capture capture;
  EXPECT_FALSE(Run("tap Canvas/Play"));
  EXPECT_TRUE(capture.Contains(log::Level::Error,
                               "tap Canvas/Play: its centre (200,140) is covered by Popup/Backdrop"));
  Frames(3);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(Input::PointerPressed());

  popup.SetActive(false);
  scene->Find("Canvas/Play")->SetActive(false);
  EXPECT_FALSE(Run("tap Canvas/Play"));
  EXPECT_TRUE(capture.Contains(log::Level::Error, "tap Canvas/Play: not shown (inactive)"));
  EXPECT_FALSE(Run("tap Canvas/Nothing"));
  EXPECT_FALSE(Run("tap 800 10"));  // the screen's pixels run 0..799
  EXPECT_EQ(capture.Count(log::Level::Error), 4);
}

TEST_F(InjectorTest, ALockedCursorTakesTheTapUntilTheGameLetsGoAndThenNoneIsLost) {
  Input::SetCursorLocked(true);
  Frames(1);
  ASSERT_TRUE(Run("tap Canvas/Play"));
  Frames(2);
  EXPECT_EQ(clicks, 0);  // the mouse steers while captured
  // A panel comes up and the game frees the cursor; a tap in the very next frame counts.
  Input::SetCursorLocked(false);
  ASSERT_TRUE(Run("tap Canvas/Play"));
  Frames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InjectorTest, AKeyPressSpansTwoFramesAndTheNextCommandFollowsIt) {
  ASSERT_TRUE(Run("key a"));
  ASSERT_TRUE(Run("key lshift down"));
  Frames(1);
  EXPECT_TRUE(Input::GetKey('a'));
  EXPECT_FALSE(Input::GetKey(input::key::kLeftShift));
  Frames(1);
  EXPECT_FALSE(Input::GetKey('a'));
  Frames(1);
  EXPECT_TRUE(Input::GetKey(input::key::kLeftShift));
  ASSERT_TRUE(Run("key lshift up"));
  Frames(1);
  EXPECT_FALSE(Input::GetKey(input::key::kLeftShift));
  EXPECT_FALSE(Run("key shift"));
  EXPECT_FALSE(Run("key a twice"));
}

TEST_F(InjectorTest, TheVirtualPadsButtonsSticksAndTriggersReachTheGame) {
  ASSERT_TRUE(Run("pad a press"));
  Frames(1);  // the pad arrives
  EXPECT_EQ(service->ConnectedGamepads(), 1);
  EXPECT_FALSE(Input::GetKey(input::key::kLeftShift));
  Frames(1);
  EXPECT_TRUE(Input::GetKey(input::key::kLeftShift));  // A is the turbo
  Frames(1);
  EXPECT_FALSE(Input::GetKey(input::key::kLeftShift));

  ASSERT_TRUE(Run("pad leftx 1"));
  ASSERT_TRUE(Run("pad righttrigger 1"));
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  SDL_GameController* pad = SDL_GameControllerFromInstanceID(injector->PadInstance());
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 32767);
  EXPECT_EQ(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0);  // at rest
  ASSERT_TRUE(Run("pad leftx 0"));
  ASSERT_TRUE(Run("pad lefty 1"));  // pulled towards the player: the nose comes up
  ASSERT_TRUE(Run("pad righttrigger 0"));
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
  EXPECT_EQ(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0);
  EXPECT_FALSE(Run("pad leftx 1.5"));
  EXPECT_FALSE(Run("pad lefttrigger -0.1"));
  EXPECT_FALSE(Run("pad a hold"));
}

TEST_F(InjectorTest, FingersTouchMoveAndLiftWherePlaced) {
  ASSERT_TRUE(Run("touch down 3 200 140"));
  Frames(1);
  ASSERT_EQ(Input::Touches().size(), 1u);
  EXPECT_NEAR(Input::PointerPosition().x, 200.0f, 0.01f);
  EXPECT_NEAR(Input::PointerPosition().y, 140.0f, 0.01f);
  ASSERT_TRUE(Run("touch move 3 210 140"));
  Frames(1);
  EXPECT_NEAR(Input::PointerPosition().x, 210.0f, 0.01f);
  ASSERT_TRUE(Run("touch up 3 210 140"));
  Frames(1);
  EXPECT_TRUE(Input::Touches().empty());
  EXPECT_EQ(clicks, 1);  // a finger's tap presses the button too
  EXPECT_FALSE(Run("touch up 3 210 140"));
  EXPECT_FALSE(Run("touch down 256 1 1"));
}

}  // namespace
