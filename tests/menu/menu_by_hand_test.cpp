// The main menu played as a person plays it: every press is a pointer press and release at the
// centre of the widget on screen, through the UI's event system, and fails if another widget
// covers that point.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/ads/ad_service.h"
#include "platform/prefs/prefs.h"
#include "platform/regen/regen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"

#include "../support/menu_scene_fixture.h"
#include "ads/ads_plugin_script.h"
#include "ads/medaition_setting.h"
#include "audio/sound_manager.h"
#include "menu/menue_manager.h"
#include "menu/swipe_controller.h"
#include "missions/saved_level.h"
#include "scenes/custom_scene_manager.h"
#include "state/data_handler.h"
#include "state/runtime_resources.h"

using namespace game;

namespace {

class MenuByHandTest : public MenuSceneFixture {
 protected:
  void SetUp() override {
    MenuSceneFixture::SetUp();
    platform::ui::SetScreenSize({1280, 720});
  }
  // Boots into the main menu: through the splash, or straight in as `--scene MainMenue` does.
  void Boot(bool splash = false) {
    if (!splash) CustomSceneManager::startSceneOverride = "MainMenue";
    ASSERT_NE(world.LoadSceneNow("Boot"), nullptr);
    Seconds(splash ? 9 : 3);
    ASSERT_NE(world.FindScene("MainMenue"), nullptr);
    Seconds(1);  // the panels' entrance
  }
  // A save written before the run, as an earlier run left it.
  void SaveBeforeBoot(void (*change)(GameData&)) {
    platform::Scene& earlier = world.CreateScene("EarlierRun");
    auto* handler = earlier.CreateObject("DataHandler").AddComponent<DataHandler>();
    Frames(1);
    change(*handler->data);
    handler->Save();
    world.UnloadScene(earlier);
    Frames(1);
    DataHandler::instance.Reset();
  }

  void Tap(const std::string& path) {
    platform::SceneObject* target = world.FindObject(path);
    ASSERT_NE(target, nullptr) << path;
    auto* rect = target->GetComponent<platform::ui::RectLayout>();
    ASSERT_TRUE(rect && rect->LaidOut()) << path << " is not on screen";
    const glm::vec4 r = rect->ScreenRect();
    const glm::vec2 centre{r.x + r.z / 2, r.y + r.w / 2};
    platform::ui::EventSystem* events = platform::ui::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    platform::SceneObject* hit = events->ObjectUnder(centre);
    bool onTarget = false;
    for (platform::SceneObject* o = hit; o && !onTarget; o = o->Parent())
      onTarget = o == target;
    ASSERT_TRUE(onTarget) << path << ": its centre is covered by " << (hit ? hit->Path() : "nothing");
    events->PointerDown(0, centre);
    Frames(1);
    events->PointerUp(0, centre);
    Frames(1);
  }
  // A finger drawn `dx` pixels sideways from the widget's centre over a few frames.
  void Swipe(const std::string& path, float dx) {
    platform::SceneObject* target = world.FindObject(path);
    ASSERT_NE(target, nullptr) << path;
    const glm::vec4 r = target->GetComponent<platform::ui::RectLayout>()->ScreenRect();
    const glm::vec2 from{r.x + r.z / 2, r.y + r.w / 2};
    platform::ui::EventSystem* events = platform::ui::EventSystem::Current();
    events->PointerDown(0, from);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
      events->PointerMove(0, from + glm::vec2(dx * static_cast<float>(i) / 10, 0));
      Frames(1);
    }
    events->PointerUp(0, from + glm::vec2(dx, 0));
    Frames(1);
  }
  void WatchVideo() {
    Seconds(0.5f);
    ASSERT_TRUE(adService->FinishShowing()) << "no video on screen";
    Seconds(3.5f);
  }
  std::string Text(const std::string& path) {
    platform::SceneObject* o = world.FindObject(path);
    auto* t = o ? o->GetComponent<platform::ui::Text>() : nullptr;
    return t ? t->text : "<no label " + path + ">";
  }
  bool MusicSounding() {
    for (const Sound& s : SoundManager::instance->sounds)
      if (s.name == "MM") return s.source && s.source->IsPlaying();
    return false;
  }
  int Cash() { return DataHandler::instance->GetData("cash"); }
};

// FREE CASH from the hangar's not-enough-cash pop-up, then WATCH for the jet: the jet's video used to
// pay free cash and count on FREE CASH, since WATCH asked for a video without saying what it pays.
TEST_F(MenuByHandTest, TheHangarsWatchPaysTheJetAfterAFreeCashVideo) {
  Boot();
  Tap("MenuCanvas/MainPanel/Hangar");
  Seconds(1);
  Tap("HangarPanel/Panel/List/Viewport/Content/Kestrel");
  EXPECT_EQ(Text("HangarPanel/Panel/WatchButton/Count"), "0/5");
  const int cash = Cash();
  Tap("HangarPanel/Panel/BuyButton");
  Seconds(0.5f);
  EXPECT_EQ(Text("PopupCanvas/NotEnoughCash/Card/Body").rfind("You need 2000 more cash.", 0), 0u)
      << Text("PopupCanvas/NotEnoughCash/Card/Body");
  Tap("PopupCanvas/NotEnoughCash/Card/Watch");
  WatchVideo();
  EXPECT_EQ(Cash(), cash + 1500) << "the free-cash video pays";
  EXPECT_EQ(platform::prefs::GetInt("freeCash"), 1);
  Seconds(2);  // the reward panel's continue comes after its slots
  Tap("PersistenceCanvas/RewardPanel/Card/Continue");
  Seconds(1);

  Tap("HangarPanel/Panel/WatchButton");
  WatchVideo();
  EXPECT_EQ(Cash(), cash + 1500) << "the jet's video pays no cash";
  EXPECT_EQ(platform::prefs::GetInt("freeCash"), 1);
  EXPECT_EQ(platform::prefs::GetInt("jet_Kestrel"), 1);
  EXPECT_EQ(Text("HangarPanel/Panel/WatchButton/Count"), "1/5");
}

// Paging the level selection to a locked chapter, going back, and playing from the hangar opened
// on the main menu starts an unlocked level, never one of the locked chapter.
TEST_F(MenuByHandTest, PlayFromTheHangarAfterPagingToALockedChapterStartsAnUnlockedLevel) {
  Boot();
  Tap("MenuCanvas/MainPanel/Play");
  Seconds(1);
  Swipe("LevelSelectionPanel/Panel/SwipeArea", -400);
  Seconds(1);
  ASSERT_EQ(
      world.FindObject("LevelSelectionPanel/Panel/SwipeArea")->GetComponent<SwipeController>()->currentPage,
      2);
  ASSERT_FALSE(SavedChapter(DataHandler::instance->data.get(), 1)->c_unlocked);
  Tap("LevelSelectionPanel/Panel/BackButton");
  Seconds(1);
  Tap("MenuCanvas/MainPanel/Hangar");
  Seconds(1);
  Tap("HangarPanel/Panel/PlayButton");
  const GameData& saved = *DataHandler::instance->data;
  EXPECT_EQ(saved.selectedChapterIndex, 0);
  EXPECT_TRUE(SavedLevel(DataHandler::instance->data.get(), 0, saved.selectedLevelIndex)->l_unlocked);
  Seconds(4);
  EXPECT_EQ(DataHandler::instance->currentSession, GameSession::Story);
  EXPECT_EQ(DataHandler::instance->SelectedChapterIndex(), 0);
}

// With music off no music plays from the first moment of the run, and the settings switch brings
// it back.
TEST_F(MenuByHandTest, MusicOffIsSilentFromTheSplashOnAndTheSwitchBringsItBack) {
  SaveBeforeBoot([](GameData& d) { d.musicOn = false; });
  CustomSceneManager::startSceneOverride.clear();
  ASSERT_NE(world.LoadSceneNow("Boot"), nullptr);
  Seconds(1);
  EXPECT_FALSE(MusicSounding()) << "the splash";
  Seconds(9);
  ASSERT_NE(world.FindScene("MainMenue"), nullptr);
  EXPECT_FALSE(MusicSounding()) << "the menu";
  Tap("MenuCanvas/MainPanel/Settings");
  Seconds(1);
  Tap("MenuCanvas/SettingsPanel/Card/Music");
  EXPECT_TRUE(DataHandler::instance->data->musicOn);
  EXPECT_TRUE(MusicSounding());
  Tap("MenuCanvas/SettingsPanel/Card/Music");
  EXPECT_FALSE(MusicSounding());
}

// A jet bought shows the new balance at once; the fuel's time to the next unit shows from the
// menu's first frame.
TEST_F(MenuByHandTest, TheWalletAndTheFuelLabelsAreRightAtOnce) {
  SaveBeforeBoot([](GameData&) {});
  platform::regen::Get("fule").Use(3);
  Boot();
  EXPECT_FALSE(Text("MenuCanvas/MainPanel/TopBar/Fuel/TimeLeft").empty());
  DataHandler::instance->IncreamentData("cash", 2000);
  Seconds(1.1f);
  Tap("MenuCanvas/MainPanel/Hangar");
  Seconds(1);
  Tap("HangarPanel/Panel/List/Viewport/Content/Kestrel");
  Tap("HangarPanel/Panel/BuyButton");
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Text("MenuCanvas/MainPanel/TopBar/Cash/Amount"), "0");
}

}  // namespace
