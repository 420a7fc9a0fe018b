/*
 * Publishes the ad and analytics components to the type registry by name, with the fields,
 * computed properties and operations reachable through it. The enum name tables come first because
 * the registration below them uses the enum types. Ad objects are not registered themselves; small
 * helpers reduce them to yes-or-no properties.
 */
#include "ads/register_ads_types.h"

#include "platform/data/configured_event.h"
#include "platform/data/field_codec.h"

#include "ads/ads_plugin_script.h"
#include "ads/analytics_manager.h"
#include "ads/native_ad_controller.h"

// The table holds no values, so a name's position is its only link to an enumerator: "normal" is
// entry 0 and "cashX2" entry 6. A new reward type needs its name at the matching place. The
// specialization stands outside namespace game because C++ requires a namespace that encloses
// platform.
template <>
struct platform::EnumNames<game::RewardType> {
  static constexpr const char* names[] = {"normal",   "freeCash", "freeGold", "freeSpin",
                                          "freeFule", "jet",      "cashX2"};
};

// Matched by position like the table above, from "Top" at 0 to "Center" at 6.
template <>
struct platform::EnumNames<platform::ads::AdPosition> {
  static constexpr const char* names[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                          "BottomLeft", "BottomRight", "Center"};
};

namespace game {

namespace {

// A view that has not been created counts as not on screen, so the property can be read at any
// time.
bool OnScreen(const std::shared_ptr<platform::ads::BannerView>& view) {
  return view && view->OnScreen();
}

// Serves both the rewarded and the interstitial pointer. A null pointer, meaning no ad is held,
// reads as not ready.
template <class Ad>
bool Ready(const std::shared_ptr<Ad>& ad) {
  return ad && ad->CanShowAd();
}

}  // namespace

// The flag makes repeated calls harmless: only the first one registers anything.
void RegisterAdsTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  using platform::RegisterType;
  // Properties given as lambdas are computed from the current ad pointers, so they follow a
  // replaced or dropped ad without being updated. RequestBanner and ShowBanner are overloaded, and
  // the casts pick the versions without arguments; the ones taking a position and size are not
  // registered.
  RegisterType<AdsPluginScript>("AdsPluginScript")
      .Field("isTestMode", &AdsPluginScript::isTestMode)
      .Field("isWatchingAd", &AdsPluginScript::isWatchingAd)
      .Field("openAd", &AdsPluginScript::openAd)
      .Field("rewardType", &AdsPluginScript::rewardType)
      .Field("currentRewarded", &AdsPluginScript::currentRewarded)
      .Field("rewardedText", &AdsPluginScript::rewardedText)
      .Field("onRewardedAdComplete", &AdsPluginScript::onRewardedAdComplete)
      .Property("bannerOnScreen", [](AdsPluginScript& a) { return OnScreen(a.bannerView); })
      .Property("rectangleOnScreen", [](AdsPluginScript& a) { return OnScreen(a.rectangleAdBannerView); })
      .Property("rewardedReady", [](AdsPluginScript& a) { return Ready(a.rewardedAd); })
      .Property("interstitialReady", [](AdsPluginScript& a) { return Ready(a.interstitial); })
      .Property("IsAppOpenAvailable", &AdsPluginScript::IsAppOpenAvailable)
      .Op("InitializeMobileAds", &AdsPluginScript::InitializeMobileAds)
      .Op("LoadAd", &AdsPluginScript::LoadAd)
      .Op("CreateAndLoadRewardedAd", &AdsPluginScript::CreateAndLoadRewardedAd)
      .Op("RequestInterstitial", &AdsPluginScript::RequestInterstitial)
      .Op("RequestStaticInterstitial", &AdsPluginScript::RequestStaticInterstitial)
      .Op("RequestAppOpen", &AdsPluginScript::RequestAppOpen)
      .Op("RequestAppOpenStart", &AdsPluginScript::RequestAppOpenStart)
      .Op("RequestBanner", static_cast<void (AdsPluginScript::*)()>(&AdsPluginScript::RequestBanner))
      .Op("RequestRectangle", &AdsPluginScript::RequestRectangle)
      .Op("ShowBanner", static_cast<void (AdsPluginScript::*)()>(&AdsPluginScript::ShowBanner))
      .Op("HideBanner", &AdsPluginScript::HideBanner)
      .Op("ShowRectangleAd", &AdsPluginScript::ShowRectangleAd)
      .Op("HideRectangleAd", &AdsPluginScript::HideRectangleAd)
      .Op("ShowInterstitial", &AdsPluginScript::ShowInterstitial)
      .Op("ShowInterStitialStatic", &AdsPluginScript::ShowInterStitialStatic)
      .Op("isinterstitailaAvailable", &AdsPluginScript::isinterstitailaAvailable)
      .Op("DestroyInterstitial", &AdsPluginScript::DestroyInterstitial)
      .Op("ShowAppOpen", &AdsPluginScript::ShowAppOpen)
      .Op("ShowAppOpenStart", &AdsPluginScript::ShowAppOpenStart)
      .Op("CheckForAds", &AdsPluginScript::CheckForAds)
      .Op("RecreateReward", &AdsPluginScript::RecreateReward)
      .Op("ShowRewardedAd", &AdsPluginScript::ShowRewardedAd)
      .Op("SetupRewardedText", &AdsPluginScript::SetupRewardedText);
  // The class has no fields or operations to publish; the name alone lets data refer to it.
  RegisterType<NativeAdController>("NativeAdController");
  // The app pointer is exposed only as whether it is set. The cast selects the LogEventLevel
  // overload that takes just a text, so names sent this way pass through Filter.
  RegisterType<AnalyticsManager>("AnalyticsManager")
      .Property("hasApp", [](AnalyticsManager& m) { return m.app != nullptr; })
      .Op("LogEventLevel",
          static_cast<void (AnalyticsManager::*)(const std::string&)>(&AnalyticsManager::LogEventLevel));
}

}  // namespace game
