#pragma once

#include <string>

namespace game {

// The ad unit ids, one live unit per format and a test set: configuration, read from the resource
// "MedaitionSetting" (content/resources/MedaitionSetting.json).
struct MedaitionSetting {
  std::string appId;
  std::string bannerAdId;
  std::string interstitialAdId;
  std::string staticInterstitialAdId;
  std::string rewardedAdId;
  std::string appOpenAdId;
  std::string appOpenStartAdId;
  std::string nativeAdId;
  std::string testAdDeviceId;
  std::string bannerTestId;
  std::string interstitialTestId;
  std::string rewardedTestId;
  std::string appOpenTestId;

  static constexpr const char* kResourceName = "MedaitionSetting";

  // The settings, read on first use. A missing or broken resource logs one error line and leaves the
  // ids empty, so every load fails with the SDK's invalid-request error instead of crashing.
  static const MedaitionSetting& Get();
  // Reads the resource again on the next Get (tests, a changed content folder).
  static void Reload();
};

}  // namespace game
