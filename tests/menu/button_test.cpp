#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image_view.h"

#include "menu/button_animation.h"
#include "menu/button_extended.h"
#include "menu_fixture.h"

namespace {

using game::ButtonExtended;

class ButtonTest : public MenuFixture {};

TEST_F(ButtonTest, ExtendedButtonReportsItsStateEveryTimeItIsAsked) {
  platform::SceneObject& o = Widget("Spin");
  o.AddComponent<platform::ui::ImageView>();  // the tint it asks for every frame
  auto* b = o.AddComponent<ButtonExtended>();
  int yes = 0;
  int no = 0;
  b->OnInteractable.AddListener([&] { ++yes; });
  b->OnNotInteractable.AddListener([&] {
    ++no;
    EXPECT_FALSE(b->IsInteractable());  // asking again from a listener answers without recursing
  });
  Frames(1);
  EXPECT_EQ(yes, 1);  // the first frame's tint
  EXPECT_TRUE(b->IsInteractable());
  EXPECT_EQ(yes, 2);
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });

  // Not interactable through its canvas group: every query raises the event, not only the change.
  o.GetComponent<platform::ui::CanvasGroup>()->interactable = false;
  yes = no = 0;
  Frames(5);  // the tint asks once a frame
  EXPECT_GE(no, 5);
  const int before = no;
  EXPECT_FALSE(b->Press());
  EXPECT_GT(no, before);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(yes, 0);

  o.GetComponent<platform::ui::CanvasGroup>()->interactable = true;
  EXPECT_TRUE(b->Press());
  EXPECT_EQ(clicks, 1);
  EXPECT_GE(yes, 1);
}

TEST_F(ButtonTest, ClickBouncesTheButton) {
  platform::SceneObject& o = Widget("Play");
  o.AddComponent<platform::ui::Button>();
  o.AddComponent<game::ButtonAnimation>();
  Frames(1);
  ASSERT_TRUE(o.GetComponent<platform::ui::Button>()->Press());
  Seconds(0.1f);
  EXPECT_NEAR(o.GetTransform().localScale.x, 1.1f, 0.01f);
  EXPECT_NEAR(o.GetTransform().localScale.z, 1.0f, 1e-4f);
  Seconds(0.12f);
  EXPECT_NEAR(o.GetTransform().localScale.x, 1.0f, 1e-4f);
}

}  // namespace
