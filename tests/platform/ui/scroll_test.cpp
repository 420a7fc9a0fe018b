/*
 * Drives a scroll view through drags, flicks, its scrollbar and taps on the buttons in its list.
 * The content's anchored y is 0 at the top of the list and grows as the list moves up; the
 * normalised position runs the other way, from 1 at the top to 0 at the bottom. The content is
 * 1000 long in a 300 high view, so 700 units of travel lie between the two. Pointer events move
 * the content at once, while coasting, springing back and keeping the scrollbar in step need
 * frames to run.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"

#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// A vertical list 1000 units long in a 200x300 view at (100, 50), with a button at its top, an item
// 400 units down (below the view) and a scrollbar.
class ScrollTest : public UiTest {
 protected:
  ScrollRect* scroll = nullptr;
  RectLayout* content = nullptr;
  Scrollbar* bar = nullptr;
  int topClicks = 0, hiddenClicks = 0;

  void SetUp() override {
    // The base set-up creates the canvas that everything below hangs from.
    UiTest::SetUp();
    SceneObject& view = Box(root, "View", 100, 50, 200, 300);
    view.AddComponent<ImageView>();
    view.AddComponent<RectMask>();
    scroll = view.AddComponent<ScrollRect>();
    scroll->horizontal = false;
    content = view.CreateChild("Content").AddComponent<RectLayout>();
    // Anchored along the view's top edge with its pivot there, the content is as wide as the view,
    // and an anchored y of 0 lines the two tops up.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 1000};
    scroll->content = content;
    AddButton("Top", 0, &topClicks);
    AddButton("Hidden", 400, &hiddenClicks);

    SceneObject& track = Box(root, "Bar", 300, 50, 20, 300);
    bar = track.AddComponent<Scrollbar>();
    bar->direction = SliderDirection::BottomToTop;
    bar->handleRect = track.CreateChild("Handle").AddComponent<RectLayout>();
    scroll->verticalScrollbar = bar;
    Frame();  // lays out
    Frame();  // the scroll view syncs its scrollbar to the laid-out content
  }
  // `y` counts down from the top of the content. The listener keeps the pointer, so the counter
  // has to outlive the button; the fixture's own members do.
  void AddButton(const char* name, float y, int* clicks) {
    SceneObject& o = Box(content->Owner(), name, 0, y, 200, 40);
    o.AddComponent<ImageView>();
    o.AddComponent<Button>()->onClick.AddListener([clicks] { ++*clicks; });
  }
  float ContentY() const { return content->AnchoredPosition().y; }
};

TEST_F(ScrollTest, DraggingScrollsTheContentInsteadOfClickingAndSpringsBackFromTheEdge) {
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "the list starts at its top";
  Tap({150, 60});
  EXPECT_EQ(topClicks, 1);

  Events().PointerDown(0, {150, 60});
  // The first move repeats the press position and the other four go up 50 each, 200 in all. The
  // finger leaves the view and even the screen on the way, yet the drag goes on.
  for (float y = 60; y >= -140; y -= 50)
    Events().PointerMove(0, {150, y});
  Events().PointerUp(0, {150, -140});
  EXPECT_EQ(topClicks, 1) << "the drag went to the scroll view";
  EXPECT_FLOAT_EQ(ContentY(), 200.0f) << "the content follows the finger";
  // 200 of the 700 units are scrolled: 1 - 200/700 = 5/7.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 5.0f / 7.0f, 1e-5f);

  scroll->SetVerticalNormalizedPosition(1.0f);
  Events().PointerDown(0, {150, 100});
  // The finger goes down 300 with the list already at its top, which would put the content at -300
  // if it followed fully.
  Events().PointerMove(0, {150, 400});
  EXPECT_GT(ContentY(), -300.0f) << "pulled past the top, the list gives less than the finger moved";
  EXPECT_LT(ContentY(), -50.0f);
  Events().PointerUp(0, {150, 400});
  for (int i = 0; i < 30; ++i)
    Frame();
  EXPECT_NEAR(ContentY(), 0.0f, 1e-3f) << "and springs back to the edge";
}

TEST_F(ScrollTest, AFlickCoastsAndSlowsDownOnUnscaledTime) {
  Time::SetTimeScale(0.0f);  // paused: the list still moves
  // Without edges no spring takes part, so what moves the list after the release is the coasting
  // alone.
  scroll->movementType = MovementType::Unrestricted;
  Events().PointerDown(0, {150, 300});
  for (int i = 1; i <= 5; ++i) {
    // One step of 20 pixels for each frame of 1/60 s makes a finger speed of 1200 pixels a second.
    Events().PointerMove(0, {150, 300.0f - 20.0f * static_cast<float>(i)});
    Frame();
  }
  Events().PointerUp(0, {150, 200});
  const float released = ContentY();
  Frame();
  const float after1 = ContentY();
  EXPECT_GT(after1, released) << "it keeps going after release";
  for (int i = 0; i < 600; ++i)
    Frame();
  const float rest = ContentY();
  Frame();
  EXPECT_FLOAT_EQ(ContentY(), rest) << "and comes to rest";
  // The first frame covers just a part of the way, so the coasting lasted longer than that frame.
  EXPECT_GT(rest - released, after1 - released);
}

TEST_F(ScrollTest, ScrollbarPositionAndClippingStayInStep) {
  EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
  // 300 visible of 1000 units gives 0.3, which leaves the handle 0.7 x 300 = 210 pixels of the
  // track to travel.
  EXPECT_NEAR(bar->size, 0.3f, 1e-6f) << "the handle shows the visible share";
  bar->SetValue(0.0f);
  Frame();
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
  EXPECT_FLOAT_EQ(ContentY(), 700.0f) << "showing the bottom of the list";
  // Now the other way round: the scroll view moves and the bar has to follow on the next frame.
  scroll->SetVerticalNormalizedPosition(0.5f);
  Frame();
  EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
  EXPECT_EQ(bar->Drag({0, 90}), "");  // 90 of the 210 pixels the handle can travel
  Frame();
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f + 90.0f / 210.0f, 1e-4f);

  // Back at the top: the hidden button lies below the view, clipped from drawing and from taps.
  scroll->SetVerticalNormalizedPosition(1.0f);
  // The button's top is 50 + 400 = 450 and it is 40 high, so this is its centre, well below the
  // view's bottom edge at 350.
  Tap({150, 470});
  EXPECT_EQ(hiddenClicks, 0);
  const DrawList& list = ui.BuildDrawList();
  // An empty list would let the loop below pass without checking a single clip rectangle.
  ASSERT_GE(list.commands.size(), 1u);
  for (const DrawCommand& c : list.commands)
    EXPECT_EQ(c.clip, glm::ivec4(100, 50, 200, 300));
  // At 0.6 the content has moved up 0.4 x 700 = 280, which brings the button's top from 450 to
  // 170, inside the view.
  scroll->SetVerticalNormalizedPosition(0.6f);
  ui.Layout();
  const glm::vec4 r = content->Owner().Find("Hidden")->GetComponent<RectLayout>()->ScreenRect();
  Tap({150, r.y + 20});
  EXPECT_EQ(hiddenClicks, 1) << "scrolled into view it takes taps";
}

}  // namespace
