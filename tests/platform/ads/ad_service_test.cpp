/*
 * Runs the simulated ad service inside a test world and checks what loads, full-screen ads and
 * banners report. A request such as Load or Show returns at once and its outcome arrives through a
 * callback or event on a later frame, so the tests make a request, step frames by hand and then
 * look at what was recorded. A service has to be installed in the world before an ad is requested.
 * Network state, time scale and screen size are process-wide, so a test that changes one of the
 * first two puts it back.
 */
#include "platform/ads/ad_service.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/app/app_services.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"

namespace ads = platform::ads;
using platform::app::Reachability;

namespace {

// The fixed step lets times be counted in frames: half a second is 30 frames, fifteen seconds are
// 900.
constexpr float kDt = 1.0f / 60.0f;

// What one load reported.
struct LoadResult {
  int calls = 0;
  std::shared_ptr<ads::InterstitialAd> ad;
  std::optional<ads::AdError> error;
};

// The members are declared in dependency order: ui holds on to world, and the service is installed
// into it. TearDown drops the service first, while both are still alive.
class AdServiceTest : public ::testing::Test {
 protected:
  platform::World world;
  platform::ui::UiSystem ui{world};
  std::unique_ptr<ads::AdService> service;

  void SetUp() override {
    platform::app::SetInternetReachability(Reachability::ViaLocalAreaNetwork);
    // The raycast points and the expected strip insets in the tests below are worked out for this
    // size.
    platform::ui::SetScreenSize({1280, 720});
    service = ads::AdService::Install(world);
  }
  void TearDown() override {
    service.reset();
    platform::app::SetInternetReachability(Reachability::ViaLocalAreaNetwork);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.RunFrame(kDt);
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a float quotient just under a whole
  // number does not lose one: 0.3 s gives 18 frames, 14.8 s gives 888.
  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

  // Returns before the load has finished. The callback shares ownership of the result, so it may
  // run after this function has returned; the caller steps frames and then reads calls, ad and
  // error.
  std::shared_ptr<LoadResult> LoadInterstitial(const std::string& unit) {
    auto r = std::make_shared<LoadResult>();
    ads::InterstitialAd::Load(unit, {},
                              [r](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> e) {
                                ++r->calls;
                                r->ad = std::move(ad);
                                r->error = std::move(e);
                              });
    return r;
  }
  // Unlike LoadInterstitial, this waits for the load itself. The callback writes to a local by
  // reference, so it must run within the second stepped here; a failed load gives null.
  std::shared_ptr<ads::RewardedAd> LoadedRewarded() {
    std::shared_ptr<ads::RewardedAd> out;
    ads::RewardedAd::Load(
        "skylark-test/rewarded", {},
        [&out](std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::AdError>) { out = ad; });
    Seconds(1);
    return out;
  }
};

// Each row sets up one outcome, and together the rows fix which rule wins. Ads off, an empty unit
// and no network each beat a forced fill; a forced result beats both the test unit and the fill
// rate; a test unit beats the fill rate.
TEST(AdServiceLoad, OutcomesByUnitFillAndNetwork) {
  struct Case {
    const char* name;
    bool enabled;
    // No value leaves the outcome to the unit and the fill rate; true or false overrides them.
    std::optional<bool> forced;
    float fillRate;
    std::string unit;
    Reachability reach;
    int expectCode;  // -1: filled
  };
  const Case cases[] = {
      {"live unit at fill rate 1", true, std::nullopt, 1.0f, "skylark-live/x",
       Reachability::ViaLocalAreaNetwork, -1},
      {"test unit fills whatever the rate", true, std::nullopt, 0.0f, "skylark-test/x",
       Reachability::ViaCarrierDataNetwork, -1},
      {"live unit at fill rate 0", true, std::nullopt, 0.0f, "skylark-live/x",
       Reachability::ViaLocalAreaNetwork, 3},
      {"forced failure beats a test unit", true, false, 1.0f, "skylark-test/x",
       Reachability::ViaLocalAreaNetwork, 3},
      {"forced fill beats rate 0", true, true, 0.0f, "skylark-live/x", Reachability::ViaLocalAreaNetwork, -1},
      {"offline", true, true, 1.0f, "skylark-live/x", Reachability::NotReachable, 2},
      {"empty unit", true, true, 1.0f, "", Reachability::ViaLocalAreaNetwork, 1},
      {"ads off", false, true, 1.0f, "skylark-test/x", Reachability::ViaLocalAreaNetwork, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world and service for each row, so no pending load or forced result carries over to
    // the next.
    platform::World world;
    ads::SimulatorSettings settings;
    settings.enabled = c.enabled;
    settings.fillRate = c.fillRate;
    auto service = ads::AdService::Install(world, settings);
    service->ForceFill(c.forced);
    platform::app::SetInternetReachability(c.reach);
    auto r = std::make_shared<LoadResult>();
    ads::InterstitialAd::Load(c.unit, {},
                              [r](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> e) {
                                ++r->calls;
                                r->ad = std::move(ad);
                                r->error = std::move(e);
                              });
    EXPECT_EQ(r->calls, 0) << "never inside the request";
    // 28 frames are about 0.47 s and the 4 below bring it to about 0.53 s, so the half-second
    // delay must end between the two checks. The margin on both sides absorbs float rounding.
    for (int i = 0; i < 28; ++i)
      world.RunFrame(kDt);
    EXPECT_EQ(r->calls, c.enabled ? 0 : 1) << "off fails at once, the rest wait for the load delay";
    for (int i = 0; i < 4; ++i)
      world.RunFrame(kDt);
    // Exactly one report, for failures too; the disabled case had its call earlier and must not
    // get a second one.
    ASSERT_EQ(r->calls, 1);
    if (c.expectCode < 0) {
      ASSERT_TRUE(r->ad);
      EXPECT_FALSE(r->error);
      EXPECT_TRUE(r->ad->CanShowAd());
      EXPECT_EQ(r->ad->GetResponseInfo().unitId, c.unit);
    } else {
      EXPECT_FALSE(r->ad);
      ASSERT_TRUE(r->error);
      EXPECT_EQ(r->error->code, c.expectCode);
      EXPECT_FALSE(r->error->message.empty());
    }
    if (!c.enabled) {
      EXPECT_NE(r->error->ToString().find("--ads off"), std::string::npos);
    }
    platform::app::SetInternetReachability(Reachability::ViaLocalAreaNetwork);
  }
}

TEST_F(AdServiceTest, LoadDelayRunsOnUnscaledTimeSoAPausedGameStillLoads) {
  // With scale 0 the scaled clock stands still, so only a delay measured on unscaled time can end.
  // It is due around frame 30: nothing at 29, done by 31.
  platform::Time::SetTimeScale(0);
  auto r = LoadInterstitial("skylark-live/x");
  Frames(29);
  EXPECT_EQ(r->calls, 0);
  Frames(2);
  EXPECT_EQ(r->calls, 1);
  EXPECT_TRUE(r->ad);
  // The scale is global and would otherwise freeze the tests that run after this one.
  platform::Time::SetTimeScale(1);
}

TEST_F(AdServiceTest, ACallbackPostedFromAWorkerRunsOnTheMainThreadAtTheNextFrame) {
  int runs = 0;
  std::thread::id ranOn;
  std::thread worker([&] {
    service->Post([&] {
      ++runs;
      ranOn = std::this_thread::get_id();
    });
  });
  // Joining first means the post is complete before the check below, so a count of 0 shows that
  // the callback was queued and not merely late.
  worker.join();
  EXPECT_EQ(runs, 0) << "nothing runs on the posting thread";
  Frames(1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  // A second frame shows that the queue was emptied: a posted callback runs once, not every frame.
  Frames(1);
  EXPECT_EQ(runs, 1);
}

TEST(AdServiceFill, DrawsFollowTheSeed) {
  auto draw = [](std::uint64_t seed) {
    // Declared before the world and the service, so it outlives both, as the load callbacks write
    // to it by reference.
    std::vector<bool> filled;
    platform::World w;
    ads::SimulatorSettings s;
    s.fillRate = 0.5f;
    s.seed = seed;
    auto svc = ads::AdService::Install(w, s);
    for (int i = 0; i < 40; ++i)
      ads::InterstitialAd::Load("skylark-live/x", {},
                                [&filled](std::shared_ptr<ads::InterstitialAd> ad,
                                          std::optional<ads::AdError>) { filled.push_back(ad != nullptr); });
    // 40 frames are about 0.67 s, past the load delay, so all 40 loads have reported by the time
    // the list is returned.
    for (int i = 0; i < 40; ++i)
      w.RunFrame(kDt);
    return filled;
  };
  const auto a = draw(7), b = draw(7), c = draw(8);
  ASSERT_EQ(a.size(), 40u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // At rate 0.5 about 20 of 40 should fill. The bounds accept 9 to 31, wide enough for an uneven
  // draw but not for a rate that is ignored. The seed is fixed, so the count does not change from
  // run to run.
  const auto fills = std::count(a.begin(), a.end(), true);
  EXPECT_GT(fills, 8);
  EXPECT_LT(fills, 32);
}

// Records what a full-screen ad reported, in order.
struct Recorder {
  std::vector<std::string> events;
  // Attach does not touch this; the reward callback a test passes to Show counts it up.
  int rewards = 0;
  // The handlers keep a plain pointer to this recorder, so it must stay alive and in place for as
  // long as the ad can raise events.
  void Attach(ads::FullScreenAd& ad) {
    ad.onAdFullScreenContentOpened.Subscribe([this] { events.push_back("opened"); });
    ad.onAdImpressionRecorded.Subscribe([this] { events.push_back("impression"); });
    // Only a positive value is recorded as "paid", so comparing the event list also checks the
    // amount's sign.
    ad.onAdPaid.Subscribe(
        [this](ads::AdValue v) { events.push_back(v.value > 0 ? "paid" : "paid nothing"); });
    ad.onAdClicked.Subscribe([this] { events.push_back("clicked"); });
    ad.onAdFullScreenContentClosed.Subscribe([this] { events.push_back("closed"); });
    ad.onAdFullScreenContentFailed.Subscribe(
        [this](ads::AdError e) { events.push_back("failed " + std::to_string(e.code)); });
  }
};

TEST_F(AdServiceTest, ARewardedVideoWatchedToTheEndPaysOnceAndTheOverlayTakesTheTaps) {
  auto ad = LoadedRewarded();
  ASSERT_TRUE(ad);
  Recorder rec;
  rec.Attach(*ad);
  ad->Show([&](const ads::Reward& r) {
    ++rec.rewards;
    EXPECT_GT(r.amount, 0);
  });
  Frames(1);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"opened", "impression", "paid"}));
  ASSERT_NE(world.FindObject("AdOverlay"), nullptr);
  const auto hit = ui.Raycast({640, 360});
  ASSERT_NE(hit.object, nullptr);
  // rfind with start 0 can match only at the beginning, so this is a prefix test: the object hit
  // lies under AdOverlay.
  EXPECT_EQ(hit.object->Path().rfind("AdOverlay/", 0), 0u) << "the game behind gets no taps";

  // With the frame above this makes 889 frames, about 14.82 s, just short of the 15 s countdown.
  // The next 18 frames reach 907, about 15.12 s, and cross it.
  Seconds(14.8f);
  EXPECT_EQ(rec.rewards, 0);
  Seconds(0.3f);
  EXPECT_EQ(rec.rewards, 1) << "the countdown ran out";
  EXPECT_EQ(service->Showing(), ad.get()) << "the video stays until it is closed";
  EXPECT_TRUE(service->CloseShowing());
  Seconds(1);
  EXPECT_EQ(rec.rewards, 1);
  EXPECT_EQ(rec.events.back(), "closed");
  EXPECT_EQ(world.FindObject("AdOverlay"), nullptr);

  auto second = LoadedRewarded();
  int secondRewards = 0;
  second->Show([&](const ads::Reward&) { ++secondRewards; });
  Frames(1);
  // Ends the countdown after a single frame. The 20 s that follow are longer than the whole video,
  // so a countdown still running would pay a second time and show up in the count.
  EXPECT_TRUE(service->FinishShowing());
  Seconds(20);
  EXPECT_EQ(secondRewards, 1) << "finishing pays once, however long it runs after";
}

TEST_F(AdServiceTest, ARewardedVideoClosedEarlyByItsCloseControlPaysNothing) {
  auto ad = LoadedRewarded();
  Recorder rec;
  rec.Attach(*ad);
  ad->Show([&](const ads::Reward&) { ++rec.rewards; });
  // 10 s is short of the 15 s needed for the reward. After the press another 20 s pass, so a
  // countdown that outlived the close would be caught paying.
  Seconds(10);
  auto* close = world.FindObject("AdOverlay/Backdrop/Close")->GetComponent<platform::ui::Button>();
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->Press());
  Seconds(20);
  EXPECT_EQ(rec.rewards, 0);
  EXPECT_EQ(rec.events.back(), "closed");
  EXPECT_EQ(service->Showing(), nullptr);
}

TEST_F(AdServiceTest, AnAdShowsOnceAndNeverOverAnother) {
  auto a = LoadInterstitial("skylark-live/a");
  auto b = LoadInterstitial("skylark-live/b");
  Seconds(1);
  Recorder ra, rb;
  ra.Attach(*a->ad);
  rb.Attach(*b->ad);
  // The order matters: a takes the screen first, so it is b that gets refused.
  a->ad->Show();
  b->ad->Show();
  Frames(1);
  EXPECT_EQ(rb.events, std::vector<std::string>{"failed 6"}) << "another ad is on screen";
  EXPECT_TRUE(b->ad->CanShowAd()) << "a refused show leaves the ad ready";
  EXPECT_TRUE(service->Click());
  EXPECT_TRUE(service->CloseShowing());
  Frames(1);
  EXPECT_EQ(ra.events, (std::vector<std::string>{"opened", "impression", "paid", "clicked", "closed"}));
  // The screen is free again, so these two refusals come from the ads' own state and not from code
  // 6: a has been shown already (4) and b is destroyed before its show (5).
  a->ad->Show();
  b->ad->Destroy();
  b->ad->Show();
  Frames(1);
  EXPECT_EQ(ra.events.back(), "failed 4");
  EXPECT_EQ(rb.events.back(), "failed 5");
  EXPECT_EQ(service->Showing(), nullptr);
}

TEST_F(AdServiceTest, ABannerStripShowsWhereItWasPlacedOnceLoadedAndFollowsHideShowDestroy) {
  auto view = ads::BannerView::Create("skylark-test/banner", ads::kBannerSize, ads::AdPosition::TopRight);
  std::vector<std::string> events;
  view->onBannerAdLoaded.Subscribe([&] { events.push_back("loaded"); });
  view->onAdImpressionRecorded.Subscribe([&] { events.push_back("impression"); });
  view->onAdClicked.Subscribe([&] { events.push_back("clicked"); });
  view->LoadAd({});
  EXPECT_EQ(view->Strip(), nullptr);
  Seconds(1);
  ASSERT_TRUE(view->OnScreen());
  ASSERT_NE(view->Strip(), nullptr);
  // Screen points count from the top-left corner with y going down, so this is 5 pixels in from
  // the top-right corner and {5, 715} is near the bottom-left.
  const auto hit = ui.Raycast({1275, 5});
  ASSERT_NE(hit.object, nullptr);
  EXPECT_EQ(hit.object->Path().rfind("AdStrip/", 0), 0u) << "the top-right corner is the banner's";
  EXPECT_EQ(ui.Raycast({5, 715}).object, nullptr) << "the rest of the screen is not";
  view->Hide();
  EXPECT_FALSE(view->Strip()->ActiveSelf());
  EXPECT_FALSE(service->Click()) << "a hidden banner takes no clicks";
  view->Show();
  EXPECT_TRUE(view->Strip()->ActiveSelf());
  EXPECT_TRUE(service->Click());
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "clicked"})) << "one impression only";
  // A Ref turns false once its object is destroyed. A raw pointer could not be tested after
  // Destroy, so the reference is taken while the strip still exists.
  platform::Ref<platform::SceneObject> strip = view->Strip();
  view->Destroy();
  // Show after Destroy must not bring the strip back; the frame that follows gives it the chance
  // to.
  view->Show();
  Frames(1);
  EXPECT_FALSE(strip);
  EXPECT_FALSE(view->OnScreen());
}

// A strip on screen keeps its edge of the screen: a banner the top or bottom band, a tall rectangle
// in a corner of a wide screen its side; the game's panels that fit the safe area move clear of it,
// and come back once it hides.
TEST_F(AdServiceTest, AShowingStripReservesItsEdgeAndSafeAreaPanelsStayClearOfIt) {
  platform::SceneObject& root = world.CreateScene("Game").CreateObject("Canvas");
  auto* canvas = root.AddComponent<platform::ui::Canvas>();
  // Equal to the screen size, so the expected panel rectangles below can be written in screen
  // pixels.
  canvas->referenceResolution = {1280, 720};
  auto* panel = root.CreateChild("Panel").AddComponent<platform::ui::RectLayout>();
  // Anchors at opposite corners with no extra size stretch the panel over the whole canvas, so any
  // gap at its edges comes from the safe area.
  panel->anchorMin = {0, 0};
  panel->anchorMax = {1, 1};
  panel->sizeDelta = {0, 0};
  panel->fitsSafeArea = true;
  // s is 1.333, so a banner's 50 units reserve 66.67 pixels and a rectangle's 300 reserve 400.
  const float s = 1280.0f / 960.0f;  // the strips' scale on a 1280x720 screen
  struct Case {
    const char* name;
    ads::AdSize size;
    ads::AdPosition position;
    // Insets in the order the name gives, read by index below. A banner in the top-right corner
    // reserves the top edge only, not the right.
    glm::vec4 topBottomLeftRight;
  } cases[] = {
      {"banner top right", ads::kBannerSize, ads::AdPosition::TopRight, {50 * s, 0, 0, 0}},
      {"banner at the bottom", ads::kBannerSize, ads::AdPosition::Bottom, {0, 50 * s, 0, 0}},
      {"rectangle top left", ads::kMediumRectangleSize, ads::AdPosition::TopLeft, {0, 0, 300 * s, 0}},
      {"rectangle in the middle", ads::kMediumRectangleSize, ads::AdPosition::Center, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = ads::BannerView::Create("skylark-test/banner", c.size, c.position);
    view->LoadAd({});
    Seconds(1);
    ASSERT_TRUE(view->OnScreen());
    const platform::ui::ScreenInsets in = platform::ui::SafeAreaInsets();
    EXPECT_NEAR(in.top, c.topBottomLeftRight[0], 0.01f);
    EXPECT_NEAR(in.bottom, c.topBottomLeftRight[1], 0.01f);
    EXPECT_NEAR(in.left, c.topBottomLeftRight[2], 0.01f);
    EXPECT_NEAR(in.right, c.topBottomLeftRight[3], 0.01f);
    // Lays out first, so the rectangle read reflects the current insets without stepping a frame.
    auto expectPanel = [&](glm::vec4 want) {
      ui.Layout();
      const glm::vec4 got = panel->ScreenRect();
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 0.01f) << "x, y, width, height [" << i << "]";
    };
    // For the top banner this is {0, 66.67, 1280, 653.33}; for the rectangle at the left, {400, 0,
    // 880, 720}.
    expectPanel({in.left, in.top, 1280 - in.left - in.right, 720 - in.top - in.bottom});
    view->Hide();
    SCOPED_TRACE("a hidden strip keeps nothing");
    expectPanel({0, 0, 1280, 720});
    // The strip has to be gone before the next case, or its insets would add to that case's.
    view->Destroy();
    Frames(1);
  }
}

}  // namespace
