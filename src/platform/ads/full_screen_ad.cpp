/*
 * Loads full-screen ads of three formats through one template and passes show requests to the
 * current AdService. A load's outcome comes back in the service's callback, which builds the ad
 * object or hands on the error. Without a service, loads and shows return quietly and no callback
 * runs.
 */
#include "platform/ads/full_screen_ad.h"

#include "platform/ads/ad_service.h"

namespace platform::ads {
namespace {

template <class Ad>
void LoadFullScreen(AdFormat format, const std::string& unitId, LoadCallback<Ad> done) {
  AdService* service = AdService::Current();
  if (!service || !done) return;
  service->StartLoad(format, unitId,
                     [unitId, done = std::move(done)](std::optional<AdError> error, const ResponseInfo& r) {
                       if (error) {
                         done(nullptr, std::move(error));
                         return;
                       }
                       // No format is passed on, because each ad type's constructor fixes its own.
                       // The ad must be owned by a shared_ptr, since ShowWith calls
                       // shared_from_this.
                       done(std::make_shared<Ad>(typename Ad::Key{}, unitId, r), std::nullopt);
                     });
}

}  // namespace

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId, ResponseInfo response)
    : format_(format), unitId_(std::move(unitId)), response_(std::move(response)) {}

void FullScreenAd::Destroy() {
  // An ad on screen keeps its state; a Ready or Shown one becomes Destroyed.
  if (state_ != State::Showing) state_ = State::Destroyed;
}

void FullScreenAd::ShowWith(std::function<void(const Reward&)> onReward) {
  if (AdService* service = AdService::Current()) service->Show(shared_from_this(), std::move(onReward));
}

void InterstitialAd::Load(const std::string& unitId, const AdRequest&, LoadCallback<InterstitialAd> done) {
  LoadFullScreen(AdFormat::Interstitial, unitId, std::move(done));
}

void RewardedAd::Load(const std::string& unitId, const AdRequest&, LoadCallback<RewardedAd> done) {
  LoadFullScreen(AdFormat::Rewarded, unitId, std::move(done));
}

void AppOpenAd::Load(const std::string& unitId, const AdRequest&, LoadCallback<AppOpenAd> done) {
  LoadFullScreen(AdFormat::AppOpen, unitId, std::move(done));
}

}  // namespace platform::ads
