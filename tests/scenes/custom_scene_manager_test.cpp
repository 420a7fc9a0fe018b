/*
 * Loads the Boot scene and follows CustomSceneManager from the splash through the loading screen
 * to the requested scene. Each test moves time on with Seconds or Frames, then looks at which
 * scenes exist, the session held by DataHandler and what was logged. The later tests first run
 * nine seconds, enough to get past the splash and the first load, because a request made during a
 * load is dropped. The one for a failing main menu changes the target before those nine seconds
 * start.
 */
#include "scenes/custom_scene_manager.h"

#include <gtest/gtest.h>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

#include "../support/game_fixture.h"
#include "state/data_handler.h"
#include "state/runtime_resources.h"

using namespace game;

namespace {

class SceneManagerTest : public GameFixture {
 protected:
  CustomSceneManager* manager = nullptr;
  void SetUp() override {
    GameFixture::SetUp();
    // Both statics are cleared before Boot loads, since its components register themselves during
    // the load and a leftover override could change which scene comes first.
    DataHandler::instance.Reset();
    CustomSceneManager::startSceneOverride.clear();
    ASSERT_NE(world.LoadSceneNow("Boot"), nullptr);
    manager = CustomSceneManager::instance.Get();
    ASSERT_NE(manager, nullptr);
  }
  bool LoadingShown() { return manager->Loading->ActiveSelf(); }
};

TEST_F(SceneManagerTest, SplashThenLoadingScreenThenMainMenu) {
  // Loads the catalogue on purpose, so that finding it unloaded at the end shows that it was
  // released and not merely never used.
  ASSERT_NE(RuntimeResources::Instance(), nullptr);
  std::vector<std::string> started, loaded;
  // The events are static and the handlers hold references to local vectors, so both must be
  // unsubscribed before the test returns; a later load would otherwise write to dead objects.
  auto t1 = CustomSceneManager::OnSceneStartLoad.Subscribe([&](std::string s) { started.push_back(s); });
  auto t2 = CustomSceneManager::OnSceneLoaded.Subscribe([&](std::string s) { loaded.push_back(s); });
  // 5.9 and then 0.2 more seconds place the two checks just before and just after the 6 second
  // mark.
  Seconds(5.9f);
  EXPECT_FALSE(LoadingShown()) << "the splash lasts 6 seconds";
  EXPECT_TRUE(started.empty());
  Seconds(0.2f);
  EXPECT_TRUE(LoadingShown());
  EXPECT_EQ(started, std::vector<std::string>{"MainMenue"});
  const auto& hints = manager->loadingHitns;
  // Any hint of the list may be shown, so the test asks for membership and not for a fixed text.
  EXPECT_NE(std::find(hints.begin(), hints.end(), manager->hintText->text), hints.end());
  for (int i = 0; i < 100; ++i) {  // the progress bar reads 0 for the first 2 seconds
    Frames(1);
    ASSERT_FLOAT_EQ(manager->slider->Value(), 0.0f) << "frame " << i;
  }
  EXPECT_EQ(DataHandler::instance->currentSession, GameSession::Loading);
  Seconds(1.0f);
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(DataHandler::instance->currentSession, GameSession::MainMenu);
  EXPECT_EQ(loaded, std::vector<std::string>{"MainMenue"});
  EXPECT_EQ(world.ActiveScene(), world.FindScene("MainMenue"));
  EXPECT_FALSE(RuntimeResources::Loaded()) << "the main menu releases the catalogue";
  CustomSceneManager::OnSceneStartLoad.Unsubscribe(t1);
  CustomSceneManager::OnSceneLoaded.Unsubscribe(t2);
}

TEST_F(SceneManagerTest, RestartReloadsTheSameSceneAndADoubleRequestIsIgnored) {
  Seconds(9);
  manager->LoadSceneAsync("Envoirnment_a", GameSession::Story);
  manager->LoadSceneAsync("MainMenue", GameSession::MainMenu);  // a double tap: ignored
  EXPECT_EQ(world.FindScene("MainMenue"), nullptr) << "the old scene goes at once";
  // Time for the accepted load to finish. Had the second request been honoured or queued,
  // MainMenue would be back by now.
  Seconds(3);
  EXPECT_EQ(DataHandler::instance->currentSession, GameSession::Story);
  EXPECT_NE(world.FindScene("Envoirnment_a"), nullptr);
  EXPECT_EQ(world.FindScene("MainMenue"), nullptr);

  // The reloaded level has an object of the same name, so a lookup cannot tell old from new. This
  // reference turns false once the old object is destroyed.
  platform::Ref<platform::SceneObject> oldRoot = world.FindObject("GameManager");
  // The level's briefing runs in slow motion; the HUD's restart puts time back to normal first.
  platform::Time::SetTimeScale(1);
  manager->LoadSceneAsync(manager->currentScene, GameSession::Story);
  Seconds(3);
  EXPECT_FALSE(oldRoot) << "the level was unloaded";
  EXPECT_NE(world.FindObject("GameManager"), nullptr) << "and loaded again";
  EXPECT_EQ(DataHandler::instance->currentSession, GameSession::Story);
}

TEST_F(SceneManagerTest, HintListsOfOneOrNone) {
  Seconds(9);
  manager->loadingHitns = {"only hint"};
  manager->LoadSceneAsync("Envoirnment_a", GameSession::Story);
  // Checked without running a frame: the hint is set within the call itself.
  EXPECT_EQ(manager->hintText->text, "only hint");
  Seconds(3);
  manager->loadingHitns.clear();
  manager->LoadSceneAsync("MainMenue", GameSession::MainMenu);
  Seconds(3);
  EXPECT_NE(world.FindScene("Envoirnment_a"), nullptr) << "an empty hint list makes the call do nothing";
  // The name must stay as well, because a restart passes currentScene back to LoadSceneAsync.
  EXPECT_EQ(manager->currentScene, "Envoirnment_a");
}

TEST_F(SceneManagerTest, AMissingSceneFallsBackToTheMainMenu) {
  Seconds(9);
  platform::log::Capture capture;
  manager->LoadSceneAsync("NoSuchScene", GameSession::Story);
  Seconds(3);
  EXPECT_TRUE(capture.Contains(platform::log::Level::Error, "NoSuchScene"));
  // The first three seconds cover the failed load, these three the fallback. The session ends as
  // MainMenu although the request asked for Story.
  Seconds(3);
  EXPECT_NE(world.FindScene("MainMenue"), nullptr);
  EXPECT_EQ(DataHandler::instance->currentSession, GameSession::MainMenu);
}

// With no main menu to fall back to, the run ends instead of idling on the boot scene, and
// nothing of the save is touched.
TEST_F(SceneManagerTest, AMainMenuThatWillNotLoadEndsTheRun) {
  // Boot is loaded but the splash is still running, so the new name is in place before the manager
  // uses it.
  manager->initialScene = "NoSuchMenu";
  const auto savedCash = DataHandler::instance->GetData("cash");
  platform::log::Capture capture;
  Seconds(9);
  EXPECT_TRUE(capture.Contains(platform::log::Level::Error, "NoSuchMenu"));
  EXPECT_TRUE(capture.Contains(platform::log::Level::Info, "cannot go on without its main menu scene"));
  EXPECT_TRUE(platform::app::QuitRequested());
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(DataHandler::instance->GetData("cash"), savedCash);
  // The quit request is held outside the fixture and would still be set for the next test.
  platform::app::ResetQuit();
}

}  // namespace
