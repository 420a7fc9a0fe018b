/*
 * Hides the banner and shows the rectangle when the component is enabled, and reverses that when
 * it is disabled. Both directions do nothing while ManagerOnceSetUp returns null.
 */
#include "ads/native_ad_controller.h"

#include "ads/ads_plugin_script.h"
#include "state/data_handler.h"

namespace game {
namespace {

AdsPluginScript* ManagerOnceSetUp() {
  if (!DataHandler::instance || !DataHandler::instance->gameInit) return nullptr;
  return AdsPluginScript::instance.Get();
}

}  // namespace

void NativeAdController::OnEnable() {
  if (AdsPluginScript* ads = ManagerOnceSetUp()) {
    ads->HideBanner();
    ads->ShowRectangleAd();
  }
}

void NativeAdController::OnDisable() {
  if (AdsPluginScript* ads = ManagerOnceSetUp()) {
    ads->ShowBanner();
    // The banner can be back before any rectangle view exists, hence the test.
    if (ads->rectangleAdBannerView) ads->rectangleAdBannerView->Hide();
  }
}

}  // namespace game
