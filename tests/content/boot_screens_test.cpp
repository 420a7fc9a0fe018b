#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/ui/image_view.h"

#include "../support/game_fixture.h"
#include "scenes/custom_scene_manager.h"
#include "state/data_handler.h"

namespace {

using game::CustomSceneManager;

class BootScreens : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    game::DataHandler::instance.Reset();
    CustomSceneManager::startSceneOverride.clear();
    ASSERT_NE(world.LoadSceneNow("Boot"), nullptr);
  }
  bool Shown(const char* path) {
    const platform::SceneObject* o = world.FindObject(path);
    return o && o->ActiveInHierarchy();
  }
};

// The splash covers the screen until the main menu is in, then must give way for good: a splash left
// up would hide the whole game behind it. The loading screen comes up over it for the load.
TEST_F(BootScreens, TheSplashGivesWayToTheMenuAndTheLoadingScreenOnlyShowsForALoad) {
  Seconds(1.0f);
  EXPECT_TRUE(Shown("LoadingCanvas/Splash"));
  EXPECT_FALSE(Shown("LoadingCanvas/Loading"));
  Seconds(6.0f);
  EXPECT_TRUE(Shown("LoadingCanvas/Loading"));
  Seconds(3.0f);
  ASSERT_NE(world.FindScene("MainMenue"), nullptr);
  EXPECT_FALSE(Shown("LoadingCanvas/Splash"));
  EXPECT_FALSE(Shown("LoadingCanvas/Loading"));

  // A level load shows the loading screen again, never the splash.
  CustomSceneManager::instance->LoadSceneAsync("Envoirnment_a", game::GameSession::Story);
  Seconds(0.5f);
  EXPECT_TRUE(Shown("LoadingCanvas/Loading"));
  EXPECT_FALSE(Shown("LoadingCanvas/Splash"));
}

// Both screens draw pictures the game ships, not plain rectangles.
TEST_F(BootScreens, ScreensDrawTheirPictures) {
  for (const char* path : {"LoadingCanvas/Splash/Sky", "LoadingCanvas/Splash/Jet", "LoadingCanvas/Loading"}) {
    platform::SceneObject* o = world.FindObject(path);
    ASSERT_NE(o, nullptr) << path;
    auto* image = o->GetComponent<platform::ui::ImageView>();
    ASSERT_NE(image, nullptr) << path;
    EXPECT_TRUE(image->CurrentSprite().loaded) << path << " shows \"" << image->sprite << "\"";
  }
}

}  // namespace
