/*
 * Loads the real menu scene through the boot scene and checks it as built: references, level
 * buttons, layout, printed texts, and the play and wheel flows. Widgets are found by their path in
 * the scene, so renaming or moving one breaks the tests that name it. Expected values mostly come
 * from the live catalogue, save and wheel and not from fixed numbers, so content can change
 * without edits here. Presses call the button directly, so they do not prove that a widget can be
 * reached by touch.
 */
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads/ad_service.h"
#include "platform/app/link_opener.h"
#include "platform/core/log.h"
#include "platform/regen/regen.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"

#include "../support/menu_scene_fixture.h"
#include "ads/ads_plugin_script.h"
#include "ads/medaition_setting.h"
#include "menu/base_panel.h"
#include "menu/button_extended.h"
#include "menu/level_button.h"
#include "menu/menue_manager.h"
#include "rewards/spin_wheel.h"
#include "scenes/custom_scene_manager.h"
#include "state/data_handler.h"
#include "state/runtime_resources.h"

using namespace game;

namespace {

// The real "MainMenue" scene, started from the boot scene as `--scene MainMenue` does.
class MainMenueSceneTest : public MenuSceneFixture {
 protected:
  void SetUp() override {
    MenuSceneFixture::SetUp();
    // The override has to be set before Boot is loaded, because the boot scene decides where to go
    // next. The three seconds that follow let that change of scene finish before the menu is
    // looked up.
    CustomSceneManager::startSceneOverride = "MainMenue";
    platform::ui::SetScreenSize({1920, 1080});
    ASSERT_NE(world.LoadSceneNow("Boot"), nullptr);
    Seconds(3);
    ASSERT_NE(world.FindScene("MainMenue"), nullptr);
    ASSERT_TRUE(MenueManager::instance);
  }
  // The result holds the corner in x and y, the width in z and the height in w. A missing object
  // is recorded as a failure here and gives an all-zero rectangle, so callers can carry on without
  // a null check.
  glm::vec4 ScreenRect(const std::string& path) {
    platform::SceneObject* o = world.FindObject(path);
    EXPECT_NE(o, nullptr) << path;
    auto* r = o ? o->GetComponent<platform::ui::RectLayout>() : nullptr;
    return r ? r->ScreenRect() : glm::vec4(0);
  }
};

TEST_F(MainMenueSceneTest, EveryReferenceOfTheControllerIsWired) {
  MenueManager& m = *MenueManager::instance;
  EXPECT_TRUE(m.rateUsPannel && m.totalCashText && m.totalCoinsText && m.currentFuleAmmount &&
              m.fuleTimeLeftText && m.fuleBar && m.sound && m.music && m.joyStickSelected && m.gyroSelected);
  EXPECT_TRUE(m.listner) << "the backdrop's camera hears for the menu";
  EXPECT_EQ(m.totalCashText->text, std::to_string(DataHandler::instance->GetData("cash")));
  // The run starts with a full tank of ten units, which the play test below relies on when it
  // expects nine.
  EXPECT_EQ(m.currentFuleAmmount->text, "10/10");
  EXPECT_TRUE(platform::app::IsOpenableUrl(m.urlPrivacy));
  EXPECT_TRUE(platform::app::IsOpenableUrl(m.urlRate));
  EXPECT_TRUE(platform::app::IsOpenableUrl(m.urlMoreGames));
}

// Each chapter page opens its own chapter's levels, every level of the catalogue exactly once (a
// copied page once kept the previous chapter's index, so its buttons played the wrong levels).
TEST_F(MainMenueSceneTest, EveryLevelButtonOpensTheLevelOfItsOwnPage) {
  std::vector<LevelButton*> buttons;
  // Every root is searched into the same list, so a level button outside the level selection panel
  // is found too and then fails the page check.
  for (const auto& root : world.FindScene("MainMenue")->Roots())
    root->GetComponentsInChildren(buttons, true);
  std::set<std::pair<int, int>> seen;
  for (LevelButton* b : buttons) {
    const platform::SceneObject* page = &b->Owner();
    // Climbs from the button to the nearest ancestor whose name starts with "Chapter"; rfind with
    // position 0 matches only at the start. Without such an ancestor the walk ends at null, which
    // the assertion after it reports.
    while (page && page->Name().rfind("Chapter", 0) != 0)
      page = page->Parent();
    ASSERT_NE(page, nullptr) << b->Owner().Name() << " sits on no chapter page";
    EXPECT_EQ("Chapter" + std::to_string(b->thisChapterIndex), page->Name()) << b->Owner().Name();
    // The insert reports false when the pair is already present, so two buttons for the same
    // chapter and level fail here, with both indices in the message.
    EXPECT_TRUE(seen.insert({b->thisChapterIndex, b->levelIndex}).second)
        << "two buttons open " << b->thisChapterIndex << ":" << b->levelIndex;
  }
  size_t levels = 0;
  for (const ChapterInfo& c : RuntimeResources::Instance()->chapters)
    levels += c.chapterLevels.size();
  // Duplicates do not enlarge the set, so a smaller size means that some level has no button and a
  // larger one that a button points outside the catalogue.
  EXPECT_EQ(seen.size(), levels);
}

// The controls of the main screen stay on screen and apart on a 16:9 screen and on wider phones
// held sideways.
TEST_F(MainMenueSceneTest, MainScreenControlsStayOnScreenAndApartAtEveryRatio) {
  const std::vector<std::string> controls = {
      "MenuCanvas/MainPanel/TopBar/Cash", "MenuCanvas/MainPanel/TopBar/Gold",
      "MenuCanvas/MainPanel/TopBar/Fuel", "MenuCanvas/MainPanel/Settings",
      "MenuCanvas/MainPanel/Quit",        "MenuCanvas/MainPanel/Title",
      "MenuCanvas/MainPanel/Play",        "MenuCanvas/MainPanel/Hangar",
      "MenuCanvas/MainPanel/LuckySpin",   "MenuCanvas/MainPanel/RateUs",
      "MenuCanvas/MainPanel/MoreGames",   "MenuCanvas/MainPanel/Slideshow",
      "MenuCanvas/MainPanel/FreeCash",    "MenuCanvas/MainPanel/FreeGold"};
  const glm::vec2 screens[] = {{1920, 1080}, {1280, 720}, {2340, 1080}, {2400, 1080}, {2778, 1284}};
  for (const glm::vec2 screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    platform::ui::SetScreenSize(screen);
    // The layout needs frames to take up the new screen size; reading at once could give the
    // previous screen's rectangles.
    Frames(2);
    std::vector<glm::vec4> rects;
    for (const std::string& path : controls) {
      const glm::vec4 r = ScreenRect(path);
      // An all-zero rectangle would pass the edge checks and the overlap check below, so a control
      // that was not laid out must be caught here.
      EXPECT_GT(r.z, 0) << path << " was laid out";
      EXPECT_GE(r.x, 0) << path;
      EXPECT_GE(r.y, 0) << path;
      // Half a pixel is allowed for rounding when the layout is scaled to the screen.
      EXPECT_LE(r.x + r.z, screen.x + 0.5f) << path;
      EXPECT_LE(r.y + r.w, screen.y + 0.5f) << path;
      rects.push_back(r);
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const glm::vec4 a = rects[i], b = rects[j];
        // Two rectangles are apart if one ends before the other begins on either axis, and
        // touching edges count as apart: one spanning 0 to 100 and one starting at 100 pass. The
        // 14 controls make 91 pairs per screen.
        const bool apart = a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
        EXPECT_TRUE(apart) << controls[i] << " overlaps " << controls[j];
      }
  }
}

TEST_F(MainMenueSceneTest, PlayGoesThroughTheLevelPagesAndTheHangarAndSpendsOneUnit) {
  // An ASSERT inside a lambda leaves only the lambda, so after a bad path the test continues and
  // its later checks fail as well.
  auto press = [&](const char* path) {
    platform::SceneObject* o = world.FindObject(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<platform::ui::Button>()->Press();
  };
  press("MenuCanvas/MainPanel/Play");
  Frames(1);
  EXPECT_TRUE(world.FindObject("LevelSelectionPanel/Panel")->GetComponent<BasePanel>()->active);
  EXPECT_FALSE(world.FindObject("MenuCanvas/MainPanel")->GetComponent<BasePanel>()->active);
  press("LevelSelectionPanel/Panel/SwipeArea/Strip/Chapter0/Level0");
  Frames(1);
  EXPECT_TRUE(world.FindObject("HangarPanel/Panel")->GetComponent<BasePanel>()->active);
  EXPECT_TRUE(DataHandler::instance->comingFromLevels);
  press("HangarPanel/Panel/PlayButton");
  // The unit is taken by the press itself, from ten to nine, before the change of scene that the
  // next wait allows for.
  EXPECT_EQ(platform::regen::Get("fule").GetAmount(), 9);
  Seconds(3);
  EXPECT_EQ(DataHandler::instance->currentSession, GameSession::Story);
}

// What the menu's pages and the wheel print matches the catalogue and the prizes, and a locked
// level card leaves its stars and its reward in the clear.
TEST_F(MainMenueSceneTest, TheTextsSayWhatIsThere) {
  // A missing label yields a marker containing its path, so the failed comparison names the widget
  // instead of crashing on null.
  auto text = [&](const std::string& path) {
    platform::SceneObject* o = world.FindObject(path);
    auto* t = o ? o->GetComponent<platform::ui::Text>() : nullptr;
    return t ? t->text : "<no label " + path + ">";
  };
  auto upper = [](std::string s) {
    // The cast to unsigned char matters because toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (char& c : s)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string strip = "LevelSelectionPanel/Panel/SwipeArea/Strip/Chapter";
  const auto& chapters = RuntimeResources::Instance()->chapters;
  for (std::size_t c = 0; c < chapters.size(); ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(text(strip + std::to_string(c) + "/Title"), upper(chapters[c].chapterTitle));
    // The first chapter has no chapter before it, so chapters[c - 1] would be out of range.
    if (c == 0) continue;
    // Finishing the last level but one of the chapter before opens this one.
    const std::string how = "Finish level " + std::to_string(chapters[c - 1].chapterLevels.size() - 1) +
                            " of " + chapters[c - 1].chapterTitle + " to unlock it";
    // Searching for a part of the label leaves the rest of its wording free. If the chapter before
    // has six levels, the label must contain "Finish level 5 of" and that chapter's title.
    EXPECT_NE(text(strip + std::to_string(c) + "/Lock/Label").find(how), std::string::npos)
        << text(strip + std::to_string(c) + "/Lock/Label");
  }
  const SpinWheel* wheel = SpinWheel::Instance();
  ASSERT_NE(wheel, nullptr);
  for (std::size_t i = 0; i < wheel->prizes.size() && i < wheel->prizeImgs.size(); ++i) {
    const Item& prize = wheel->prizes[i];
    std::string noun = upper(prize.itemID);
    // A single unit is printed in the singular: an amount of 1 with the ID "spins" is expected as
    // "1", a line break and "SPIN", while 2 keeps "SPINS".
    if (prize.rewardAmount == 1 && noun.back() == 'S') noun.pop_back();
    EXPECT_EQ(text(wheel->prizeImgs[i]->Path() + "/Amount"),
              std::to_string(prize.rewardAmount) + "\n" + noun);
  }

  platform::ui::SetScreenSize({1280, 720});
  // The panel is opened directly, and the second that follows lets its entrance finish so that the
  // rectangles are measured at rest.
  world.FindObject("LevelSelectionPanel/Panel")->GetComponent<BasePanel>()->Open();
  Seconds(1);
  // The strict comparisons mean that cards' parts which merely share an edge do not count as
  // overlapping.
  auto overlap = [&](const std::string& a, const std::string& b) {
    const glm::vec4 p = ScreenRect(a), q = ScreenRect(b);
    return p.x < q.x + q.z && q.x < p.x + p.z && p.y < q.y + q.w && q.y < p.y + p.w;
  };
  for (int level = 1; level < 6; ++level) {  // locked in a fresh save
    const std::string card = strip + "0/Level" + std::to_string(level);
    SCOPED_TRACE(card);
    // This also requires the lock's ancestors to be active, so the overlap checks run on a card
    // that is really shown.
    ASSERT_TRUE(world.FindObject(card + "/Lock")->ActiveInHierarchy());
    EXPECT_FALSE(overlap(card + "/Lock/Label", card + "/Reward"));
    for (const char* star : {"/Stars/Empty0", "/Stars/Empty1", "/Stars/Empty2"}) {
      EXPECT_FALSE(overlap(card + "/Lock/Padlock", card + star)) << star;
      EXPECT_FALSE(overlap(card + "/Lock/Label", card + star)) << star;
    }
  }
}

TEST_F(MainMenueSceneTest, TheWheelSpinsForOneSpinAndItsClaimPaysThePrize) {
  auto press = [&](const char* path) {
    world.FindObject(path)->GetComponent<platform::ui::Button>()->Press();
  };
  press("MenuCanvas/MainPanel/LuckySpin");
  Frames(1);
  const int spins = DataHandler::instance->GetData("spins");
  ASSERT_GT(spins, 0);
  press("MenuCanvas/WheelPanel/Spin");
  EXPECT_EQ(DataHandler::instance->GetData("spins"), spins - 1);
  // The prize is listed for claiming once the wheel has stopped, so the wait must outlast the
  // whole spin.
  Seconds(9);
  SpinWheel* wheel = SpinWheel::Instance();
  ASSERT_NE(wheel, nullptr);
  ASSERT_EQ(wheel->prizesToClaim.size(), 1u);
  EXPECT_TRUE(world.FindObject("MenuCanvas/WheelPanel/Claim")->ActiveSelf());
  // This has to be a copy: claiming empties the list, and a reference into it would dangle in the
  // checks that follow.
  const Item prize = wheel->prizesToClaim[0];
  // The balance is read after the spin was paid for and before the claim, so the sum holds even
  // when the prize is itself more spins.
  const int before = DataHandler::instance->GetData(prize.itemID);
  press("MenuCanvas/WheelPanel/Claim");
  EXPECT_EQ(DataHandler::instance->GetData(prize.itemID), before + prize.rewardAmount);
  EXPECT_TRUE(wheel->prizesToClaim.empty());
  EXPECT_FALSE(world.FindObject("MenuCanvas/WheelPanel/Claim")->ActiveSelf());
}

}  // namespace
