#include "ads/ads_plugin_script.h"

#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace game {

void AdsPluginScript::OnCreate() {
  if (instance && instance.Get() != this) {
    platform::Destroy(Owner());
    return;
  }
  instance = this;
}

void AdsPluginScript::OnDestroyed() {
  if (instance.Get() == this) instance.Reset();
}

// Filled in by the advertising work.
void AdsPluginScript::ShowInterstitial() {}
void AdsPluginScript::ShowRewardedAd() {}

}  // namespace game
