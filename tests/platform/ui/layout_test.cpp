/*
 * Checks where the UI system places rectangles, what it puts in the draw list and how group
 * opacity reaches the vertices. The tests build objects under the fixture's canvas, run a layout,
 * a frame or a draw list build, and compare the result with numbers worked out by hand. Anchored
 * positions count y upwards, while screen rectangles count it down from the top left, so the
 * expected top of a box anchored at the bottom is the parent's height less its offset and its own
 * height.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image_view.h"

#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

class LayoutTest : public UiTest {
 protected:
  RectLayout* Make(const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 pos,
                   glm::vec2 size) {
    auto* r = root.CreateChild(name).AddComponent<RectLayout>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->SetAnchoredPosition(pos);
    r->sizeDelta = size;
    return r;
  }
};

// The tolerance of 0.05 pixel absorbs float rounding and the six decimals to which the phone's
// scale is given.
void ExpectRect(glm::vec4 actual, glm::vec4 expected, const char* what) {
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(actual[i], expected[i], 0.05f) << what << " component " << i;
}

// A HUD designed for 1920x1080, matching width and height half each, on a 16:9 window and on a
// 9:19.5 phone held upright (scale sqrt(1080/1920 * 2340/1080) = 1.10397).
TEST_F(LayoutTest, AnchorsHoldOnA16By9WindowAndATallPhone) {
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1920, 1080};
  canvas->matchWidthOrHeight = 0.5f;
  RectLayout* badge = Make("Badge", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});  // top right corner
  // With the x anchors on both sides, the width is the parent's plus sizeDelta.x: 1920 - 40 =
  // 1880, which leaves 20 on each side. The top is 1080 - 20 - 80 = 980.
  RectLayout* bar = Make("Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 80});       // bottom, stretched
  RectLayout* panel =
      Make("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {400, 300});  // above centre
  // The scale halves the size about the pivot but not the offset from the anchor: the centre stays
  // at 540 - 100 = 440, and half the scaled height, 75, puts the top at 365.
  panel->GetTransform().localScale = {0.5f, 0.5f, 1};

  struct Case {
    glm::vec2 screen;
    glm::vec4 badge, bar, panel;  // x, y, width, height in screen pixels from the top left
  };
  const float s = 1.103970f;
  const Case cases[] = {
      {{1920, 1080}, {1700, 20, 200, 100}, {20, 980, 1880, 80}, {860, 365, 200, 150}},
      {{1080, 2340},
       {1080 - 220 * s, 20 * s, 200 * s, 100 * s},
       {20 * s, 2340 - 100 * s, 1080 - 40 * s, 80 * s},
       {540 - 100 * s, 1170 - 100 * s - 75 * s, 200 * s, 150 * s}},
  };
  for (const Case& c : cases) {
    // The canvas scale depends on the screen size, so the size has to be set before the layout
    // runs. The same three objects are laid out again for each screen.
    SetScreenSize(c.screen);
    ui.Layout();
    ExpectRect(badge->ScreenRect(), c.badge, "badge");
    ExpectRect(bar->ScreenRect(), c.bar, "bar");
    ExpectRect(panel->ScreenRect(), c.panel, "panel");
  }
}

TEST_F(LayoutTest, HeadlessFramesLayOutButDrawNothingUntilAsked) {
  RectLayout* r = Make("Box", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
  r->Owner().AddComponent<ImageView>();
  RectLayout* hidden = Make("Hidden", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
  hidden->Owner().SetActive(false);
  Frame();
  EXPECT_TRUE(r->LaidOut());
  EXPECT_FALSE(hidden->LaidOut()) << "inactive objects are not laid out";
  // Anchored at the bottom left, 10 up and 50 tall on a 600 high screen, the box has its top at
  // 600 - 10 - 50 = 540.
  ExpectRect(r->ScreenRect(), {10, 540, 50, 50}, "box");
  EXPECT_TRUE(ui.LastDrawList().commands.empty());
  // Asking for the list builds it on demand from the frame already laid out: one quad of four
  // vertices for the one image.
  EXPECT_EQ(ui.DrawListForFrame().vertices.size(), 4u);
  ui.SetBuildEveryFrame(true);
  r->SetAnchoredPosition({20, 10});
  Frame();
  EXPECT_FLOAT_EQ(ui.LastDrawList().vertices[0].position.x, 20.0f);
}

TEST_F(LayoutTest, CanvasesDrawInSortOrderAndTheTopOneIsHitFirst) {
  SceneObject& overlayRoot = scene.CreateObject("Overlay");
  auto* overlay = overlayRoot.AddComponent<Canvas>();
  overlay->scaleMode = CanvasScaleMode::ConstantPixelSize;
  overlay->sortOrder = 10;
  canvas->sortOrder = 20;  // the first canvas now draws last
  auto* below = overlayRoot.CreateChild("Below").AddComponent<ImageView>();
  auto* above = root.CreateChild("Above").AddComponent<ImageView>();
  below->color = {1, 0, 0, 1};
  above->color = {0, 0, 1, 1};
  // Each image gives four vertices, so 0 to 3 belong to the canvas drawn first and 4 to 7 to the
  // one drawn over it.
  const DrawList& list = ui.BuildDrawList();
  ASSERT_EQ(list.vertices.size(), 8u);
  EXPECT_EQ(list.vertices[0].color, glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(list.vertices[4].color, glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(list.commands.size(), 1u) << "consecutive quads of one texture share a command";
  EXPECT_EQ(ui.Raycast({400, 300}).graphic, above);
}

}  // namespace

namespace {

TEST_F(LayoutTest, GroupOpacityMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
  SceneObject& outer = root.CreateChild("Outer");
  outer.AddComponent<CanvasGroup>()->alpha = 0.5f;
  SceneObject& inner = outer.CreateChild("Inner");
  auto* innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup->alpha = 0.5f;
  auto* img = inner.CreateChild("Picture").AddComponent<ImageView>();
  img->color = {1, 1, 1, 0.8f};
  struct Case {
    bool ignoreParents;
    std::uint8_t alpha;
  };
  for (const Case c : {Case{false, 51}, Case{true, 102}}) {  // 0.8 x 0.5 x 0.5, then 0.8 x 0.5
    innerGroup->ignoreParentGroups = c.ignoreParents;
    const DrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].color.a, c.alpha);
  }
  // The group still ignores its parents after the last case, so its own zero is what empties the
  // list.
  innerGroup->alpha = 0;
  EXPECT_TRUE(ui.BuildDrawList().vertices.empty()) << "fully transparent quads are left out";
}

}  // namespace
