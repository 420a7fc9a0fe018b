// Every control of the menus and of the HUD can be pressed at every window shape the game supports:
// nothing is drawn over it (the ad banner, another canvas, a neighbour) and it lies on screen. Each
// panel is shown in turn, with the banner up as a player sees it.

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads/ad_service.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/regen/regen.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"

#include "../support/menu_scene_fixture.h"
#include "ads/ads_plugin_script.h"
#include "ads/medaition_setting.h"
#include "card_placement.h"
#include "hud/ui_manager.h"
#include "menu/menue_manager.h"
#include "missions/tutorials/tutorial_lesson.h"
#include "reachability.h"
#include "rewards/persistence_canvas.h"
#include "scenes/custom_scene_manager.h"
#include "state/data_handler.h"
#include "state/item.h"
#include "state/runtime_resources.h"

using namespace game;

namespace {

struct Shape {
  const char* name;
  glm::vec2 pixels;
};
void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.name << " " << s.pixels.x << "x" << s.pixels.y;
}

class ControlsReachableTest : public MenuSceneFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    // The simulator's banner loads only with a network, so it is up before the ads start.
    platform::app::SetInternetReachability(platform::app::Reachability::ViaLocalAreaNetwork);
    MenuSceneFixture::SetUp();
    CustomSceneManager::startSceneOverride = "MainMenue";
    platform::ui::SetScreenSize(GetParam().pixels);
    ASSERT_NE(world.LoadSceneNow("Boot"), nullptr);
    Seconds(3);
    ASSERT_NE(world.FindScene("MainMenue"), nullptr);
    ASSERT_TRUE(MenueManager::instance);
    // The main menu's first start asks for the banner; it loads in a moment.
    for (int i = 0; i < 600 && !BannerShowing(); ++i)
      Frames(1);
    ASSERT_TRUE(BannerShowing()) << "the banner never came on screen";
  }

  bool BannerShowing() {
    platform::SceneObject* strip = world.FindObject("AdStrip/Strip");
    return strip && strip->ActiveInHierarchy();
  }
  platform::SceneObject& Object(const std::string& path) {
    platform::SceneObject* o = world.FindObject(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  void Press(const std::string& path) {
    auto* b = Object(path).GetComponent<platform::ui::Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->Press()) << path;
    Seconds(1);  // panels fade and scale in
  }
  // Every control under the panels shown is reachable; `what` names the screen in the messages.
  void ExpectReachable(const std::string& what, const std::vector<std::string>& panels) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(BannerShowing()) << "the banner went away";
    std::vector<const platform::SceneObject*> roots;
    for (const std::string& p : panels)
      roots.push_back(&Object(p));
    const layout::Report report = layout::CheckControls(ui, GetParam().pixels, roots);
    for (const std::string& fault : report.faults)
      ADD_FAILURE() << what << ": " << fault;
    EXPECT_GT(report.checked, 0) << what << " shows no control at all";
  }
};

TEST_P(ControlsReachableTest, EveryMenuControl) {
  const std::string main = "MenuCanvas/MainPanel";
  ExpectReachable("main menu", {main});

  Press(main + "/Settings");
  ExpectReachable("settings", {"MenuCanvas/SettingsPanel"});
  Press("MenuCanvas/SettingsPanel/Card/Close");

  Press(main + "/LuckySpin");
  ExpectReachable("wheel", {"MenuCanvas/WheelPanel"});
  Press("MenuCanvas/WheelPanel/Spin");
  Seconds(9);
  ExpectReachable("wheel with a prize to claim", {"MenuCanvas/WheelPanel"});
  Press("MenuCanvas/WheelPanel/Claim");
  // The claim lists the prizes on the reward pop-up, over every screen.
  Seconds(3);
  ExpectReachable("reward pop-up", {"PersistenceCanvas/RewardPanel"});
  Press("PersistenceCanvas/RewardPanel/Card/Continue");
  Press("MenuCanvas/WheelPanel/Back");

  // Pop-ups of the main screen, one at a time.
  for (const char* popup :
       {"QuitPrompt", "RateUsPanel", "NotEnoughFuel", "NotEnoughCash", "NotEnoughGold", "NoSpins"}) {
    platform::SceneObject& p = Object(std::string("PopupCanvas/") + popup);
    p.SetActive(true);
    Seconds(1);
    ExpectReachable(popup, {std::string("PopupCanvas/") + popup});
    p.SetActive(false);
  }

  // A jet won: its own pop-up first, then the list.
  PersistenceCanvas* canvas = PersistenceCanvas::Instance.Get();
  ASSERT_NE(canvas, nullptr);
  Rewards jet;
  jet.rewardId = "jet";
  Item item;
  item.itemID = "Falcon";
  jet.rewardItems.push_back(item);
  canvas->ShowReward(&jet);
  Seconds(5);
  ExpectReachable("unlocked-jet pop-up", {"PersistenceCanvas/RewardUnlockPanel"});
  Press("PersistenceCanvas/RewardUnlockPanel/Card/Close");
  Seconds(2);
  ExpectReachable("reward pop-up with a jet", {"PersistenceCanvas/RewardPanel"});
  Press("PersistenceCanvas/RewardPanel/Card/Continue");

  Press(main + "/Play");
  ExpectReachable("level selection", {"LevelSelectionPanel/Panel"});
  Press("LevelSelectionPanel/Panel/SwipeArea/Strip/Chapter0/Level0");
  ExpectReachable("hangar", {"HangarPanel/Panel"});
}

TEST_P(ControlsReachableTest, EveryHudControl) {
  Press("MenuCanvas/MainPanel/Play");
  Press("LevelSelectionPanel/Panel/SwipeArea/Strip/Chapter0/Level0");
  Press("HangarPanel/Panel/PlayButton");
  Seconds(3);
  ASSERT_TRUE(UI_Manager::instance) << "the level did not load";
  Seconds(12);  // the intro fly-by, under the briefing
  const std::string hud = "HUD/Canvas";
  ExpectReachable("briefing", {hud});

  Press(hud + "/Briefing/ConfirmButton");
  // Everything the play panel can show at once: both steering pads, the spray of fire levels, the
  // timer of timed ones, and a tutorial lesson with its arrows.
  Object(hud + "/Play/ControllerButtons").SetActive(true);
  Object(hud + "/FireFight").SetActive(true);
  Object(hud + "/Timer").SetActive(true);
  for (const char* t : {"Tutorial", "Tutorial/ThrottleArrow", "Tutorial/GearArrow", "Tutorial/SpeedLesson"})
    Object(hud + "/" + t).SetActive(true);
  Frames(1);
  ExpectReachable("play panel", {hud});
  Object(hud + "/Tutorial").SetActive(false);
  Object(hud + "/FireFight").SetActive(false);

  Press(hud + "/Play/PauseButton");
  ExpectReachable("pause panel", {hud});
  Press(hud + "/Pause/Window/ResumeButton");

  UI_Manager::instance->LevelCompleteUI();
  Seconds(2);
  ExpectReachable("level complete", {hud});
  Object(hud + "/GameOver/Complete").SetActive(false);
  UI_Manager::instance->LevelFailedUI();
  Seconds(2);
  ExpectReachable("level failed", {hud});
}

// The next ring is seen in the middle of the view: no card of the HUD is laid over it, none leaves
// the safe area (the banner's band included) and none covers a control or gauge. Every lesson under
// the lesson holder counts, so a lesson box added later is held to the same place.
TEST_P(ControlsReachableTest, HudCardsLeaveTheCentreOfTheViewClear) {
  Press("MenuCanvas/MainPanel/Play");
  Press("LevelSelectionPanel/Panel/SwipeArea/Strip/Chapter0/Level0");
  Press("HangarPanel/Panel/PlayButton");
  Seconds(3);
  ASSERT_TRUE(UI_Manager::instance) << "the level did not load";
  Seconds(12);
  const std::string hud = "HUD/Canvas";
  Press(hud + "/Briefing/ConfirmButton");
  ASSERT_TRUE(BannerShowing()) << "the banner went away";
  // Everything the play panel can show at once, with every card on.
  for (const char* p : {"Play/ControllerButtons", "Play/LandingGear", "Play/ProgressFrame",
                        "Play/CheckpointArrow", "Timer", "FireFight", "Tutorial"})
    Object(hud + "/" + p).SetActive(true);
  // The lessons' small arrows point at the controls they teach and sit next to them: they are held
  // clear of the cards, like the controls.
  std::vector<layout::Placed> cards{{&Object(hud + "/Play/CheckpointArrow"), false}};
  std::vector<const platform::SceneObject*> controls;
  for (const auto& child : Object(hud + "/Tutorial").Children()) {
    child->SetActive(true);
    if (child->GetComponent<TutorialLesson>())
      cards.push_back({child.get(), true});
    else
      controls.push_back(child.get());
  }
  for (const auto& child : Object(hud + "/Play").Children())
    if (child.get() != cards.front().object) controls.push_back(child.get());
  controls.push_back(&Object(hud + "/Timer"));
  controls.push_back(&Object(hud + "/FireFight"));
  ui.Layout();
  for (const std::string& fault : layout::CheckCards(GetParam().pixels, cards, controls))
    ADD_FAILURE() << fault;
  EXPECT_GE(cards.size(), 7u) << "the pointer and at least six lessons";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ControlsReachableTest,
                         ::testing::Values(Shape{"Wide16x9", {1280, 720}}, Shape{"Classic4x3", {800, 600}},
                                           Shape{"Ultrawide21x9", {2560, 1080}},
                                           Shape{"TallPhone", {720, 1520}}),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

}  // namespace
