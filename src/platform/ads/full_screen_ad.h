#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/core/event.h"

namespace platform::ads {

class AdService;

// A loaded interstitial, rewarded or app-open ad. Every event below fires on the main thread, from
// the ad service's frame stage, never inside the call that caused it; a listener may load or show
// other ads and change game state, but must not block. Each ad can be shown once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  enum class State { Ready, Showing, Shown, Destroyed };

  virtual ~FullScreenAd() = default;

  Event<AdValue> onAdPaid;                     // once per show, after the impression
  Event<> onAdImpressionRecorded;              // once per show, when the overlay is up
  Event<> onAdClicked;                         // each click on the ad's call to action
  Event<> onAdFullScreenContentOpened;         // the overlay is up
  Event<> onAdFullScreenContentClosed;         // the overlay is gone (watched or closed early)
  Event<AdError> onAdFullScreenContentFailed;  // a show was refused; nothing was shown

  // Ready to show: loaded, never shown and not destroyed.
  bool CanShowAd() const { return state_ == State::Ready; }
  State CurrentState() const { return state_; }
  // Frees the ad; it can no longer be shown. An ad on screen stays until it is closed.
  void Destroy();

  AdFormat Format() const { return format_; }
  const std::string& UnitId() const { return unitId_; }
  const ResponseInfo& GetResponseInfo() const { return response_; }

 protected:
  FullScreenAd(AdFormat format, std::string unitId, ResponseInfo response);
  // Asks the service to put the ad on screen; `onReward` (rewarded ads) fires when watched to the end.
  void ShowWith(std::function<void(const Reward&)> onReward);

 private:
  friend class AdService;
  AdFormat format_;
  std::string unitId_;
  ResponseInfo response_;
  State state_ = State::Ready;
};

// Loads report to `done` on the main thread: the ad, or nullptr and the error.
template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

// A full-screen ad between two screens of the game.
class InterstitialAd final : public FullScreenAd {
 public:
  struct Key {};
  InterstitialAd(Key, std::string unitId, ResponseInfo response)
      : FullScreenAd(AdFormat::Interstitial, std::move(unitId), std::move(response)) {}
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback<InterstitialAd> done);
  void Show() { ShowWith(nullptr); }
};

// A full-screen video that pays a reward when it is watched to the end; closed early it pays nothing.
class RewardedAd final : public FullScreenAd {
 public:
  struct Key {};
  RewardedAd(Key, std::string unitId, ResponseInfo response)
      : FullScreenAd(AdFormat::Rewarded, std::move(unitId), std::move(response)) {}
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback<RewardedAd> done);
  // `onUserEarnedReward` fires at most once, on the main thread, when the countdown has run out.
  void Show(std::function<void(const Reward&)> onUserEarnedReward) {
    ShowWith(std::move(onUserEarnedReward));
  }
};

// A full-screen ad shown when the app comes back to the foreground.
class AppOpenAd final : public FullScreenAd {
 public:
  struct Key {};
  AppOpenAd(Key, std::string unitId, ResponseInfo response)
      : FullScreenAd(AdFormat::AppOpen, std::move(unitId), std::move(response)) {}
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback<AppOpenAd> done);
  void Show() { ShowWith(nullptr); }
};

}  // namespace platform::ads
