#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/data/configured_event.h"
#include "platform/ui/text.h"

#include "ads/reward_type.h"

namespace game {

// What one rewarded video pays, fixed the moment it is shown: taps made while it plays or during the
// claim's wait (another reward button, another jet in the hangar) cannot change what it pays or whom
// it counts for.
struct RewardedClaim {
  RewardType type = RewardType::normal;
  // The button that counts this video: the registered one when it counts videos of this type.
  platform::Ref<platform::Component> counter;
  std::string counterKey;  // its preference key when the video was shown
  int adsToReward = 0;     // its target then
  std::string jetName;     // a jet video: the jet the hangar showed
};

// The one owner of all advertising; lives in the boot scene for the whole run. Every SDK callback
// it handles arrives on the main thread (the ad service's frame stage).
class AdsPluginScript : public platform::Component {
 public:
  static inline platform::Ref<AdsPluginScript> instance;

  bool isTestMode = false;  // scene data: load from the test units
  std::shared_ptr<platform::ads::BannerView> bannerView;
  std::shared_ptr<platform::ads::BannerView> rectangleAdBannerView;
  std::shared_ptr<platform::ads::InterstitialAd> interstitial;  // the last one loaded, from either unit
  std::shared_ptr<platform::ads::RewardedAd> rewardedAd;
  std::shared_ptr<platform::ads::AppOpenAd> appOpenAdView;  // the last one loaded, from either unit
  bool isWatchingAd = false;
  int openAd = 0;  // 2 while isWatchingAd

  RewardType rewardType = RewardType::normal;  // what the next rewarded video pays
  // The view-counting button (a RewardedCounter) the next claims count for; never cleared here.
  platform::Ref<platform::Component> currentRewarded;
  platform::Ref<platform::ui::Text> rewardedText;
  platform::ConfiguredEvent onRewardedAdComplete;  // raised the moment a reward is earned
  // Raised at the end of each claim with the name of the claim's RewardType, on the main thread.
  static inline platform::Event<std::string> OnRewardEarned;

  void InitializeMobileAds();
  void LoadAd();
  void CreateAndLoadRewardedAd();
  void RequestInterstitial();
  void RequestStaticInterstitial();
  void RequestAppOpen();
  void RequestAppOpenStart();
  void RequestBanner();
  void RequestBanner(platform::ads::AdPosition position, platform::ads::AdSize size);
  void ShowBanner(platform::ads::AdPosition position, platform::ads::AdSize size);
  void RequestRectangle(platform::ads::AdPosition position);
  void ShowBanner();
  void HideBanner();
  void ShowRectangleAd();
  void HideRectangleAd();
  // Shows the interstitial if one is ready; otherwise asks for a new one and shows nothing.
  void ShowInterstitial();
  void ShowInterStitialStatic();
  bool isinterstitailaAvailable() const;
  void DestroyInterstitial();
  bool IsAppOpenAvailable() const;
  void ShowAppOpen();
  void ShowAppOpenStart();
  void CheckForAds();
  void RecreateReward();
  // Shows the rewarded video; its reward is granted by the claim when it was watched to the end.
  void ShowRewardedAd();
  void SetupRewardedText(RewardType type);

  // What a video shown now would pay.
  RewardedClaim CurrentClaim() const;
  // The claim of a video whose reward was earned: of `claim`, or of what a video shown now pays.
  platform::Sequence ClaimReward(RewardedClaim claim);
  platform::Sequence ClaimReward() { return ClaimReward(CurrentClaim()); }
  platform::Sequence NotWatchingAd();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;
  void OnAppPause(bool paused) override;

 private:
  const std::string& Unit(const std::string& live, const std::string& test) const;
  void LoadInterstitialFrom(const std::string& unit);
  void LoadAppOpenFrom(const std::string& unit);
  void AttachInterstitialHandlers(platform::ads::InterstitialAd& ad);
  void AttachAppOpenHandlers(platform::ads::AppOpenAd& ad);
  void AttachRewardedHandlers(platform::ads::RewardedAd& ad);
  void AttachBannerListeners(platform::ads::BannerView& view);
  void OnUserEarnedReward(const platform::ads::Reward& reward, RewardedClaim claim);
  void StartNotWatching();
  void StartWatching();
};

}  // namespace game
