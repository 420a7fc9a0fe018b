/*
 * Drives the UI widgets with pointer, navigation and submit events and checks what they report
 * back. Events enter through Events() or the Tap helper at screen positions, and the widgets
 * answer through listeners, their own values or the shared VirtualAxes. Several tests also call
 * Click or Drag directly, which return an empty string on success and a reason on refusal, so both
 * routes are held to the same interactable rules. Most of the steps in a test build on the state
 * left by earlier ones, so counts are running totals and reordering steps changes the expected
 * numbers.
 */
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/virtual_axes.h"
#include "platform/ui/axis_button.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// A button whose game code decides it is not interactable now, counting how often it was asked.
class GatedButton : public Button {
 public:
  bool open = false;
  // Mutable because the query is const yet has to count its calls.
  mutable int asked = 0;
  bool IsInteractable() const override {
    ++asked;
    // The override can only narrow the answer: the base class still has to agree, so its own
    // conditions keep working when open is true.
    return open && Button::IsInteractable();
  }
};

// Records every drag event it gets.
class DragRecorder : public Component,
                     public IBeginDrag,
                     public IDrag,
                     public IEndDrag,
                     public IPointerClick {
 public:
  // Events are copied, so what was recorded cannot change if the sender alters its event object
  // afterwards.
  std::vector<PointerEventData> begins, drags, ends;
  int clicks = 0;
  void OnBeginDrag(PointerEventData& d) override { begins.push_back(d); }
  void OnDrag(PointerEventData& d) override { drags.push_back(d); }
  void OnEndDrag(PointerEventData& d) override { ends.push_back(d); }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class InputTest : public UiTest {
 protected:
  // The position is relative to the parent, and the size is fixed at 100 x 40. The ImageView is
  // what a tap hits; the button alone has no graphic. The listener keeps the raw clicks pointer,
  // so the counter has to outlive any click on the button.
  template <class B = Button>
  B* MakeButton(SceneObject& parent, const std::string& name, float x, float y, int* clicks) {
    SceneObject& o = Box(parent, name, x, y, 100, 40);
    o.AddComponent<ImageView>();
    B* b = o.AddComponent<B>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
};

TEST_F(InputTest, ATapOnAButtonClicksItOnce) {
  int clicks = 0;
  MakeButton(root, "Play", 100, 100, &clicks);
  Tap({150, 120});
  EXPECT_EQ(clicks, 1);
  Tap({50, 50});
  EXPECT_EQ(clicks, 1) << "a tap beside the button";
  Events().PointerDown(0, {150, 120});
  Events().PointerUp(0, {400, 400});
  EXPECT_EQ(clicks, 1) << "released away from the button";
  Events().PointerDown(0, {150, 120});
  Events().PointerMove(0, {160, 125});
  Events().PointerUp(0, {160, 125});
  EXPECT_EQ(clicks, 2) << "a wobble within the button still clicks";
}

// Covers three ways to be refused: the button's own flag, an override in a derived class, and a
// CanvasGroup on the parent. The buttons sit at y 0, 100 and 200, so the three taps land in the
// middle of one each.
TEST_F(InputTest, ButtonsThatAreNotInteractableIgnoreClicks) {
  int clicks = 0;
  Button* plain = MakeButton(root, "Plain", 0, 0, &clicks);
  plain->interactable = false;
  GatedButton* gated = MakeButton<GatedButton>(root, "Gated", 0, 100, &clicks);
  SceneObject& panel = Box(root, "Panel", 0, 200, 400, 100);
  panel.AddComponent<CanvasGroup>()->interactable = false;
  Button* grouped = MakeButton(panel, "Grouped", 0, 0, &clicks);

  for (glm::vec2 at : {glm::vec2(50, 20), glm::vec2(50, 120), glm::vec2(50, 220)})
    Tap(at);
  EXPECT_EQ(clicks, 0);
  for (Button* b : {plain, static_cast<Button*>(gated), grouped})
    EXPECT_EQ(b->Click(), "not interactable");
  EXPECT_EQ(clicks, 0);
  // One tap and one direct Click have happened by now, so an answer cached from the first would
  // leave the count at 1.
  EXPECT_GE(gated->asked, 2) << "the override is asked at every click";

  gated->open = true;
  Tap({50, 120});
  EXPECT_EQ(gated->Click(), "");
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputTest, OnlyRaycastBlockingGraphicsStopAClick) {
  int back = 0, front = 0;
  MakeButton(root, "Back", 100, 100, &back);
  // The overlay has no graphic of its own; only the Front button inside it can catch a tap. That
  // is why the last tap of this test can get through to Back.
  SceneObject& overlay = Box(root, "Overlay", 0, 0, 800, 600);
  auto* group = overlay.AddComponent<CanvasGroup>();
  Button* cover = MakeButton(overlay, "Front", 100, 100, &front);

  Tap({150, 120});
  EXPECT_EQ(front, 1) << "the later sibling is in front";
  group->blocksRaycasts = false;
  Tap({150, 120});
  EXPECT_EQ(back, 1) << "a group that does not block lets the click through";
  EXPECT_EQ(front, 1);

  group->blocksRaycasts = true;
  cover->interactable = false;
  Tap({150, 120});
  // The sum is still 2 from the two earlier taps, so neither button was clicked by this one.
  EXPECT_EQ(back + front, 2) << "a disabled button in front still swallows the tap";
  cover->Owner().GetComponent<ImageView>()->raycastTarget = false;
  Tap({150, 120});
  EXPECT_EQ(back, 2) << "without a raycast target the tap reaches what is behind";
}

TEST_F(InputTest, ADragReportsItsPressAndEndPositions) {
  // The strip covers the whole path of the drag, so press and release land on the same object and
  // a click is possible.
  SceneObject& strip = Box(root, "Strip", 0, 0, 800, 300);
  strip.AddComponent<ImageView>();
  auto* rec = strip.AddComponent<DragRecorder>();

  Events().PointerDown(3, {100, 100});
  Events().PointerMove(3, {105, 100});  // within the threshold: no drag yet
  EXPECT_TRUE(rec->begins.empty());
  Events().PointerMove(3, {150, 102});
  Events().PointerMove(3, {180, 110});
  Events().PointerUp(3, {200, 110});

  ASSERT_EQ(rec->begins.size(), 1u);
  ASSERT_EQ(rec->ends.size(), 1u);
  // The move that crosses the threshold counts as both the begin and the first drag; the move to
  // (180, 110) is the second.
  EXPECT_EQ(rec->drags.size(), 2u);
  const PointerEventData& end = rec->ends[0];
  EXPECT_EQ(end.pointerId, 3);
  EXPECT_EQ(end.pressPosition, glm::vec2(100, 100));
  // The release is at a place no move reported, so the end event has to carry the position of the
  // release itself.
  EXPECT_EQ(end.position, glm::vec2(200, 110));
  // The delta is measured from the previous move, (180 - 150, 110 - 102), not from the press.
  EXPECT_EQ(rec->drags.back().delta, glm::vec2(30, 8));
  EXPECT_EQ(rec->clicks, 1) << "a drag handled by the clicked object itself keeps the click";

  Events().PointerDown(4, {100, 100});
  Events().PointerUp(4, {104, 100});
  EXPECT_EQ(rec->ends.size(), 1u) << "a tap is not a drag";
}

TEST_F(InputTest, ASliderFollowsThePointerWithinItsLimits) {
  SceneObject& o = Box(root, "Throttle", 100, 100, 200, 20);
  o.AddComponent<ImageView>();
  auto* slider = o.AddComponent<Slider>();
  slider->maxValue = 10;
  std::vector<float> seen;
  slider->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });

  // The track runs from x = 100 to 300 and the range is 0 to 10, so 150 is a quarter of the way
  // along: 2.5.
  Events().PointerDown(0, {150, 110});
  EXPECT_FLOAT_EQ(slider->Value(), 2.5f) << "a press sets the value under the pointer";
  Events().PointerMove(0, {250, 110});
  EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
  Events().PointerMove(0, {900, 110});
  EXPECT_FLOAT_EQ(slider->Value(), 10.0f) << "dragging past the end stops at the maximum";
  Events().PointerMove(0, {-50, 110});
  Events().PointerUp(0, {-50, 110});
  EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
  // Six calls give four notifications' worth of values: the release repeats the position of the
  // last move and must not report 0 again.
  EXPECT_THAT(seen, ::testing::ElementsAre(2.5f, 7.5f, 10.0f, 0.0f));

  // The console's drag is in pixels with +y up; 40 px of a 200 px track is a fifth of the range.
  slider->wholeNumbers = true;
  EXPECT_EQ(slider->Drag({40, 0}), "");
  EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
  slider->direction = SliderDirection::BottomToTop;
  // The track is turned upright along with the direction, so its length of 200 now lies along y.
  // Dragging up by 100 adds half the range, 5, to the 2 already there.
  o.GetComponent<RectLayout>()->sizeDelta = {20, 200};
  EXPECT_EQ(slider->Drag({0, 100}), "");
  EXPECT_FLOAT_EQ(slider->Value(), 7.0f) << "up is more on a bottom-to-top slider";
  // Both routes have to respect the flag: Drag refuses with a reason, and a pointer press leaves
  // the value alone.
  slider->interactable = false;
  EXPECT_EQ(slider->Drag({0, -100}), "not interactable");
  Events().PointerDown(0, {110, 200});
  Events().PointerUp(0, {110, 200});
  EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
}

TEST_F(InputTest, TogglesFlipAndAGroupKeepsOneOn) {
  SceneObject& groupObj = Box(root, "Modes", 0, 0, 400, 100);
  auto* group = groupObj.AddComponent<ToggleGroup>();
  Toggle* toggles[2];
  std::vector<std::pair<int, bool>> changes;
  for (int i = 0; i < 2; ++i) {
    SceneObject& o = Box(groupObj, "T" + std::to_string(i), static_cast<float>(i) * 200, 0, 100, 100);
    o.AddComponent<ImageView>();
    SceneObject& check = o.CreateChild("Check");
    toggles[i] = o.AddComponent<Toggle>();
    toggles[i]->graphic = check.AddComponent<ImageView>();
    // The starting state, first on and second off, is set before the group and the listener are
    // attached, so that changes holds only what the taps and clicks cause.
    toggles[i]->SetIsOnWithoutNotify(i == 0);
    toggles[i]->group = group;
    // The index is captured by value because the loop variable is gone by the time a toggle
    // changes.
    toggles[i]->onValueChanged.Subscribe([&changes, i](bool on) { changes.push_back({i, on}); });
  }
  Tap({250, 50});
  EXPECT_TRUE(toggles[1]->IsOn());
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_FALSE(toggles[0]->graphic->Enabled()) << "the check mark shows only while on";
  // The order matters to listeners: the toggle being switched off reports before the one switched
  // on.
  EXPECT_THAT(changes, ::testing::ElementsAre(std::pair{0, false}, std::pair{1, true}));
  EXPECT_EQ(toggles[1]->Click(), "");
  // The click is accepted, hence the empty string, but a group without allowSwitchOff leaves its
  // last active toggle on.
  EXPECT_TRUE(toggles[1]->IsOn()) << "the group keeps one on";
  group->allowSwitchOff = true;
  EXPECT_EQ(toggles[1]->Click(), "");
  EXPECT_FALSE(toggles[1]->IsOn());
}

TEST_F(InputTest, NavigationMovesToTheNearestWidgetInThatDirection) {
  // A 3x3 grid of buttons 150 px apart, plus one far right of the middle row.
  Button* grid[3][3];
  int clicks = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      grid[r][c] =
          MakeButton(root, "B" + std::to_string(r) + std::to_string(c),
                     50.0f + 150.0f * static_cast<float>(c), 50.0f + 150.0f * static_cast<float>(r), &clicks);
  Button* far = MakeButton(root, "Far", 550, 200, &clicks);
  Frame();

  Events().Navigate(NavigationDirection::Down);
  EXPECT_EQ(Events().Selected(), grid[0][0]) << "the first step selects the top-left widget";
  struct Case {
    Button* from;
    NavigationDirection dir;
    Button* to;
  };
  // Far lies 200 to the right of the top-right button and 150 below it, yet is still reached from
  // there, because nothing else is further right. Exact alignment is therefore not required.
  const Case cases[] = {
      {grid[1][1], NavigationDirection::Right, grid[1][2]},
      {grid[1][1], NavigationDirection::Up, grid[0][1]},
      {grid[1][1], NavigationDirection::Left, grid[1][0]},
      {grid[1][1], NavigationDirection::Down, grid[2][1]},
      {grid[1][2], NavigationDirection::Right, far},
      {grid[0][2], NavigationDirection::Right, far},
      {grid[1][0], NavigationDirection::Left, grid[1][0]},  // nothing further: the focus stays
  };
  for (const Case& k : cases) {
    k.from->Select();
    Events().Navigate(k.dir);
    EXPECT_EQ(Events().Selected(), k.to) << k.from->Owner().Name() << " dir " << static_cast<int>(k.dir);
  }
  // With the neighbour disabled, the diagonal buttons in column 2 are about 212 away and Far is
  // 350 away, but straight ahead. Far must win, so staying in line counts for more than plain
  // distance.
  grid[1][2]->interactable = false;
  grid[1][1]->Select();
  Events().Navigate(NavigationDirection::Right);
  EXPECT_EQ(Events().Selected(), far) << "a widget that is not interactable is skipped";
  Events().Submit();
  // The counter is shared by all ten buttons, so a total of 1 also shows that moving the selection
  // clicked nothing.
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ASteeringButtonHoldsItsAxisUntilReleasedOrHidden) {
  // The axes are reached through a shared instance that outlasts the test, so it is reset here and
  // again at the end to keep held values from leaking between tests.
  input::VirtualAxes::Get().Reset();
  SceneObject& o = Box(root, "Left", 100, 100, 100, 40);
  o.AddComponent<ImageView>();
  auto* left = o.AddComponent<AxisButton>();
  left->axis = "Horizontal";
  left->value = -1;
  left->keyCode = 304;

  Events().PointerDown(0, {150, 120});
  EXPECT_FLOAT_EQ(input::VirtualAxes::Get().Axis("Horizontal"), -1.0f);
  EXPECT_TRUE(input::VirtualAxes::Get().KeyDown(304));
  Events().PointerUp(0, {400, 400});  // let go anywhere
  EXPECT_FLOAT_EQ(input::VirtualAxes::Get().Axis("Horizontal"), 0.0f);
  EXPECT_FALSE(input::VirtualAxes::Get().KeyDown(304));

  // Hidden while held (the level ends): the jet must not keep turning.
  Events().PointerDown(0, {150, 120});
  // No release is sent for this press, so hiding the object is the only thing that can let go of
  // the axis.
  o.SetActive(false);
  EXPECT_FLOAT_EQ(input::VirtualAxes::Get().Axis("Horizontal"), 0.0f);
  EXPECT_FALSE(left->Held());

  // Not interactable: a press steers nothing.
  o.SetActive(true);
  left->interactable = false;
  Events().PointerDown(0, {150, 120});
  EXPECT_FLOAT_EQ(input::VirtualAxes::Get().Axis("Horizontal"), 0.0f);
  Events().PointerUp(0, {150, 120});
  input::VirtualAxes::Get().Reset();
}

}  // namespace
