/*
 * Checks how key presses move the UI focus, press buttons and scroll lists, and how control hints
 * spell out the bound keys. SDL events go into an input service, world frames carry them on to the
 * event system, and the tests read the selected widget, the recorded clicks and the draw list. The
 * fixture starts with a three-button menu and a hidden pop-up in front of it, whose own button
 * closes it. Press and MouseClick step the world after handing over their events, so a test can
 * read the outcome straight after them.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/app/console_input.h"
#include "platform/input/input.h"
#include "platform/input/input_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/controls_hint.h"
#include "platform/ui/focus_role.h"
#include "platform/ui/image_view.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

#include "../../support/sdl_events.h"
#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// A menu of three buttons in a column and a pop-up on a canvas in front, with a backdrop over the
// whole screen, driven by key events through the input service as a player's keyboard would.
class KeyNavigationTest : public UiTest {
 protected:
  // The process id keeps test binaries that run at the same time out of each other's input.json.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("skylark-keynav-" + std::to_string(::getpid()));
  std::unique_ptr<input::InputService> service;
  Button *play = nullptr, *settings = nullptr, *quit = nullptr, *ok = nullptr;
  SceneObject* popup = nullptr;
  std::vector<std::string> clicks;

  void SetUp() override {
    UiTest::SetUp();
    std::filesystem::create_directories(dir);
    app::ConsoleInput::Get().Reset();
    service = std::make_unique<input::InputService>(
        world, input::InputService::Options{input::InputService::Devices::None, dir});
    // The window's bridge from the pointer tracker to the UI, as the game wires it.
    world.AddStage(FrameStage::Input, [] { ui::ForwardPointerEvents(); });
    settings = MakeButton(root, "Settings", 350, 100);
    play = MakeButton(root, "Play", 350, 200);
    quit = MakeButton(root, "Quit", 350, 300);
    play->Owner().AddComponent<FocusRole>()->mainButton = true;
    quit->Owner().AddComponent<FocusRole>()->backButton = true;
    // popup is still null here; the lambda reads it through this at click time, when it has been
    // set below.
    quit->onClick.AddListener([this] { popup->SetActive(true); });

    SceneObject& front = scene.CreateObject("PopupCanvas");
    auto* c = front.AddComponent<Canvas>();
    c->scaleMode = CanvasScaleMode::ConstantPixelSize;
    c->sortOrder = 30;
    popup = &Box(front, "Popup", 0, 0, 800, 600);
    popup->AddComponent<ImageView>();  // the backdrop: taps behind it reach nothing
    ok = MakeButton(*popup, "Ok", 350, 250);
    auto* role = ok->Owner().AddComponent<FocusRole>();
    // One button plays both parts, so Enter with no focus and Escape both lead to Ok, which closes
    // the pop-up.
    role->mainButton = role->backButton = true;
    ok->onClick.AddListener([this] { popup->SetActive(false); });
    popup->SetActive(false);
    Frame();
  }
  void TearDown() override {
    service.reset();
    std::filesystem::remove_all(dir);
  }

  Button* MakeButton(SceneObject& parent, const std::string& name, float x, float y) {
    SceneObject& o = Box(parent, name, x, y, 100, 40);
    o.AddComponent<ImageView>();
    Button* b = o.AddComponent<Button>();
    // Every button made here logs its name, so clicks gives the order of presses. The name is
    // captured by value because the argument may be a temporary.
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }

  void Key(SDL_Scancode code, bool down) { service->HandleEvent(test_events::Key(code, down)); }
  // Down in one frame, up in the next, as a quick press.
  void Press(SDL_Scancode code) {
    Key(code, true);
    Frame();
    Key(code, false);
    Frame();
  }
  void MouseClick(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    service->HandleEvent(e);
    // The same event is reused with only its type changed, so the release lands where the press
    // did, and both arrive before one frame.
    e.type = SDL_MOUSEBUTTONUP;
    service->HandleEvent(e);
    Frame();
  }
  Selectable* Focus() { return Events().Selected(); }
};

TEST_F(KeyNavigationTest, ArrowsMoveAVisibleFocusThatStartsOnTheMainButtonAndEnterPressesIt) {
  EXPECT_EQ(Focus(), nullptr);
  Press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focus(), play) << "the first step only shows the focus, on the panel's main button";
  ASSERT_TRUE(Events().FocusVisible());

  // The highlight: a frame round the focused widget, drawn after every canvas.
  const DrawList& list = ui.BuildDrawList();
  ASSERT_FALSE(list.commands.empty());
  const DrawCommand& last = list.commands.back();
  // Each edge is a quad of two triangles, so the frame has 4 x 6 = 24 indices.
  EXPECT_EQ(last.indexCount, 24u) << "four edges";
  const UiVertex& corner = list.vertices[list.indices[last.firstIndex]];
  EXPECT_FLOAT_EQ(corner.position.x, 350 - ui.focusWidth);
  EXPECT_FLOAT_EQ(corner.position.y, 200 - ui.focusWidth);
  EXPECT_EQ(corner.color, ToVertexColor(ui.focusColor));

  Press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focus(), quit);
  Press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focus(), quit) << "nothing further down: the focus stays";
  Press(SDL_SCANCODE_TAB);
  EXPECT_EQ(Focus(), settings) << "Tab goes on in reading order, round to the first";
  Press(SDL_SCANCODE_UP);
  EXPECT_EQ(Focus(), settings);
  Press(SDL_SCANCODE_RETURN);
  Press(SDL_SCANCODE_DOWN);
  Press(SDL_SCANCODE_SPACE);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Settings", "Play"}));

  // A mouse press ends keyboard mode: no highlight until the keys are used again.
  MouseClick(10, 10);
  EXPECT_FALSE(Events().FocusVisible());
  const DrawList& plain = ui.BuildDrawList();
  // An empty list has no last command to look at, so it counts as 0 indices; 24 would mean that
  // the focus frame is still drawn last.
  EXPECT_NE(plain.commands.empty() ? 0u : plain.commands.back().indexCount, 24u);
}

TEST_F(KeyNavigationTest, EnterWithNoFocusPressesTheMainButton) {
  Press(SDL_SCANCODE_RETURN);
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(KeyNavigationTest, EscapePressesTheBackButtonAndFocusStaysInsideThePopUp) {
  Press(SDL_SCANCODE_DOWN);
  Press(SDL_SCANCODE_ESCAPE);  // the menu's back button opens the pop-up
  ASSERT_TRUE(popup->ActiveSelf());
  EXPECT_EQ(Focus(), ok) << "the pop-up's main button takes the focus";
  EXPECT_FALSE(Events().CanFocus(*play)) << "behind the backdrop";
  // Ok is the one widget here that can take the focus, so the arrows find no neighbour and Tab
  // goes round to Ok itself.
  for (SDL_Scancode k : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_TAB}) {
    Press(k);
    EXPECT_EQ(Focus(), ok) << SDL_GetScancodeName(k);
  }
  Press(SDL_SCANCODE_BACKSPACE);  // back closes the pop-up
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_EQ(Focus(), play) << "back on the menu's main button";
  EXPECT_EQ(clicks, (std::vector<std::string>{"Quit", "Ok"}));

  // With no back button on screen, Cancel is the game's to handle.
  int cancels = 0;
  Events().onCancel.Subscribe([&] { ++cancels; });
  // Ok has a back role too, but its pop-up is hidden, so clearing Quit's flag leaves no back
  // button to press and the event fires instead.
  quit->Owner().GetComponent<FocusRole>()->backButton = false;
  Press(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(popup->ActiveSelf());
}

TEST_F(KeyNavigationTest, AWidgetUnderABlockingGroupOrOffScreenIsNeverFocused) {
  auto* group = quit->Owner().AddComponent<CanvasGroup>();
  group->interactable = false;
  SceneObject& off = Box(root, "Off", 900, 200, 100, 40);  // right of the 800 px screen
  off.AddComponent<ImageView>();
  auto* offscreen = off.AddComponent<Button>();
  Press(SDL_SCANCODE_DOWN);
  for (int i = 0; i < 4; ++i) {
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_TAB);
    EXPECT_NE(Focus(), quit);
    EXPECT_NE(Focus(), offscreen);
  }
  // A panel that closes under the focus hands it to what is left.
  play->Owner().SetActive(false);
  // Settings is the last widget able to hold the focus: Play is hidden, Quit is blocked and the
  // other lies off screen. When it goes the focus becomes null, and when it returns it gets the
  // focus back without a key press.
  settings->Select();
  settings->Owner().SetActive(false);
  Frame();
  EXPECT_EQ(Focus(), nullptr) << "nothing left to focus";
  settings->Owner().SetActive(true);
  Frame();
  EXPECT_EQ(Focus(), settings);
}

TEST_F(KeyNavigationTest, AHeldArrowRepeatsAfterAPause) {
  std::vector<Button*> column;
  // The rows start at 20, 90 and so on to 510, so the last ends at 550, inside the 600 px screen.
  // That leaves room for the first step and the repeats that follow.
  for (int i = 0; i < 8; ++i)
    column.push_back(MakeButton(root, "Row" + std::to_string(i), 600, 20 + 70.0f * i));
  column[0]->Select();
  Press(SDL_SCANCODE_RIGHT);  // onto the column (keyboard mode starts at the selection)
  Selectable* start = Focus();
  Key(SDL_SCANCODE_DOWN, true);
  Frame();
  Selectable* afterOne = Focus();
  EXPECT_NE(afterOne, start);
  for (int i = 0; i < 20; ++i)
    Frame();  // a third of a second: no repeat yet
  EXPECT_EQ(Focus(), afterOne);
  // By the end the key has been down for about 0.67 s, enough for repeats near 0.4, 0.52 and 0.64
  // s.
  for (int i = 0; i < 20; ++i)
    Frame();  // past 0.4 s, then every 0.12 s
  EXPECT_NE(Focus(), afterOne);
  Key(SDL_SCANCODE_DOWN, false);
  Frame();
  Selectable* released = Focus();
  // A full second is longer than both the pause and the repeat interval, so a repeat that outlived
  // the key would show.
  for (int i = 0; i < 60; ++i)
    Frame();
  EXPECT_EQ(Focus(), released);
}

TEST_F(KeyNavigationTest, FocusWalksAListAndScrollsEachItemIntoView) {
  // A list of eight rows in a view that shows three, left of the menu.
  SceneObject& view = Box(root, "View", 50, 100, 200, 150);
  view.AddComponent<ImageView>();
  view.AddComponent<RectMask>();
  auto* scroll = view.AddComponent<ScrollRect>();
  scroll->horizontal = false;
  // The content is stretched across the view and hung from its top edge; its 400 px are eight rows
  // of 50, against a view height of 150.
  auto* content = view.CreateChild("Content").AddComponent<RectLayout>();
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 400};
  scroll->content = content;
  std::vector<Button*> rows;
  for (int i = 0; i < 8; ++i)
    rows.push_back(MakeButton(content->Owner(), "Row" + std::to_string(i), 0, 50.0f * i));
  Frame();
  // With a selection already in place the first Down moves on to row 1; with none, it would only
  // show the focus.
  rows[0]->Select();
  for (int i = 1; i < 8; ++i) {
    Press(SDL_SCANCODE_DOWN);
    ASSERT_EQ(Focus(), rows[static_cast<std::size_t>(i)]) << "row " << i << ", though it was out of view";
    glm::vec2 c;
    ASSERT_TRUE(rows[static_cast<std::size_t>(i)]->ScreenCenter(c));
    // Unscrolled, row 3 would have its centre at 100 + 150 + 20 = 270, below the view's edge at
    // 250, so from that row on the check depends on scrolling.
    EXPECT_GE(c.y, 100.0f);
    EXPECT_LE(c.y, 250.0f) << "scrolled into the view";
  }
  Press(SDL_SCANCODE_RETURN);
  EXPECT_EQ(clicks.back(), "Row7");
  for (int i = 0; i < 7; ++i)
    Press(SDL_SCANCODE_UP);
  EXPECT_EQ(Focus(), rows[0]);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "back at the top";
}

TEST(ControlsHintTest, NamesTheKeysAndPadButtonsInForce) {
  input::InputSettings s = input::InputSettings::Defaults();
  EXPECT_EQ(ControlsHint::Expand("{Submit}: FLY!  {Pause}: pause", s),
            "Enter/Space, pad A: FLY!  P, pad Start: pause");
  EXPECT_EQ(ControlsHint::Expand("{Throttle+} {Throttle-} {Turbo} {Gear}", s),
            "E/PgUp, pad RT Q/PgDn, pad LT Shift, pad A/RB G, pad Y");
  // The steering ways: the pitch axis's negative side lifts the nose, unless the pitch is inverted.
  EXPECT_EQ(ControlsHint::Expand("{NoseUp} | {NoseDown} | {BankLeft} | {BankRight}", s),
            "Down/S, pad D-pad down/left stick | Up/W, pad D-pad up/left stick | Left/A, pad D-pad left/left "
            "stick | "
            "Right/D, pad D-pad right/left stick");
  s.invertPitch = true;
  EXPECT_EQ(ControlsHint::Expand("{NoseUp}", s), "Up/W, pad D-pad up/left stick");
  s.invertPitch = false;
  EXPECT_EQ(ControlsHint::Expand("{Nope} and {unclosed", s), "{Nope} and {unclosed") << "kept as written";
  // Both binding lists are emptied, keys and pad buttons, since one that remained would be printed
  // instead.
  s.actions[static_cast<std::size_t>(input::Action::Spray)] = {{}, {}};
  EXPECT_EQ(ControlsHint::Expand("{Spray}", s), "(unbound)");
}

TEST_F(KeyNavigationTest, AHintLineFollowsARebindingInInputJson) {
  service.reset();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // new service is made and reads it.
  std::ofstream(dir / "input.json")
      << R"({"actions": {"Gear": {"keys": ["L"], "buttons": ["LeftShoulder"]}}})";
  service = std::make_unique<input::InputService>(
      world, input::InputService::Options{input::InputService::Devices::None, dir});
  SceneObject& o = Box(root, "Hint", 0, 500, 800, 30);
  auto* text = o.AddComponent<Text>();
  // The hint writes its expanded format into the Text on the same object, here with L and LB
  // instead of the default G and Y.
  o.AddComponent<ControlsHint>()->format = "Gear: {Gear}";
  Frame();
  EXPECT_EQ(text->text, "Gear: L, pad LB");
}

}  // namespace
