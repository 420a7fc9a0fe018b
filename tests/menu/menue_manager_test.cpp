/*
 * Tests the menu controller against real fuel, save, sound and ad objects, with only the widgets
 * built by the fixture. Most cases prepare the save or the fuel value, open the menu, run a frame
 * or more and compare the widgets with that state. Checks made directly after a call, with no
 * frame between, show that the work happens inside the call; checks after Frames or Seconds cover
 * what the controller does over time. Where a setting must be kept, the save is loaded again
 * instead of trusting the copy in memory.
 */
#include "menu/menue_manager.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/time.h"

#include "audio/sound_manager.h"
#include "menue_manager_fixture.h"
#include "state/save_load_manager.h"

using namespace game;

namespace {

using MenueManagerTest = MenueManagerFixture;

TEST_F(MenueManagerTest, PlayWithoutFuelRaisesNotEnoughFuelAndLoadsNothing) {
  OpenMenu();
  Frames(2);
  ASSERT_TRUE(Fuel().Use(10));
  Frames(1);
  int raised = 0;
  auto token = MenueManager::OnNotEnoughFuel.Subscribe([&] { ++raised; });
  menu->OnPlayButton();
  MenueManager::OnNotEnoughFuel.Unsubscribe(token);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Fuel().GetAmount(), 0);
  EXPECT_FALSE(CustomSceneManager::instance->IsLoading());
  // The same wait is enough for the level to load in the next test, so a missing scene here means
  // that no load was started.
  Seconds(3);
  EXPECT_EQ(world.FindScene("Envoirnment_a"), nullptr);
  EXPECT_NE(world.FindScene("MainMenue"), nullptr);
}

TEST_F(MenueManagerTest, PlayWithOneUnitSpendsItOnceAndLoadsTheLevelAsStory) {
  OpenMenu();
  Frames(2);
  ASSERT_TRUE(Fuel().Use(9));
  Frames(1);
  ASSERT_FLOAT_EQ(fuelBar->Value(), 1.0f);
  int notEnough = 0;
  auto token = MenueManager::OnNotEnoughFuel.Subscribe([&] { ++notEnough; });
  menu->OnPlayButton();
  // The tank is already empty at this point, yet no shortage may be raised: the second tap has to
  // be dropped because a load is running, before the fuel is looked at.
  menu->OnPlayButton();  // a double tap while the level loads spends nothing more
  MenueManager::OnNotEnoughFuel.Unsubscribe(token);
  EXPECT_EQ(Fuel().GetAmount(), 0);
  EXPECT_EQ(notEnough, 0);
  EXPECT_TRUE(CustomSceneManager::instance->IsLoading());
  Seconds(3);
  EXPECT_NE(world.FindScene("Envoirnment_a"), nullptr);
  EXPECT_EQ(DataHandler::instance->currentSession, GameSession::Story);
}

TEST_F(MenueManagerTest, FuelGaugeShowsAmountOverMaximumInItsColour) {
  OpenMenu();
  Frames(1);
  struct Case {
    int amount;
    glm::vec4 colour;
  };
  const glm::vec4 red(1, 0, 0, 1), yellow(1, 0.92156863f, 0.015686275f, 1), green(0, 1, 0, 1);
  // The cases sit on both sides of each colour change: 7 and up is green, 4 to 6 yellow, 3 and
  // below red. They run downwards because each step only uses fuel; going from 10 to 7 uses 3.
  const Case cases[] = {{10, green}, {7, green}, {6, yellow}, {4, yellow}, {3, red}, {0, red}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    Fuel().Use(Fuel().GetAmount() - c.amount);
    Frames(1);
    EXPECT_EQ(fuelText->text, std::to_string(c.amount) + "/10");
    EXPECT_FLOAT_EQ(fuelBar->Value(), static_cast<float>(c.amount));
    EXPECT_EQ(fuelFill->color, c.colour);
  }
}

TEST_F(MenueManagerTest, FuelCountdownReadsMinutesAndSecondsOfTheFuelValueOnly) {
  OpenMenu();
  Frames(1);
  Fuel().Use(1);
  Frames(1);
  EXPECT_EQ(fuelTimeText->text, "01:00");
  // Only the clock moves here. One unit takes 60 seconds to return, so 55 seconds later 5 are
  // left.
  clockNow += 55;
  Frames(1);
  EXPECT_EQ(fuelTimeText->text, "00:05");
  EXPECT_EQ(MenueManager::FormatFuelTimeLeft(65), "01:05");
  EXPECT_EQ(MenueManager::FormatFuelTimeLeft(0), "00:00");

  // Another regenerating value's events leave the gauge alone.
  platform::regen::Value& other = platform::regen::Get("lives");
  menu->OnTimeLeftChanged(42, other);
  menu->OnAmountChanged(1, other);
  EXPECT_EQ(fuelTimeText->text, "00:05");
  EXPECT_EQ(fuelText->text, "9/10");
}

TEST_F(MenueManagerTest, FirstLaunchFillsTheFuelOnceAndRequestsTheBannerOncePerRun) {
  ASSERT_FALSE(Saved().gameInit);
  // Emptied first, so that a full tank after OpenMenu can only come from the first-launch gift.
  Fuel().Use(10);
  platform::log::Capture capture;
  OpenMenu();
  EXPECT_EQ(Fuel().GetAmount(), 10);
  EXPECT_TRUE(Saved().gameInit);
  EXPECT_TRUE(SaveLoadManager::LoadData()->gameInit) << "saved at once";
  EXPECT_TRUE(DataHandler::instance->gameInit);
  EXPECT_TRUE(capture.Contains(platform::log::Level::Info, "Loading banner ad."));
  Frames(2);

  // Back from a level with an empty tank: no second gift, no second banner.
  CloseMenu();
  // The save now says the game was initialised, so this empty tank has to stay empty when the menu
  // opens again.
  Fuel().Use(10);
  capture.Clear();
  OpenMenu();
  Frames(2);
  EXPECT_EQ(Fuel().GetAmount(), 0);
  EXPECT_EQ(fuelText->text, "0/10");
  EXPECT_FALSE(capture.Contains(platform::log::Level::Info, "Loading banner ad."));
  EXPECT_EQ(MenueManager::instance.Get(), menu) << "the new menu's controller replaced the dead one";
}

TEST_F(MenueManagerTest, WalletLabelsFollowChangesMadeAnywhere) {
  OpenMenu();
  Frames(1);
  const int cash = DataHandler::instance->GetData("cash");
  EXPECT_EQ(cashText->text, std::to_string(cash));
  DataHandler::instance->IncreamentData("cash", 250);
  DataHandler::instance->IncreamentData("gold", 7);
  // The changes above went to the data handler and not through the menu, so the labels have to
  // pick them up by themselves within this time.
  Seconds(1.1f);
  EXPECT_EQ(cashText->text, std::to_string(cash + 250));
  EXPECT_EQ(menu->totalCash, cash + 250);
  EXPECT_EQ(goldText->text, std::to_string(DataHandler::instance->GetData("gold")));

  platform::log::Capture capture;
  // Takes a signed amount and refreshes the label within the call: cash + 250 - 50 = cash + 200.
  menu->UpdateCash(-50);
  EXPECT_EQ(DataHandler::instance->GetData("cash"), cash + 200);
  EXPECT_EQ(cashText->text, std::to_string(cash + 200));
  EXPECT_TRUE(
      capture.Contains(platform::log::Level::Info, "---------totalCash" + std::to_string(cash + 200)));
}

TEST_F(MenueManagerTest, SettingsMirrorTheSaveAndEveryChangeIsSavedAtOnce) {
  Saved().soundOn = true;
  Saved().musicOn = false;
  Saved().isGyro = true;
  OpenMenu();
  EXPECT_TRUE(soundToggle->IsOn());
  EXPECT_FALSE(musicToggle->IsOn());
  EXPECT_TRUE(gyroMarker->ActiveSelf());
  EXPECT_FALSE(joystickMarker->ActiveSelf());
  Frames(1);

  soundToggle->SetIsOn(false);
  // No frame runs between the switch and this load, so the write must happen in the toggle's own
  // change handler.
  EXPECT_FALSE(SaveLoadManager::LoadData()->soundOn) << "the sound switch survives a kill right after";
  Frames(1);
  EXPECT_FALSE(listener->Enabled()) << "the listener follows on the next frame";

  musicToggle->SetIsOn(true);
  EXPECT_TRUE(SaveLoadManager::LoadData()->musicOn);

  menu->OnJoystickSelection();
  EXPECT_FALSE(SaveLoadManager::LoadData()->isGyro);
  EXPECT_TRUE(joystickMarker->ActiveSelf());
  EXPECT_FALSE(gyroMarker->ActiveSelf());
  menu->OnGyroSelection();
  EXPECT_TRUE(SaveLoadManager::LoadData()->isGyro);
  EXPECT_TRUE(gyroMarker->ActiveSelf());
}

TEST_F(MenueManagerTest, TheMusicSwitchStopsAndRestartsTheBackgroundTrack) {
  Seconds(7);  // the sound manager makes its channels one by one
  // Looks the row up anew on each call and gives null when there is none. The cast is needed
  // because both returns of a lambda must have the same type.
  auto track = [] {
    for (const Sound& row : SoundManager::instance->sounds)
      if (row.name == "MM") return row.source.Get();
    return static_cast<platform::audio::AudioSource*>(nullptr);
  };
  ASSERT_NE(track(), nullptr);
  ASSERT_TRUE(track()->IsPlaying());
  OpenMenu();
  Frames(1);
  musicToggle->SetIsOn(false);
  Frames(1);
  EXPECT_FALSE(track()->IsPlaying());
  musicToggle->SetIsOn(true);
  Frames(1);
  EXPECT_TRUE(track()->IsPlaying());

  // A menu opened with the music off keeps the track silent.
  musicToggle->SetIsOn(false);
  CloseMenu();
  // Starts the track again while no menu is open, so the silence checked below has to come from
  // the new menu reading the saved setting.
  SoundManager::instance->Play("MM");
  OpenMenu();
  Frames(1);
  EXPECT_FALSE(track()->IsPlaying());
}

TEST_F(MenueManagerTest, RateUsShowsThreeSecondsInOnOddSelectedLevelsOnly) {
  for (int level : {0, 1, 2, 3}) {
    SCOPED_TRACE(level);
    Saved().selectedLevelIndex = level;
    OpenMenu();
    // 2.9 seconds and then 3.1 in total enclose the three-second delay from both sides.
    Seconds(2.9f);
    EXPECT_FALSE(rateUs->ActiveSelf());
    Seconds(0.2f);
    // The index counts from zero, so 1 and 3 bring the panel up while 0 and 2 do not.
    EXPECT_EQ(rateUs->ActiveSelf(), level % 2 == 1);
    CloseMenu();
  }
}

TEST_F(MenueManagerTest, FirstFrameResetsTimeAndEveryThirdAdBreakIsANormalRewardedVideo) {
  // Slow motion as a level could leave it behind: the fixed step is scaled with it, 0.02 * 0.2 =
  // 0.004.
  platform::Time::SetTimeScale(0.2f);
  platform::Time::SetFixedDeltaTime(0.004f);
  OpenMenu();
  Frames(1);
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(platform::Time::FixedDeltaTime(), 0.02f);

  // Sets a reward type other than normal, so the checks below can tell whether an ad break changed
  // it.
  menu->ShowRewardCash();
  EXPECT_EQ(ads->rewardType, RewardType::freeCash);
  DataHandler::instance->interstitialCount = 1;  // the level's exit already showed one
  menu->ShowInterstitial();
  EXPECT_EQ(DataHandler::instance->interstitialCount, 2);
  EXPECT_EQ(ads->rewardType, RewardType::freeCash) << "an interstitial leaves the reward alone";
  // With the count at 2 this is the third break: it plays the rewarded video and sets the count
  // back to 0.
  menu->ShowInterstitial();
  EXPECT_EQ(DataHandler::instance->interstitialCount, 0);
  EXPECT_EQ(ads->rewardType, RewardType::normal);
}

}  // namespace
