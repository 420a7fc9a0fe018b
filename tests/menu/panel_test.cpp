/*
 * Runs menu panels, the panel stack and a staged intro animation through simulated frames and
 * checks what a player would see and could press. Most tests build closed panels with the
 * fixture's helper, call open, close or stack operations, and read the result back from the
 * CanvasGroup, the layout and the transform. Input flags are checked right after a call, with no
 * frame in between, while positions, scales and alphas are checked only after enough time for the
 * tweens to end. Timing checks use game time.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image_view.h"
#include "platform/ui/rect_layout.h"

#include "menu/base_panel.h"
#include "menu/menu_pannel.h"
#include "menu/menue_manager.h"
#include "menu/panel_animation.h"
#include "menu_fixture.h"

namespace {

using game::BasePanel;
using game::MenuPannel;
using platform::ui::CanvasGroup;
using platform::ui::RectLayout;

class PanelTest : public MenuFixture {
 protected:
  // A closed panel, as scene data leaves it: at its closed place, size and alpha, taking no input.
  template <class P = BasePanel>
  P& Panel(const std::string& name) {
    platform::SceneObject& o = Widget(name);
    P* p = o.AddComponent<P>();
    p->fadeTime = 0.2f;
    // `targetPos` and `targetScale` are the closed pose, `startPosition` and `startScale` the open
    // one: opening slides y from -600 to 0 and grows the scale from 0.5 to 1, and closing runs
    // back.
    p->targetPos = {0.0f, -600.0f};
    p->startPosition = {0.0f, 0.0f};
    p->targetScale = 0.5f;
    p->startScale = 1.0f;
    o.GetComponent<RectLayout>()->SetAnchoredPosition(p->targetPos);
    o.GetTransform().localScale = glm::vec3(p->targetScale);
    auto* g = o.GetComponent<CanvasGroup>();
    g->alpha = 0.0f;
    g->interactable = g->blocksRaycasts = false;
    return *p;
  }
  // Dereferences without a check, so the panel's object must carry a CanvasGroup.
  static CanvasGroup& Group(BasePanel& p) { return *p.Owner().GetComponent<CanvasGroup>(); }
  // Needs the panel's own flag and both input flags, so a panel that is marked active but takes no
  // input counts as closed.
  static bool Open(BasePanel& p) { return p.active && Group(p).interactable && Group(p).blocksRaycasts; }
};

TEST_F(PanelTest, StackOpensOnTopAndGoesBack) {
  auto& menu = Panel<MenuPannel>("Menu");
  auto& levels = Panel("Levels");
  auto& hangar = Panel("Hangar");
  menu.Open();
  // The stack is seeded by hand with the main panel as its bottom entry, so the sizes checked
  // below include it. The last element is the top.
  menu.panelQueue = {&menu};
  Frames(1);

  // Adding a panel opens it and closes the one that was on top within the same call; no frame runs
  // before the checks.
  menu.AddQueue(&levels);
  EXPECT_TRUE(Open(levels));
  EXPECT_FALSE(Open(menu));
  menu.AddQueue(&hangar);
  ASSERT_EQ(menu.panelQueue.size(), 3u);
  EXPECT_TRUE(Open(hangar));
  EXPECT_FALSE(Open(levels));

  // Already in the stack but not on top: nothing changes, it stays closed.
  menu.AddQueue(&levels);
  EXPECT_EQ(menu.panelQueue.size(), 3u);
  EXPECT_FALSE(Open(levels));
  EXPECT_TRUE(Open(hangar));

  // Going back closes the top panel and reopens the one beneath it, taking the stack from 3
  // entries to 2.
  menu.RemoveQueue();
  EXPECT_FALSE(Open(hangar));
  EXPECT_TRUE(Open(levels));
  ASSERT_EQ(menu.panelQueue.size(), 2u);

  // Two more calls take the stack from 2 to 0. Called directly, this removes even the main panel,
  // which the cancel input never does.
  menu.RemoveQueue();
  menu.RemoveQueue();
  EXPECT_TRUE(menu.panelQueue.empty());
  EXPECT_FALSE(Open(menu));
  EXPECT_FALSE(Open(levels));
  menu.RemoveQueue();  // an empty stack is left alone
  EXPECT_TRUE(menu.panelQueue.empty());
}

TEST_F(PanelTest, ACancelNoBackButtonTookGoesBackFromTheTopPanelButNeverPastTheMainOne) {
  auto& menu = Panel<MenuPannel>("Menu");
  auto& levels = Panel("Levels");
  menu.Open();
  menu.panelQueue = {&menu};
  Frames(1);
  menu.AddQueue(&levels);
  Frames(30);  // the panel has slid in
  ui.Events().Cancel();
  EXPECT_TRUE(Open(levels)) << "a panel with nothing the keys could reach is not the one on top";
  // With a button under it the panel has something the keys can reach, so the same cancel that was
  // ignored above now goes back.
  platform::SceneObject& go = Widget("Go", &levels.Owner());
  go.AddComponent<platform::ui::ImageView>();
  go.AddComponent<platform::ui::Button>();
  Frames(1);
  ui.Events().Cancel();
  EXPECT_FALSE(Open(levels));
  EXPECT_TRUE(Open(menu));
  ui.Events().Cancel();
  EXPECT_TRUE(Open(menu)) << "the main panel stays; its quit button is its back button";
  ASSERT_EQ(menu.panelQueue.size(), 1u);
  menu.Owner().SetActive(false);
  // The stack still accepts a panel while the menu's object is inactive. Levels kept its button,
  // so only the inactive menu can explain why the cancel below leaves it open.
  menu.AddQueue(&levels);
  ui.Events().Cancel();
  EXPECT_TRUE(Open(levels)) << "a disabled menu no longer listens";
}

TEST_F(PanelTest, OpenAndCloseSetFlagsAtOnceAndFinishTheirTweens) {
  // Both modes must move and scale alike. Without fading the alpha stays at its closed value of 0
  // even while the panel is open.
  for (bool fade : {true, false}) {
    SCOPED_TRACE(fade ? "fading" : "not fading");
    auto& p = Panel(fade ? "Fading" : "Plain");
    p.doFade = fade;
    int started = 0;
    int ended = 0;
    p.OnStartPanel.AddListener([&] { ++started; });
    p.OnEndPanel.AddListener([&] { ++ended; });
    const float closedAlpha = Group(p).alpha;

    p.Open();  // before the panel's first frame: it finds its parts itself
    EXPECT_TRUE(Open(p));
    p.Open();  // already open: ignored
    EXPECT_EQ(started, 1);
    // 0.3 s outlasts the 0.2 s `fadeTime`, so the checks see the end values and not a tween under
    // way.
    Seconds(0.3f);
    EXPECT_NEAR(p.Owner().GetComponent<RectLayout>()->AnchoredPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(p.GetTransform().localScale.x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Group(p).alpha, fade ? 1.0f : closedAlpha);

    p.Close();
    EXPECT_FALSE(Group(p).interactable);
    EXPECT_FALSE(Group(p).blocksRaycasts);
    // A repeated close is ignored like a repeated open. The end event has already been counted
    // here, before any frame has run, so it marks the call to close and not the end of the tween.
    p.Close();
    EXPECT_EQ(ended, 1);
    Seconds(0.3f);
    EXPECT_NEAR(p.Owner().GetComponent<RectLayout>()->AnchoredPosition().y, -600.0f, 1e-3f);
    EXPECT_NEAR(p.GetTransform().localScale.z, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(Group(p).alpha, closedAlpha);
  }
}

TEST_F(PanelTest, CardsDropInOneAfterAnother) {
  auto& p = Panel("Cards");
  std::vector<CanvasGroup*> cards;
  for (int i = 0; i < 4; ++i) {
    cards.push_back(Widget("Card" + std::to_string(i), &p.Owner()).GetComponent<CanvasGroup>());
    p.transitionCards.emplace_back(cards.back());
  }
  Frames(1);
  p.Open();
  const double opened = platform::Time::GameTime();
  // -1 means not seen yet. Only the first frame with a visible alpha is recorded, and a card that
  // never appears keeps -1 and fails the lower bound.
  std::vector<double> appeared(cards.size(), -1.0);
  for (int f = 0; f < 60; ++f) {
    Frames(1);
    for (std::size_t i = 0; i < cards.size(); ++i)
      if (appeared[i] < 0 && cards[i]->alpha > 0.0f) appeared[i] = platform::Time::GameTime() - opened;
  }
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // Cards follow each other 0.05 s apart, the first one also waiting 0.05 s: card 0 is due at
    // 0.05 s and card 3 at 0.20 s. Alpha is sampled once a frame, so a card may be seen up to 1/60
    // s late but not early.
    const double due = 0.05 * static_cast<double>(i + 1);
    EXPECT_GE(appeared[i], due - 1e-6) << "card " << i;
    EXPECT_LE(appeared[i], due + 1.0 / 60.0 + 1e-6) << "card " << i;
    EXPECT_FLOAT_EQ(cards[i]->alpha, 1.0f);
    EXPECT_NEAR(cards[i]->GetTransform().localPosition.y, 0.0f, 1e-3f);
  }
}

TEST_F(PanelTest, NotEnoughEventsBecomeSceneReactionsWhileEnabled) {
  auto& menu = Panel<MenuPannel>("Menu");
  int cash = 0, gold = 0, fuel = 0;
  menu.NotEnoughCash.AddListener([&] { ++cash; });
  menu.NotEnoughGold.AddListener([&] { ++gold; });
  menu.NotEnoughFuel.AddListener([&] { ++fuel; });
  Frames(1);
  game::MenueManager::OnNotEnoughCash.Invoke();
  game::MenueManager::OnNotEnoughGold.Invoke();
  game::MenueManager::OnNotEnoughFuel.Invoke();
  // A sum of 3 together with one cash and one fuel event leaves exactly one for gold, so no event
  // reached the wrong reaction.
  EXPECT_EQ(cash + gold + fuel, 3);
  EXPECT_EQ(cash, 1);
  EXPECT_EQ(fuel, 1);

  menu.SetEnabled(false);
  game::MenueManager::OnNotEnoughCash.Invoke();
  EXPECT_EQ(cash, 1);
  // The events are static and can outlive a menu, so disabling it has to remove its listener and
  // not merely ignore the call.
  EXPECT_FALSE(game::MenueManager::OnNotEnoughCash.HasListeners());
}

TEST_F(PanelTest, PanelAnimationSkipsItsOwnObjectAndRunsElementsInTurn) {
  platform::SceneObject& host = canvas->CreateChild("Intro");
  auto* anim = host.AddComponent<game::PanelAnimation>();
  anim->punchScale = 1.2f;
  // The elements are plain children without a CanvasGroup and start inactive; the animation has to
  // add the group and activate each one when its turn comes.
  platform::SceneObject& a = host.CreateChild("A");
  platform::SceneObject& b = host.CreateChild("B");
  a.SetActive(false);
  b.SetActive(false);
  // The host sits between A and B on purpose: fading or scaling it would affect its children too,
  // and giving it a turn would delay B.
  anim->elements = {&a, &host, &b};
  const glm::vec3 hostScale = host.GetTransform().localScale;

  Seconds(0.6f);  // A has faded in and is growing; B has not begun
  ASSERT_NE(a.GetComponent<CanvasGroup>(), nullptr);
  EXPECT_FLOAT_EQ(a.GetComponent<CanvasGroup>()->alpha, 1.0f);
  EXPECT_FALSE(b.ActiveSelf());

  // 2.2 s in total covers two elements of about one second each. Had the host taken a turn as
  // well, B would not be finished yet.
  Seconds(1.6f);  // about one second per element, plus a frame per step
  EXPECT_TRUE(b.ActiveSelf());
  EXPECT_FLOAT_EQ(b.GetComponent<CanvasGroup>()->alpha, 1.0f);
  // Elements stay at `punchScale` when their turn is over; they do not shrink back to 1.
  EXPECT_FLOAT_EQ(a.GetTransform().localScale.x, 1.2f);
  EXPECT_FLOAT_EQ(b.GetTransform().localScale.y, 1.2f);
  EXPECT_EQ(host.GetComponent<CanvasGroup>(), nullptr);
  EXPECT_EQ(host.GetTransform().localScale, hostScale);
}

}  // namespace
