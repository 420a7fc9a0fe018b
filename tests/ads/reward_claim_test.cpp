/*
 * Plays rewarded videos through the ads manager and checks what each claim pays, counts and
 * announces. A claim runs in steps: the video is watched, the reward is earned, the grant follows
 * two seconds later, and OnRewardEarned one second after that. The tests steer it through the
 * manager's `rewardType` and `currentRewarded`, then advance time in frames and seconds. Results
 * are read from the wallet, the stored preferences, the panels shown and the `earned` list, so the
 * order of setting, showing and waiting matters throughout.
 */
#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"
#include "platform/regen/regen.h"
#include "platform/ui/text.h"

#include "ads/rewarded_counter.h"
#include "ads_fixture.h"
#include "hud/ui_manager.h"
#include "missions/game_manager.h"
#include "state/save/game_data.h"

using namespace game;
using platform::log::Level;

namespace {

// A reward button as the claim sees it.
class FakeRewardedButton : public platform::Component, public RewardedCounter {
 public:
  // Plain public fields let a test change the reward, key or target in the middle of a claim, as a
  // real screen might when another jet is shown.
  RewardType counts = RewardType::jet;
  std::string key = "jet_Kestrel";
  int target = 3;
  // Holds only what SetCurrentAds() was told. The stored count lives in the preferences under
  // `key`, so tests can check the two separately.
  int current = 0;
  int claims = 0;
  RewardType CountedReward() const override { return counts; }
  std::string RewardString() const override { return key; }
  int AdsToReward() const override { return target; }
  int CurrentAds() const override { return current; }
  void SetCurrentAds(int count) override { current = count; }
  void ClaimReward() override { ++claims; }
};

// Adds to the ads fixture a video that is ready to show and a record of the announced rewards. A
// test therefore starts at the point where the player may tap a reward button.
class RewardClaimTest : public AdsFixture {
 protected:
  std::vector<std::string> earned;
  platform::Event<std::string>::Token earnedToken = 0;

  void SetUp() override {
    // The base goes first because the `manager` used below belongs to it.
    AdsFixture::SetUp();
    earnedToken =
        AdsPluginScript::OnRewardEarned.Subscribe([this](std::string name) { earned.push_back(name); });
    manager->CreateAndLoadRewardedAd();
    Seconds(1);
    // A fatal failure here makes the test framework skip the test body, so no test runs without a
    // loaded video.
    ASSERT_TRUE(manager->rewardedAd && manager->rewardedAd->CanShowAd());
  }
  void TearDown() override {
    // The event is static and outlives the fixture, while the subscribed lambda captures `this`.
    // Left subscribed, it would write into a destroyed `earned` when a later test raises the
    // event.
    AdsPluginScript::OnRewardEarned.Unsubscribe(earnedToken);
    AdsFixture::TearDown();
  }
  // Shows the loaded video and watches it to the end; the reward callback runs in the next frame.
  void WatchToTheEnd() {
    manager->ShowRewardedAd();
    Frames(1);
    // In a helper this assertion returns from the helper only; the calling test is marked failed
    // but carries on.
    ASSERT_TRUE(ads->FinishShowing());
    Frames(1);
  }
  // A whole claim: watch, wait for the grant and the announcement, and for the next video.
  void WatchAndClaim(RewardType type) {
    // Must be set before the video is shown, because a claim pays the type that was asked for at
    // that moment.
    manager->rewardType = type;
    WatchToTheEnd();
    // Two seconds to the grant and one more to the announcement make 3; the remaining 0.6 is for
    // the next video to load.
    Seconds(3.6f);
  }
  // An unknown jet counts as locked, and both flags have to be set, so a jet marked only unlocked
  // or only bought does not pass.
  bool Unlocked(const std::string& jet) {
    auto j = DataHandler::instance->GetJetByID(jet);
    return j && j->unlocked && j->bought;
  }
};

// Each delay is checked from both sides. Counted from the reward, nothing is paid at 1.9 s and the
// cash is there at 2.1 s; nothing is announced at 2.95 s and the name has arrived at 3.05 s.
TEST_F(RewardClaimTest, FreeCashIsGrantedTwoSecondsAfterTheRewardAndAnnouncedOneSecondLater) {
  const int cash = Cash();
  int completes = 0;
  manager->onRewardedAdComplete.AddListener([&] { ++completes; });
  manager->rewardType = RewardType::freeCash;
  platform::log::Capture capture;
  WatchToTheEnd();
  EXPECT_EQ(completes, 1) << "raised the moment the reward is earned";
  EXPECT_TRUE(capture.Contains(Level::Info, "Rewarded ad rewarded the user. Type: Reward, amount: 1."));
  Seconds(1.9f);
  EXPECT_EQ(Cash(), cash);
  EXPECT_TRUE(panels.empty());
  Seconds(0.2f);
  EXPECT_EQ(Cash(), cash + 1500);
  EXPECT_EQ(panels, std::vector<std::string>{"FreeCash"});
  EXPECT_TRUE(earned.empty());
  Seconds(0.85f);
  EXPECT_TRUE(earned.empty());
  // No load is waiting before the announcement, so the one counted below was started by it.
  EXPECT_EQ(ads->PendingLoads(), 0u);
  Seconds(0.1f);
  EXPECT_EQ(earned, std::vector<std::string>{"freeCash"});
  EXPECT_EQ(ads->PendingLoads(), 1u) << "the next video is requested";
  // Long enough for the requested video to load, and for a second payment to show up if the claim
  // ran twice.
  Seconds(5);
  EXPECT_EQ(Cash(), cash + 1500) << "paid once";
  EXPECT_TRUE(manager->rewardedAd->CanShowAd());
}

TEST_F(RewardClaimTest, AVideoClosedEarlyPaysNothingAndLeavesTheWatchingState) {
  const int cash = Cash();
  manager->rewardType = RewardType::freeCash;
  manager->ShowRewardedAd();
  EXPECT_TRUE(manager->isWatchingAd);
  Seconds(5);
  ASSERT_TRUE(ads->CloseShowing());
  // Longer than the three seconds a whole claim takes, so a payment that was merely late would be
  // caught too.
  Seconds(6);
  EXPECT_EQ(Cash(), cash);
  EXPECT_TRUE(panels.empty());
  EXPECT_TRUE(earned.empty());
  EXPECT_FALSE(manager->isWatchingAd);
  EXPECT_EQ(manager->openAd, 0);
  EXPECT_TRUE(manager->rewardedAd->CanShowAd()) << "a new video was loaded";
}

TEST_F(RewardClaimTest, EachRewardTypeGrantsItsOwnReward) {
  struct Case {
    RewardType type;
    int cash, gold, fuel, spins;
    std::vector<std::string> panels;
    const char* logLine;
  };
  // The numbers are the expected changes in cash, gold, fuel and spins. The `normal` type grants
  // nothing but is still announced and logs its line; a free spin is granted without a panel.
  const Case cases[] = {
      {RewardType::normal, 0, 0, 0, 0, {}, "=====empityRewardShown"},
      {RewardType::freeGold, 0, 20, 0, 0, {"FreeGold"}, nullptr},
      {RewardType::freeFule, 0, 0, 3, 0, {"FreeFule"}, nullptr},
      {RewardType::freeSpin, 0, 0, 0, 1, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RewardTypeName(c.type));
    // All cases share one fixture, so its records are cleared for each pass. Cash and gold carry
    // over between passes and are compared as differences instead.
    panels.clear();
    earned.clear();
    fuelAdded = spins = 0;
    const int cash = Cash(), gold = Gold();
    platform::log::Capture capture;
    WatchAndClaim(c.type);
    EXPECT_EQ(Cash() - cash, c.cash);
    EXPECT_EQ(Gold() - gold, c.gold);
    EXPECT_EQ(fuelAdded, c.fuel);
    EXPECT_EQ(spins, c.spins);
    EXPECT_EQ(panels, c.panels);
    EXPECT_EQ(earned, std::vector<std::string>{RewardTypeName(c.type)});
    if (c.logLine) {
      EXPECT_TRUE(capture.Contains(Level::Info, c.logLine));
    }
  }
}

// The real fuel value, not the override: three units up to the maximum, the panel shown either way.
TEST_F(RewardClaimTest, AFreeFuelClaimAddsThreeUnitsToTheFuelUpToItsMaximum) {
  // A clock that stands still keeps time-based refilling out of the amounts, so the changes seen
  // come from the claims alone.
  platform::regen::SetClock([] { return 1000.0; });
  platform::regen::Reload();
  claim_targets::CurrentOverrides().addFule = nullptr;
  platform::regen::Value& fuel = platform::regen::Get("fule");
  // Spending all but 4 leaves 4 whatever the starting amount was. The claims then give 4 + 3 = 7,
  // 7 + 3 = 10, and a third that stays at 10.
  ASSERT_TRUE(fuel.Use(fuel.GetAmount() - 4));
  WatchAndClaim(RewardType::freeFule);
  EXPECT_EQ(fuel.GetAmount(), 7);
  // Rereads the values, so the 7 checked next comes from storage and not from memory.
  platform::regen::Reload();
  EXPECT_EQ(fuel.GetAmount(), 7) << "and it was stored";
  WatchAndClaim(RewardType::freeFule);
  WatchAndClaim(RewardType::freeFule);
  EXPECT_EQ(fuel.GetAmount(), 10) << "capped at the maximum";
  EXPECT_EQ(panels, (std::vector<std::string>{"FreeFule", "FreeFule", "FreeFule"}));
  // The clock is shared by the whole process, so it is handed back before another test reads it.
  platform::regen::SetClock(nullptr);
  platform::regen::Reload();
}

// Once per level session: a second video (the offer tapped again before the first claim paid) pays
// nothing more, and the offer's button goes away with the first.
TEST_F(RewardClaimTest, TheLevelRewardIsDoubledOncePerSession) {
  auto* session = scene->CreateObject("Session").AddComponent<GameManager>();
  session->SetEnabled(false);  // only its fields are needed
  session->lvlRewardCash = 250;
  platform::SceneObject& hudObject = scene->CreateObject("Hud");
  auto* label = hudObject.CreateChild("CashEarned").AddComponent<platform::ui::Text>();
  platform::SceneObject& offer = hudObject.CreateChild("DoubleRewardButton");
  auto* hud = hudObject.AddComponent<UI_Manager>();
  hud->SetEnabled(false);
  hud->cashEarnedText = label;
  hud->doubleRewardButton = &offer;
  // The claim is given neither object directly, so both have to be registered as the current
  // instance even though they are disabled.
  ASSERT_EQ(GameManager::instance.Get(), session);
  ASSERT_EQ(UI_Manager::instance.Get(), hud);
  manager->rewardType = RewardType::cashX2;
  WatchToTheEnd();
  EXPECT_FALSE(offer.ActiveSelf()) << "the offer goes the moment its video pays";
  Seconds(1);
  WatchToTheEnd();  // a second video inside the first claim's wait
  Seconds(3.6f);
  EXPECT_EQ(session->lvlRewardCash, 500);
  EXPECT_EQ(label->text, "500");
  // A third video, shown after the first two claims are over, proves that the limit lasts for the
  // session and not just for the overlapping wait: 250 was doubled to 500 once and stays there.
  WatchAndClaim(RewardType::cashX2);
  EXPECT_EQ(session->lvlRewardCash, 500);
  // Every video is announced, including the two that paid nothing.
  EXPECT_EQ(earned, (std::vector<std::string>{"cashX2", "cashX2", "cashX2"}));
}

// Follows one jet from 1 stored view to its target of 3. A free-gold video leaves the count at 1,
// the first jet video makes it 2 and the second makes it 3, which unlocks the jet. The count must
// be cleared under the key the video was shown for, because reselecting the hangar jet gives the
// button a new key during the claim.
TEST_F(RewardClaimTest, TheRegisteredButtonCountsItsOwnVideosAndAJetClaimUnlocksAtItsTarget) {
  auto* button = scene->CreateObject("JetAdButton").AddComponent<FakeRewardedButton>();
  platform::prefs::SetInt(button->key, 1);
  manager->currentRewarded = button;
  int reselected = 0;
  claim_targets::CurrentOverrides().hangarJetName = [] { return std::string("Kestrel"); };
  // Showing a jet again registers the button for that jet, under its own key.
  claim_targets::CurrentOverrides().reselectHangarJet = [&] {
    ++reselected;
    button->key = "jet_Sparrow";
    platform::prefs::SetInt(button->key, 2);
  };
  ASSERT_FALSE(Unlocked("Kestrel"));

  WatchAndClaim(RewardType::freeGold);
  EXPECT_EQ(platform::prefs::GetInt(button->key), 1) << "a free-gold video is not the jet's";
  EXPECT_EQ(button->claims, 0);

  WatchAndClaim(RewardType::jet);
  EXPECT_EQ(button->current, 2);
  EXPECT_EQ(platform::prefs::GetInt(button->key), 2);
  EXPECT_EQ(button->claims, 1);
  EXPECT_FALSE(Unlocked("Kestrel"));

  platform::log::Capture capture;
  WatchAndClaim(RewardType::jet);
  EXPECT_EQ(button->current, 3);
  EXPECT_TRUE(Unlocked("Kestrel"));
  // The fallback of -1 tells a stored 0 from a key that is absent.
  EXPECT_EQ(platform::prefs::GetInt("jet_Kestrel", -1), 0) << "the unlocked jet's count starts again";
  EXPECT_EQ(platform::prefs::GetInt("jet_Sparrow"), 2) << "the next jet's count is its own";
  EXPECT_EQ(reselected, 1);
  EXPECT_TRUE(capture.Contains(Level::Info, "----------------In Here"));
  EXPECT_TRUE(capture.Contains(Level::Info, "----------------Kestrel"));
  // Loads the data again, so the check below sees what was saved and not the objects changed in
  // memory.
  DataHandler::instance->Load();
  EXPECT_TRUE(Unlocked("Kestrel")) << "and it was saved";
}

// A video pays what was asked when it was shown: another button pressed while it plays or during the
// claim's wait (registering itself and its reward type) changes neither the pay nor the count.
TEST_F(RewardClaimTest, AVideoPaysWhatItWasShownFor) {
  auto* jetButton = scene->CreateObject("JetAdButton").AddComponent<FakeRewardedButton>();
  // One view stays far below a target of 10, so this test is about counting and no unlock
  // interferes.
  jetButton->target = 10;
  auto* cashButton = scene->CreateObject("FreeCash").AddComponent<FakeRewardedButton>();
  cashButton->counts = RewardType::freeCash;
  cashButton->key = "freeCash";
  claim_targets::CurrentOverrides().hangarJetName = [] { return std::string("Kestrel"); };
  const int cash = Cash();
  manager->rewardType = RewardType::jet;
  manager->currentRewarded = jetButton;
  manager->ShowRewardedAd();
  Frames(1);
  manager->rewardType = RewardType::freeCash;  // tapped while the video plays
  manager->currentRewarded = cashButton;
  ASSERT_TRUE(ads->FinishShowing());
  Seconds(1);
  // The view must still be stored under "jet_Kestrel", the key the button had when the video was
  // shown, so the claim cannot ask the button for its key at payment time.
  jetButton->key = "jet_Sparrow";  // another jet shown during the wait
  Seconds(2.6f);
  EXPECT_EQ(Cash(), cash);
  EXPECT_EQ(platform::prefs::GetInt("jet_Kestrel"), 1);
  EXPECT_EQ(platform::prefs::GetInt("jet_Sparrow"), 0);
  EXPECT_EQ(platform::prefs::GetInt("freeCash"), 0);
  EXPECT_EQ(earned, std::vector<std::string>{"jet"});
  // A button registered for another reward counts nothing: the fuel video after FREE CASH's.
  manager->rewardType = RewardType::freeFule;
  WatchToTheEnd();
  Seconds(3.6f);
  EXPECT_EQ(platform::prefs::GetInt("freeCash"), 0);
  EXPECT_EQ(fuelAdded, 3);
}

// With a target of 1 the first view already reaches it, yet no jet can be named. The stored count
// stays 1 and is not reset, so the player keeps the view.
TEST_F(RewardClaimTest, AJetClaimThatFindsNoJetKeepsTheViewsCounted) {
  auto* button = scene->CreateObject("JetAdButton").AddComponent<FakeRewardedButton>();
  button->target = 1;
  manager->currentRewarded = button;
  WatchAndClaim(RewardType::jet);  // no hangar: no jet name
  EXPECT_EQ(platform::prefs::GetInt(button->key), 1);
  // With no button registered there is nothing to count, but the claim still runs through to its
  // announcement.
  manager->currentRewarded = nullptr;
  WatchAndClaim(RewardType::jet);  // no button at all
  EXPECT_EQ(earned, (std::vector<std::string>{"jet", "jet"}));
}

// Dropping the loaded video leaves nothing to show. The call must not enter the watching state,
// since no video would ever close to end it; it only requests a load.
TEST_F(RewardClaimTest, ShowRewardedAdWithNothingReadyShowsNothingAndStartsALoad) {
  manager->rewardedAd.reset();
  manager->ShowRewardedAd();
  EXPECT_EQ(ads->Showing(), nullptr);
  EXPECT_FALSE(manager->isWatchingAd);
  EXPECT_EQ(ads->PendingLoads(), 1u);
}

}  // namespace
