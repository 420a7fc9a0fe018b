/*
 * Forwards each call to the current AdService, looked up afresh every time; without one, `done` is
 * dropped and never called.
 */
#include "platform/ads/mobile_ads.h"

#include "platform/ads/ad_service.h"

namespace platform::ads {

void MobileAds::Initialize(std::function<void()> done) {
  if (AdService* service = AdService::Current()) service->Initialize(std::move(done));
}

void MobileAds::SetPauseAppWhileFullScreen(bool pause) {
  if (AdService* service = AdService::Current()) service->SetPauseAppWhileFullScreen(pause);
}

}  // namespace platform::ads
