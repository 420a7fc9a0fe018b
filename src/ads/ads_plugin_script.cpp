/*
 * Loads and shows banner, interstitial, app open and rewarded ads, and turns an earned rewarded
 * video into a claim. A request picks a live or test unit; for full-screen ads the load callback
 * then stores the ad in its member and subscribes handlers to that one ad object. Those handlers
 * log, keep the shared watching state (isWatchingAd and openAd) and request the next ad after a
 * close. Callbacks can outlive the component, so those that need it hold a Ref and test it first.
 */
#include "ads/ads_plugin_script.h"

#include <cstdio>

#include "platform/ads/mobile_ads.h"
#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"
#include "platform/core/world.h"

#include "ads/medaition_setting.h"

namespace game {

using namespace platform;
namespace sdk = platform::ads;

namespace {

// Prints the value exactly as the SDK delivers it, with no scaling.
std::string Paid(const char* who, const sdk::AdValue& v) {
  return std::string(who) + " paid " + std::to_string(v.value) + " " + v.currencyCode + ".";
}

// Load callbacks treat a missing ad as a failure even when no error came with it; the fixed text
// covers that case.
std::string ErrorText(const std::optional<sdk::AdError>& error) {
  return error ? error->ToString() : std::string("no ad in the response");
}

// A double as the SDK's texts print it: 1, 2.5.
std::string Amount(double amount) {
  char buf[32];
  // %g keeps six significant digits, so 1000 prints as 1000 but 1234567 as 1.23457e+06. The
  // longest result fits easily in the buffer.
  std::snprintf(buf, sizeof buf, "%g", amount);
  return buf;
}

}  // namespace

const char* RewardTypeName(RewardType type) {
  switch (type) {
    case RewardType::normal:
      return "normal";
    case RewardType::freeCash:
      return "freeCash";
    case RewardType::freeGold:
      return "freeGold";
    case RewardType::freeSpin:
      return "freeSpin";
    case RewardType::freeFule:
      return "freeFule";
    case RewardType::jet:
      return "jet";
    case RewardType::cashX2:
      return "cashX2";
  }
  // Reached only by a value outside the cases above. The switch has no default, so a compiler that
  // checks enum switches can point out a new RewardType without a name.
  return "normal";
}

void AdsPluginScript::OnCreate() {
  // Setup added below this line would run only for the component that obtained the instance.
  if (!platform::ClaimInstance(instance, this)) return;
}

void AdsPluginScript::OnStart() {
  InitializeMobileAds();
}

void AdsPluginScript::OnDestroyed() {
  platform::ReleaseInstance(instance, this);
}

// Only the return to the app tries an ad, and ShowAppOpen does nothing unless one is ready.
void AdsPluginScript::OnAppPause(bool paused) {
  if (!paused) ShowAppOpen();
}

// Returns a reference to one of its arguments, so do not pass temporaries and keep the result;
// callers pass fields of the shared settings.
const std::string& AdsPluginScript::Unit(const std::string& live, const std::string& test) const {
  return isTestMode ? test : live;
}

void AdsPluginScript::InitializeMobileAds() {
  sdk::MobileAds::SetPauseAppWhileFullScreen(true);
  // The completion callback is empty, so finishing initialization loads nothing; the first load
  // comes from a later call such as LoadAd.
  sdk::MobileAds::Initialize([] {});
}

// The three loads are independent and may finish in any order. Banners, the static interstitial
// unit and the start unit for app open ads have their own request methods.
void AdsPluginScript::LoadAd() {
  CreateAndLoadRewardedAd();
  RequestInterstitial();
  RequestAppOpen();
}

void AdsPluginScript::CreateAndLoadRewardedAd() {
  // Offline, the request is dropped and not queued; a later call has to ask again.
  if (app::InternetReachability() == app::Reachability::NotReachable) return;
  try {
    const MedaitionSetting& units = MedaitionSetting::Get();
    Ref<AdsPluginScript> self = this;
    sdk::RewardedAd::Load(
        Unit(units.rewardedAdId, units.rewardedTestId), {},
        [self](std::shared_ptr<sdk::RewardedAd> ad, std::optional<sdk::AdError> error) {
          AdsPluginScript* s = self.Get();
          if (!s) return;
          if (error || !ad) {
            log::Error("Rewarded ad failed to load an ad with error : " + ErrorText(error));
            return;
          }
          log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
          // Replaced only on success, so a failed load leaves the previous ad in place. Handlers
          // belong to the ad object, so each newly loaded ad needs its own subscriptions.
          s->rewardedAd = ad;
          s->AttachRewardedHandlers(*ad);
        });
  } catch (...) {
    // A failed request changes nothing; the next request tries again.
  }
}

void AdsPluginScript::RequestInterstitial() {
  const MedaitionSetting& units = MedaitionSetting::Get();
  LoadInterstitialFrom(Unit(units.interstitialAdId, units.interstitialTestId));
}

// Shares the interstitial member and the test unit with RequestInterstitial. With both requests in
// flight, the one that finishes last is the ad that is kept.
void AdsPluginScript::RequestStaticInterstitial() {
  const MedaitionSetting& units = MedaitionSetting::Get();
  LoadInterstitialFrom(Unit(units.staticInterstitialAdId, units.interstitialTestId));
}

void AdsPluginScript::LoadInterstitialFrom(const std::string& unit) {
  // The old ad is destroyed now, but the pointer stays until a new load succeeds. A non-null
  // interstitial is therefore no proof of readiness; isinterstitailaAvailable also asks CanShowAd.
  if (interstitial) interstitial->Destroy();
  Ref<AdsPluginScript> self = this;
  sdk::InterstitialAd::Load(
      unit, {}, [self](std::shared_ptr<sdk::InterstitialAd> ad, std::optional<sdk::AdError> error) {
        AdsPluginScript* s = self.Get();
        if (!s) return;
        if (error || !ad) {
          log::Error("interstitial ad failed to load an ad with error : " + ErrorText(error));
          return;
        }
        log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
        s->interstitial = ad;
        s->AttachInterstitialHandlers(*ad);
      });
}

void AdsPluginScript::RequestAppOpen() {
  const MedaitionSetting& units = MedaitionSetting::Get();
  LoadAppOpenFrom(Unit(units.appOpenAdId, units.appOpenTestId));
}

void AdsPluginScript::RequestAppOpenStart() {
  const MedaitionSetting& units = MedaitionSetting::Get();
  LoadAppOpenFrom(Unit(units.appOpenStartAdId, units.appOpenTestId));
}

// Unlike the interstitial loader, this leaves the current ad alone, so it stays in place while the
// replacement loads and also if that load fails.
void AdsPluginScript::LoadAppOpenFrom(const std::string& unit) {
  Ref<AdsPluginScript> self = this;
  sdk::AppOpenAd::Load(unit, {},
                       [self](std::shared_ptr<sdk::AppOpenAd> ad, std::optional<sdk::AdError> error) {
                         AdsPluginScript* s = self.Get();
                         if (!s) return;
                         if (error || !ad) {
                           log::Error("app open ad failed to load an ad with error : " + ErrorText(error));
                           return;
                         }
                         log::Info("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
                         s->appOpenAdView = ad;
                         s->AttachAppOpenHandlers(*ad);
                       });
}

// Handlers hold the manager by a weak reference and the ad not at all, so an ad never keeps
// itself alive through its own events.
void AdsPluginScript::AttachInterstitialHandlers(sdk::InterstitialAd& ad) {
  Ref<AdsPluginScript> self = this;
  ad.onAdPaid.Subscribe([](sdk::AdValue v) { log::Info(Paid("Interstitial ad", v)); });
  ad.onAdImpressionRecorded.Subscribe([] { log::Info("Interstitial ad recorded an impression."); });
  ad.onAdClicked.Subscribe([] { log::Info("Interstitial ad was clicked."); });
  ad.onAdFullScreenContentOpened.Subscribe([self] {
    log::Info("Interstitial ad full screen content opened.");
    if (AdsPluginScript* s = self.Get()) s->StartWatching();
  });
  ad.onAdFullScreenContentClosed.Subscribe([self] {
    log::Info("Interstitial ad full screen content closed.");
    if (AdsPluginScript* s = self.Get()) {
      // Reloads from the regular unit, even when the ad just closed came from the static one.
      s->RequestInterstitial();
      s->StartNotWatching();
    }
  });
  // A show that fails is over as well, so it gets the same reload and the same end of watching as
  // a close.
  ad.onAdFullScreenContentFailed.Subscribe([self](sdk::AdError e) {
    log::Error("Interstitial ad failed to open full screen content with error : " + e.ToString());
    if (AdsPluginScript* s = self.Get()) {
      s->RequestInterstitial();
      s->StartNotWatching();
    }
  });
}

// Opening this kind of ad does not set the watching state, and a failed show is only logged. The
// reload hangs on the closed event and uses the regular unit, even after an ad from the start
// unit.
void AdsPluginScript::AttachAppOpenHandlers(sdk::AppOpenAd& ad) {
  Ref<AdsPluginScript> self = this;
  ad.onAdPaid.Subscribe([](sdk::AdValue v) { log::Info(Paid("App open ad", v)); });
  ad.onAdImpressionRecorded.Subscribe([] { log::Info("App open ad recorded an impression."); });
  ad.onAdClicked.Subscribe([] { log::Info("App open ad was clicked."); });
  ad.onAdFullScreenContentOpened.Subscribe([] { log::Info("App open ad full screen content opened."); });
  ad.onAdFullScreenContentClosed.Subscribe([self] {
    log::Info("App open ad full screen content closed.");
    if (AdsPluginScript* s = self.Get()) {
      s->RequestAppOpen();
      s->StartNotWatching();
    }
  });
  ad.onAdFullScreenContentFailed.Subscribe([](sdk::AdError e) {
    log::Error("App open ad failed to open full screen content with error : " + e.ToString());
  });
}

// Without these a video closed early would leave the watching state set and nothing loaded until
// some caller asked again.
void AdsPluginScript::AttachRewardedHandlers(sdk::RewardedAd& ad) {
  Ref<AdsPluginScript> self = this;
  ad.onAdPaid.Subscribe([](sdk::AdValue v) { log::Info(Paid("Rewarded ad", v)); });
  ad.onAdImpressionRecorded.Subscribe([] { log::Info("Rewarded ad recorded an impression."); });
  ad.onAdClicked.Subscribe([] { log::Info("Rewarded ad was clicked."); });
  ad.onAdFullScreenContentOpened.Subscribe([self] {
    log::Info("Rewarded ad full screen content opened.");
    // ShowRewardedAd has already set this state; setting it again writes the same values.
    if (AdsPluginScript* s = self.Get()) s->StartWatching();
  });
  ad.onAdFullScreenContentClosed.Subscribe([self] {
    log::Info("Rewarded ad full screen content closed.");
    if (AdsPluginScript* s = self.Get()) {
      s->StartNotWatching();
      s->CreateAndLoadRewardedAd();
    }
  });
  ad.onAdFullScreenContentFailed.Subscribe([self](sdk::AdError e) {
    log::Error("Rewarded ad failed to open full screen content with error : " + e.ToString());
    if (AdsPluginScript* s = self.Get()) {
      s->CreateAndLoadRewardedAd();
      s->StartNotWatching();
    }
  });
}

void AdsPluginScript::AttachBannerListeners(sdk::BannerView& view) {
  // The view stores this handler, so a shared pointer here would make the view own itself and
  // never be freed. weak_from_this needs a view that is already held by a shared_ptr.
  std::weak_ptr<sdk::BannerView> weak = view.weak_from_this();
  view.onBannerAdLoaded.Subscribe([weak] {
    const auto v = weak.lock();
    log::Info("Banner view loaded an ad with response : " + (v ? v->GetResponseInfo().ToString() : ""));
  });
  view.onBannerAdLoadFailed.Subscribe(
      [](sdk::AdError e) { log::Error("Banner view failed to load an ad with error : " + e.ToString()); });
  view.onAdPaid.Subscribe([](sdk::AdValue v) { log::Info(Paid("Banner view", v)); });
  view.onAdImpressionRecorded.Subscribe([] { log::Info("Banner view recorded an impression."); });
  view.onAdClicked.Subscribe([] { log::Info("Banner view was clicked."); });
  view.onAdFullScreenContentOpened.Subscribe([] { log::Info("Banner view full screen content opened."); });
  view.onAdFullScreenContentClosed.Subscribe([] { log::Info("Banner view full screen content closed."); });
}

void AdsPluginScript::RequestBanner() {
  RequestBanner(sdk::AdPosition::TopRight, sdk::kBannerSize);
}

void AdsPluginScript::RequestBanner(sdk::AdPosition position, sdk::AdSize size) {
  if (bannerView) {
    bannerView->Destroy();
    // Clearing the pointer means no destroyed view stays reachable if creating the next one
    // throws.
    bannerView.reset();
  }
  const MedaitionSetting& units = MedaitionSetting::Get();
  bannerView = sdk::BannerView::Create(Unit(units.bannerAdId, units.bannerTestId), size, position);
  log::Info("Loading banner ad.");
  bannerView->LoadAd({});
  // Subscribing after LoadAd relies on the SDK delivering events later, from its main-thread frame
  // stage, and not from inside LoadAd.
  AttachBannerListeners(*bannerView);
}

// Replaces any current banner with a freshly loaded one. To bring back a hidden banner without a
// new load, use the overload without arguments.
void AdsPluginScript::ShowBanner(sdk::AdPosition position, sdk::AdSize size) {
  RequestBanner(position, size);
}

void AdsPluginScript::RequestRectangle(sdk::AdPosition position) {
  if (rectangleAdBannerView) rectangleAdBannerView->Destroy();
  const MedaitionSetting& units = MedaitionSetting::Get();
  // Uses the banner units at the medium rectangle size. The view has its own member, so it can
  // exist beside the normal banner.
  rectangleAdBannerView = sdk::BannerView::Create(Unit(units.bannerAdId, units.bannerTestId),
                                                  sdk::kMediumRectangleSize, position);
  log::Info("Loading banner ad.");
  rectangleAdBannerView->LoadAd({});
  AttachBannerListeners(*rectangleAdBannerView);
}

void AdsPluginScript::ShowBanner() {
  if (bannerView) bannerView->Show();
}

// An exception from Hide is swallowed, so callers need not handle one.
void AdsPluginScript::HideBanner() {
  try {
    if (bannerView) bannerView->Hide();
  } catch (...) {
  }
}

void AdsPluginScript::ShowRectangleAd() {
  if (rectangleAdBannerView) rectangleAdBannerView->Show();
}

void AdsPluginScript::HideRectangleAd() {
  if (rectangleAdBannerView) rectangleAdBannerView->Hide();
}

void AdsPluginScript::ShowInterstitial() {
  if (isinterstitailaAvailable())
    interstitial->Show();
  else
    RequestInterstitial();
}

// Shows whichever interstitial loaded last and never requests one itself, so
// RequestStaticInterstitial has to be called well before.
void AdsPluginScript::ShowInterStitialStatic() {
  if (interstitial) interstitial->Show();  // not ready: the SDK reports the failure to show
}

bool AdsPluginScript::isinterstitailaAvailable() const {
  return interstitial && interstitial->CanShowAd();
}

void AdsPluginScript::DestroyInterstitial() {
  if (interstitial) interstitial->Destroy();
}

bool AdsPluginScript::IsAppOpenAvailable() const {
  return appOpenAdView && appOpenAdView->CanShowAd();
}

void AdsPluginScript::ShowAppOpen() {
  if (IsAppOpenAvailable()) appOpenAdView->Show();
}

// Skips the readiness check that ShowAppOpen makes, and shows the ad in the shared member
// whichever unit it came from.
void AdsPluginScript::ShowAppOpenStart() {
  if (appOpenAdView) appOpenAdView->Show();
}

// Requests only the kinds that cannot be shown now; app open ads are not covered. Loads in flight
// are not recorded, so calling this every frame would start a new request each time.
void AdsPluginScript::CheckForAds() {
  try {
    if (!rewardedAd || !rewardedAd->CanShowAd()) CreateAndLoadRewardedAd();
    if (!isinterstitailaAvailable()) RequestInterstitial();
  } catch (...) {
  }
}

void AdsPluginScript::RecreateReward() {
  CreateAndLoadRewardedAd();
}

void AdsPluginScript::ShowRewardedAd() {
  // With no video ready this only starts a load; nothing is shown when it arrives, and the player
  // has to ask again.
  if (!rewardedAd || !rewardedAd->CanShowAd()) {
    CreateAndLoadRewardedAd();
    return;
  }
  // Set before Show, so the state already holds in the gap until the opened event.
  StartWatching();
  Ref<AdsPluginScript> self = this;
  // The claim is taken here, as the callback is created, and not when the reward arrives. If
  // rewardType is changed during the video, this claim keeps the earlier value.
  rewardedAd->Show([self, claim = CurrentClaim()](const sdk::Reward& reward) {
    if (AdsPluginScript* s = self.Get()) s->OnUserEarnedReward(reward, claim);
  });
}

// What is paid comes from the claim; the type and amount in the SDK's reward are only logged. The
// claim runs as a sequence, so onRewardedAdComplete listeners must not assume that it has
// finished.
void AdsPluginScript::OnUserEarnedReward(const sdk::Reward& reward, RewardedClaim claim) {
  StartSequence(ClaimReward(std::move(claim)));
  if (!onRewardedAdComplete.Empty()) onRewardedAdComplete.Invoke();
  log::Info("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " + Amount(reward.amount) +
            ".");
  StartNotWatching();
}

// Changes only the label; rewardType has to be set separately. The amounts in these texts are
// plain literals, so they must be kept equal to what the claim pays.
void AdsPluginScript::SetupRewardedText(RewardType type) {
  ui::Text* label = rewardedText.Get();
  if (!label) return;
  switch (type) {
    case RewardType::normal:
      label->text = "";
      break;
    case RewardType::freeCash:
      label->text = "Watch video ad to get <color=#5FD1C4> 1000 CASH </color>";
      break;
    case RewardType::freeGold:
      label->text = "Watch video ad to <color=#5FD1C4>get 5 Gold</color>";
      break;
    case RewardType::freeSpin:
      label->text = "Watch video ad to <color=#5FD1C4>free lucky spin</color>";
      break;
    case RewardType::freeFule:
      label->text = "Watch video ad to <color=#5FD1C4>free Fule</color>";
      break;
    // These two leave the label's current text as it is, whereas normal clears it.
    case RewardType::jet:
    case RewardType::cashX2:
      break;
  }
}

// Both fields describe one state, so change them together here and in NotWatchingAd.
void AdsPluginScript::StartWatching() {
  isWatchingAd = true;
  openAd = 2;
}

// Returns at once; the state is cleared only after the wait in NotWatchingAd. Each call starts its
// own sequence, so a video that is earned and then closed starts two, and both write the same
// values.
void AdsPluginScript::StartNotWatching() {
  StartSequence(NotWatchingAd());
}

Sequence AdsPluginScript::NotWatchingAd() {
  co_await Wait(2.0f);
  isWatchingAd = false;
  openAd = 0;
}

}  // namespace game
