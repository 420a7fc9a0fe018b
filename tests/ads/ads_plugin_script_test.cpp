/*
 * Drives the ad manager through loading, showing, closing and failing ads, with the simulator
 * deciding what fills and when an ad closes. Loads finish only as simulated time passes, so a test
 * makes a request, advances the clock, and then looks at the manager's public fields, the
 * simulator's pending count and the captured log. ForceFill(false) makes loads fail and
 * ForceFill(std::nullopt) lifts that again.
 */
#include "ads/ads_plugin_script.h"

#include <gtest/gtest.h>

#include "ads/native_ad_controller.h"
#include "ads_fixture.h"

using namespace game;
using platform::log::Level;
namespace sdk = platform::ads;

namespace {

// Compares only the start of a line, because response ids, error details and paid values follow
// the fixed wording. rfind with position 0 can match nowhere but at the beginning.
bool HasLineStarting(const platform::log::Capture& c, Level level, const std::string& start) {
  for (const auto& l : c.Lines())
    if (l.level == level && l.text.rfind(start, 0) == 0) return true;
  return false;
}

using AdManagerTest = AdsFixture;

TEST_F(AdManagerTest, LoadAdLoadsTheThreeFullScreenFormatsAndLogsEachResponse) {
  platform::log::Capture capture;
  manager->LoadAd();
  Seconds(1);
  ASSERT_TRUE(manager->rewardedAd && manager->interstitial && manager->appOpenAdView);
  EXPECT_TRUE(manager->rewardedAd->CanShowAd());
  EXPECT_TRUE(manager->isinterstitailaAvailable());
  EXPECT_TRUE(manager->IsAppOpenAvailable());
  EXPECT_TRUE(HasLineStarting(capture, Level::Info, "Rewarded ad loaded with response : Response id: sim-"));
  EXPECT_TRUE(HasLineStarting(capture, Level::Info, "Interstitial ad loaded with response : "));
  EXPECT_TRUE(HasLineStarting(capture, Level::Info, "App open ad loaded with response : "));
  // Catches a format that loaded but also logged a failure on the way.
  EXPECT_EQ(capture.Count(Level::Error), 0);
}

// Separates two things a failed load leaves behind: the field still points at the old
// interstitial, yet that ad can no longer be shown because the request destroyed it first. The
// rewarded field stays null, since no rewarded ad had loaded before.
TEST_F(AdManagerTest, AFailedLoadLogsItsErrorKeepsTheFieldAndTheNextRequestFills) {
  manager->RequestInterstitial();
  Seconds(1);
  // A copy of the handle, so the field can be compared with it after the failed request.
  const auto first = manager->interstitial;
  ASSERT_TRUE(first);
  ads->ForceFill(false);
  platform::log::Capture capture;
  manager->LoadAd();
  Seconds(1);
  EXPECT_TRUE(
      HasLineStarting(capture, Level::Error, "Rewarded ad failed to load an ad with error : Code: 3"));
  EXPECT_TRUE(
      HasLineStarting(capture, Level::Error, "interstitial ad failed to load an ad with error : Code: 3"));
  EXPECT_TRUE(
      HasLineStarting(capture, Level::Error, "app open ad failed to load an ad with error : Code: 3"));
  EXPECT_EQ(manager->interstitial, first) << "a failed load leaves the field as it was";
  EXPECT_FALSE(manager->isinterstitailaAvailable()) << "the request destroyed the old one";
  EXPECT_FALSE(manager->rewardedAd);
  EXPECT_EQ(ads->PendingLoads(), 0u) << "nothing retries by itself";

  // Lets loads fill again; only the explicit CheckForAds call below then starts new ones.
  ads->ForceFill(std::nullopt);
  manager->CheckForAds();
  Seconds(1);
  EXPECT_TRUE(manager->rewardedAd && manager->rewardedAd->CanShowAd());
  EXPECT_TRUE(manager->isinterstitailaAvailable());
  EXPECT_FALSE(manager->appOpenAdView) << "CheckForAds asks for rewarded and interstitial only";
}

// Follows one interstitial from an empty start to its close. The first call finds nothing to show
// and only starts a load; the second shows the ad that load delivered.
TEST_F(AdManagerTest, ShowInterstitialWithNothingReadyShowsNothingAndRequestsOne) {
  manager->ShowInterstitial();
  EXPECT_EQ(ads->Showing(), nullptr);
  EXPECT_EQ(ads->PendingLoads(), 1u);
  Seconds(1);
  ASSERT_TRUE(manager->isinterstitailaAvailable());

  platform::log::Capture capture;
  manager->ShowInterstitial();
  Frames(1);
  EXPECT_NE(ads->Showing(), nullptr);
  EXPECT_TRUE(capture.Contains(Level::Info, "Interstitial ad full screen content opened."));
  EXPECT_TRUE(capture.Contains(Level::Info, "Interstitial ad recorded an impression."));
  EXPECT_TRUE(HasLineStarting(capture, Level::Info, "Interstitial ad paid "));
  EXPECT_TRUE(manager->isWatchingAd);
  EXPECT_EQ(manager->openAd, 2);

  ads->CloseShowing();
  Frames(1);
  EXPECT_TRUE(capture.Contains(Level::Info, "Interstitial ad full screen content closed."));
  EXPECT_EQ(ads->PendingLoads(), 1u) << "closing asks for the next one";
  // The watching state ends two seconds after the close: it still holds after 1.9 s and is gone
  // after 2.1 s.
  Seconds(1.9f);
  EXPECT_TRUE(manager->isWatchingAd);
  Seconds(0.2f);
  EXPECT_FALSE(manager->isWatchingAd);
  EXPECT_EQ(manager->openAd, 0);
}

// Runs the same table twice, with live units and then with test units. The static interstitial
// shares the test unit of the normal one, as the app-open start ad does with the app-open ad, so
// two rows may expect the same test id.
TEST_F(AdManagerTest, EachRequestLoadsFromItsUnitAndTestModeFromTheTestSet) {
  const MedaitionSetting& u = MedaitionSetting::Get();
  struct Case {
    const char* request;
    std::function<void()> call;
    std::string live, test;
  };
  const Case cases[] = {
      {"RequestInterstitial", [this] { manager->RequestInterstitial(); }, u.interstitialAdId,
       u.interstitialTestId},
      {"RequestStaticInterstitial", [this] { manager->RequestStaticInterstitial(); },
       u.staticInterstitialAdId, u.interstitialTestId},
      {"CreateAndLoadRewardedAd", [this] { manager->CreateAndLoadRewardedAd(); }, u.rewardedAdId,
       u.rewardedTestId},
      {"RequestAppOpen", [this] { manager->RequestAppOpen(); }, u.appOpenAdId, u.appOpenTestId},
      {"RequestAppOpenStart", [this] { manager->RequestAppOpenStart(); }, u.appOpenStartAdId,
       u.appOpenTestId},
      {"RequestBanner", [this] { manager->RequestBanner(); }, u.bannerAdId, u.bannerTestId},
  };
  // With empty ids on both sides the comparisons below would pass without proving anything.
  ASSERT_FALSE(u.interstitialAdId.empty()) << "the content names every unit";
  for (bool testMode : {false, true}) {
    manager->isTestMode = testMode;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.request) + (testMode ? " in test mode" : ""));
      c.call();
      // Full-screen fields are filled when the load completes, so the unit can be read only after
      // a wait.
      Seconds(1);
      std::string unit;
      const std::string r(c.request);
      // The request name selects the field to read. Both interstitial requests fill `interstitial`
      // and both app-open requests fill `appOpenAdView`, so each row is checked before the next
      // one replaces the ad.
      if (r.find("Interstitial") != std::string::npos) unit = manager->interstitial->UnitId();
      if (r.find("Rewarded") != std::string::npos) unit = manager->rewardedAd->UnitId();
      if (r.find("AppOpen") != std::string::npos) unit = manager->appOpenAdView->UnitId();
      if (r == "RequestBanner") unit = manager->bannerView->UnitId();
      EXPECT_EQ(unit, testMode ? c.test : c.live);
    }
    // The rectangle's view exists as soon as it is requested, so its unit and size are read
    // without waiting. It uses the banner's units.
    manager->RequestRectangle(sdk::AdPosition::TopRight);
    EXPECT_EQ(manager->rectangleAdBannerView->UnitId(), testMode ? u.bannerTestId : u.bannerAdId);
    EXPECT_EQ(manager->rectangleAdBannerView->Size(), sdk::kMediumRectangleSize);
  }
}

TEST_F(AdManagerTest, ARewardedRequestWhileOfflineChangesNothingAndLogsNothing) {
  manager->CreateAndLoadRewardedAd();
  Seconds(1);
  // An ad is loaded first, so the test can tell that the offline request leaves it in place and
  // does not destroy or replace it.
  const auto before = manager->rewardedAd;
  platform::app::SetInternetReachability(platform::app::Reachability::NotReachable);
  platform::log::Capture capture;
  manager->CreateAndLoadRewardedAd();
  Seconds(1);
  EXPECT_EQ(manager->rewardedAd, before);
  EXPECT_TRUE(capture.Lines().empty());
}

// Pausing and resuming is what triggers the app-open ad here: the resume shows an ad if one is
// ready, and otherwise neither shows nor requests one.
TEST_F(AdManagerTest, ResumingShowsAReadyAppOpenAdAndOneThatFailsToShowIsNotRequestedAgain) {
  world.BroadcastAppPause(true);
  world.BroadcastAppPause(false);
  EXPECT_EQ(ads->Showing(), nullptr) << "nothing loaded: nothing shown";
  EXPECT_EQ(ads->PendingLoads(), 0u) << "... and nothing requested";

  manager->RequestAppOpen();
  Seconds(1);
  world.BroadcastAppPause(true);
  EXPECT_EQ(ads->Showing(), nullptr) << "going to the background shows nothing";
  world.BroadcastAppPause(false);
  ASSERT_NE(ads->Showing(), nullptr);
  EXPECT_EQ(ads->Showing()->Format(), sdk::AdFormat::AppOpen);
  platform::log::Capture capture;
  ads->CloseShowing();
  Frames(1);
  EXPECT_TRUE(capture.Contains(Level::Info, "App open ad full screen content closed."));
  // The close handler requests the next ad, which the following second loads for the second
  // showing.
  EXPECT_EQ(ads->PendingLoads(), 1u);
  Seconds(1);

  manager->ShowAppOpen();
  Frames(1);
  // Must come before CloseShowing(), because the close itself starts the request that has to fail.
  ads->ForceFill(false);  // the closed handler's new request fails, so the shown ad stays in the field
  ads->CloseShowing();
  Seconds(1);
  ads->ForceFill(std::nullopt);
  // Drops the lines of the failed load, so the error found below belongs to the show attempt.
  capture.Clear();
  manager->ShowAppOpenStart();  // without asking whether it is ready
  Frames(1);
  EXPECT_TRUE(
      HasLineStarting(capture, Level::Error, "App open ad failed to open full screen content with error : "));
  // A failed show starts no new request, unlike a close.
  EXPECT_EQ(ads->PendingLoads(), 0u);
}

// Walks one panel through opening before and after `gameInit` is set. Before it, activating the
// panel leaves the banner up; afterwards, opening swaps in the rectangle and closing brings the
// banner back.
TEST_F(AdManagerTest, PanelsSwapTheBannerForTheRectangleOnlyOnceTheMenuSetThemUp) {
  platform::log::Capture capture;
  // The main menu's first creation in a run.
  manager->RequestBanner();
  manager->RequestRectangle(sdk::AdPosition::TopRight);
  // Hidden before its load completes, and the load must not bring it back on screen.
  manager->HideRectangleAd();
  Seconds(1);
  EXPECT_TRUE(HasLineStarting(capture, Level::Info, "Banner view loaded an ad with response : "));
  EXPECT_TRUE(capture.Contains(Level::Info, "Loading banner ad."));
  EXPECT_TRUE(capture.Contains(Level::Info, "Banner view recorded an impression."));
  EXPECT_TRUE(manager->bannerView->OnScreen());
  EXPECT_FALSE(manager->rectangleAdBannerView->OnScreen());

  platform::SceneObject& panel = scene->CreateObject("Panel");
  // Inactive before the controller is added, so the controller's first activation happens at the
  // SetActive(true) below.
  panel.SetActive(false);
  panel.AddComponent<NativeAdController>();
  panel.SetActive(true);
  EXPECT_TRUE(manager->bannerView->OnScreen()) << "gameInit is not set yet";
  EXPECT_FALSE(manager->rectangleAdBannerView->OnScreen());
  panel.SetActive(false);

  DataHandler::instance->gameInit = true;
  panel.SetActive(true);
  EXPECT_FALSE(manager->bannerView->OnScreen());
  EXPECT_TRUE(manager->rectangleAdBannerView->OnScreen());
  panel.SetActive(false);
  EXPECT_TRUE(manager->bannerView->OnScreen());
  EXPECT_FALSE(manager->rectangleAdBannerView->OnScreen());

  // Holds the old view, since the field will point at the new one after the request.
  const auto old = manager->bannerView;
  manager->RequestBanner();
  EXPECT_TRUE(old->Destroyed()) << "a new request replaces the banner";
}

}  // namespace
