/*
 * Checks a reward's cooldown countdown and its count of watched videos against a fake clock and
 * stored preferences. The tests build a button with labels and a slider, set the clock or the
 * stored keys, and read the widgets back. The clock, now, is separate from frame time: running
 * frames lets the periodic check happen, while only an assignment to now makes the cooldown pass.
 * The count lives in one key and the claim time in another with the suffix _Time.
 */
#include "rewards/timed_reward.h"

#include <gtest/gtest.h>

#include "platform/ads/ad_service.h"
#include "platform/core/scene_object.h"
#include "platform/prefs/prefs.h"

#include "../support/game_fixture.h"
#include "ads/ads_plugin_script.h"
#include "rewards/rewarded_button.h"

using namespace game;
using platform::SceneObject;
namespace ui = platform::ui;

namespace {

constexpr std::uint64_t kSecond = TimedReward::kTicksPerSecond;
// 2026-01-01 00:00:00 UTC in ticks since year 1.
constexpr std::uint64_t kT0 = TimedReward::kUnixEpochTicks + 1767225600ull * kSecond;

class TimedRewardTest : public GameFixture {
 protected:
  // Static so that the captureless clock function can read it. It outlives each test, so SetUp
  // puts it back to kT0.
  static inline std::uint64_t now = kT0;
  platform::Scene& scene = world.CreateScene("MainMenue");

  void SetUp() override {
    GameFixture::SetUp();
    now = kT0;
    TimedReward::SetClock([] { return now; });
  }
  void TearDown() override {
    // Clears the fake clock, which is held outside the fixture and would otherwise stay in force
    // for later tests.
    TimedReward::SetClock({});
    GameFixture::TearDown();
  }

  struct Widgets {
    ui::Text* time = nullptr;
    ui::Text* count = nullptr;
    ui::Slider* slider = nullptr;
  };
  // A reward button with a countdown label, a count label and a slider, made live (first frame
  // not yet run).
  template <class T>
  T* Make(float rewardTime, Widgets& w, RewardType type = RewardType::freeCash) {
    SceneObject& o = scene.CreateObject("Reward");
    // The object stays inactive while it is wired, so the components go live only once rewardTime,
    // the labels and the type are set.
    o.SetActive(false);
    w.time = o.CreateChild("Time").AddComponent<ui::Text>();
    w.count = o.CreateChild("Count").AddComponent<ui::Text>();
    w.slider = o.CreateChild("Bar").AddComponent<ui::Slider>();
    T* r = o.AddComponent<T>();
    r->rewardTime = rewardTime;
    r->timeTexts = {w.time};
    r->progressSlider = w.slider;
    if constexpr (std::is_same_v<T, RewardedButton>) {
      r->rewardType = type;
      r->adCountTxt = w.count;
    }
    o.SetActive(true);
    return r;
  }
};

TEST_F(TimedRewardTest, CountdownTextAndSliderFollowTheClock) {
  struct Case {
    float rewardTime;
    std::int64_t secondsSinceClaim;
    const char* text;
    float slider;
    bool done;
  };
  const Case cases[] = {
      {3600, 0, "1:00:00", 0.0f, false},
      {3600, 15 * 60 + 30, "0:44:30", 930.0f / 3600, false},  // whole hours only
      {3600, 3599, "0:00:01", 3599.0f / 3600, false},
      {3600, 3600, "", 1.0f, true},
      {3600, 7200, "", 1.0f, true},         // long past: the slider stays full
      {90000, 0, "25:00:00", 0.0f, false},  // hours run past a day
      {3600, -60, "", 1.0f, true},          // stamped in the future (clock set back): nothing left
      {0, 0, "", 1.0f, true},               // no cooldown: full, not 0/0
  };
  Widgets w;
  auto* reward = Make<TimedReward>(0, w);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rewardTime << " s, " << c.secondsSinceClaim << " s after the claim");
    reward->rewardTime = c.rewardTime;
    reward->lastRewardClaim = kT0;
    // Worked in signed numbers because secondsSinceClaim can be negative; a second is 10,000,000
    // ticks. After 930 s of 3600, 2670 s are left, shown as 0:44:30, and the slider stands at 930
    // / 3600, about 0.258.
    now = static_cast<std::uint64_t>(static_cast<std::int64_t>(kT0) + c.secondsSinceClaim * 10'000'000);
    // TimeLeft returns true when nothing is left. No frame runs in this loop, so the call itself
    // has to refresh the label and the slider.
    EXPECT_EQ(reward->TimeLeft(), c.done);
    EXPECT_EQ(w.time->text, c.text);
    EXPECT_NEAR(w.slider->Value(), c.slider, 1e-4f);
  }
}

TEST_F(TimedRewardTest, PeriodicCheckCompletesWithinHalfASecondOfTheEnd) {
  Widgets w;
  auto* reward = Make<TimedReward>(3600, w);
  reward->lastRewardClaim = kT0;
  Seconds(0.6f);
  EXPECT_FALSE(reward->completed);
  EXPECT_EQ(w.time->text, "1:00:00");
  now = kT0 + 3600 * kSecond;
  Seconds(0.5f);
  EXPECT_TRUE(reward->completed);
  EXPECT_EQ(reward->timeLeft, 0.0f);
  EXPECT_EQ(w.time->text, "");
}

TEST_F(TimedRewardTest, FirstStartStoresTheCooldownAsTheClaimTimeAndShowsNothingLeft) {
  Widgets w;
  auto* button = Make<RewardedButton>(300, w);
  Frames(1);
  // The key holds the 300 s cooldown, not a moment in time. Read as ticks since year 1 it is long
  // past, so the next check completes the reward.
  EXPECT_EQ(platform::prefs::GetString("freeCash_Time"), "300");
  EXPECT_EQ(button->rewardString, "freeCash");
  EXPECT_EQ(w.count->text, "0/3");
  Seconds(0.5f);
  EXPECT_TRUE(button->completed);
  EXPECT_EQ(w.time->text, "");
  EXPECT_FLOAT_EQ(w.slider->Value(), 1.0f);
}

TEST_F(TimedRewardTest, StoredCountAndClaimTimeAreReadAndABrokenTimeCountsAsLongPast) {
  platform::prefs::SetInt("freeGold", 2);
  // 600 s of the hour are gone, so 3000 s remain, which is 0:50:00. The keys must be in place
  // before the button starts and reads them.
  platform::prefs::SetString("freeGold_Time", std::to_string(kT0 - 600 * kSecond));
  platform::prefs::SetInt("freeSpin", 1);
  platform::prefs::SetString("freeSpin_Time", "12ab");
  Widgets gold, spin;
  auto* goldButton = Make<RewardedButton>(3600, gold, RewardType::freeGold);
  auto* spinButton = Make<RewardedButton>(3600, spin, RewardType::freeSpin);
  Seconds(0.6f);
  EXPECT_EQ(gold.count->text, "2/3");
  EXPECT_EQ(gold.time->text, "0:50:00");
  EXPECT_FALSE(goldButton->completed);
  EXPECT_EQ(spinButton->lastRewardClaim, 0u);
  EXPECT_EQ(spin.count->text, "1/3");
  EXPECT_EQ(spin.time->text, "");
  EXPECT_TRUE(spinButton->completed);
  EXPECT_EQ(platform::prefs::GetString("freeSpin_Time"), "12ab") << "an existing key is never rewritten";
}

TEST_F(TimedRewardTest, ClaimedVideosCountUpAndTheCountOutlivesTheMenuWhileTheCountdownDoesNot) {
  AdsPluginScript::instance.Reset();
  auto adService = platform::ads::AdService::Install(world);
  auto* ads = scene.CreateObject("AdsManager").AddComponent<AdsPluginScript>();
  Widgets w;
  auto* button = Make<RewardedButton>(3600, w);
  Frames(1);
  button->SetupData("unused");
  ASSERT_EQ(ads->currentRewarded.Get(), button);
  ads->rewardType = RewardType::freeCash;  // what the button's own show operation sets
  // The claim of a watched video, as the ad manager runs it once the reward is earned.
  auto claim = [&] {
    ads->StartSequence(ads->ClaimReward());
    Seconds(3.1f);
  };
  for (int i = 0; i < 3; ++i)
    claim();
  EXPECT_EQ(w.count->text, "3/3");
  EXPECT_EQ(platform::prefs::GetInt("freeCash"), 3);
  claim();
  EXPECT_EQ(w.count->text, "4/3") << "the count keeps growing past the target";
  EXPECT_EQ(button->lastRewardClaim, now) << "the claim stamps the time";
  now += 60 * kSecond;
  Seconds(0.6f);
  EXPECT_EQ(w.time->text, "0:59:00") << "and starts the countdown";

  // The menu goes and comes back: the count stays, the countdown reads the time key again.
  platform::Destroy(button->Owner());
  Frames(1);
  Widgets again;
  auto* next = Make<RewardedButton>(3600, again);
  Seconds(0.5f);
  EXPECT_EQ(next->currentads, 4);
  EXPECT_EQ(again.count->text, "4/3");
  // The claim stamped the old button's own field; the key still holds the cooldown written at the
  // first start, so the new button sees a time long past.
  EXPECT_EQ(again.time->text, "");
  // The ad script is destroyed while adService, a local of this test, is still alive.
  platform::Destroy(ads->Owner());
  Frames(1);
}

TEST_F(TimedRewardTest, UpdateCountRereadsTheKeyTheHangarSetUp) {
  Widgets w;
  auto* button = Make<RewardedButton>(300, w, RewardType::jet);
  Frames(1);
  platform::prefs::SetInt("jet_Falcon", 2);
  // Set after the first frame, since start-up fills rewardString from the reward type.
  button->rewardString = "jet_Falcon";
  button->adsToReward = 5;
  button->UpdateCount();
  EXPECT_EQ(w.count->text, "2/5");
  button->UpgradeAddCount();
  EXPECT_EQ(platform::prefs::GetInt("jet_Falcon"), 3);
  // The count went from 2 to 3 under the new key; the key named by the type alone is untouched.
  EXPECT_EQ(platform::prefs::GetInt("jet"), 0);
}

}  // namespace
