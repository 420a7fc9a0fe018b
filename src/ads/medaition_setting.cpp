/*
 * Loads the ad unit ids from a JSON resource once and hands out the same object until a reload is
 * asked for. The first Get fills the cache through Parse, and later calls return it without
 * touching the resource. A failed read is cached too, so it is neither repeated nor logged again
 * before Reload.
 */
#include "ads/medaition_setting.h"

#include <optional>

#include "platform/core/log.h"
#include "platform/data/resources.h"

namespace game {
namespace {

// An empty optional means "not read yet", which differs from settings that were read and hold
// empty ids.
std::optional<MedaitionSetting>& Held() {
  static std::optional<MedaitionSetting> held;
  return held;
}

// Reads every field; false with `error` naming the first field that is not text.
bool Parse(const platform::Json& j, MedaitionSetting& out, std::string& error) {
  if (!j.is_object()) {
    error = "expected a JSON object";
    return false;
  }
  struct Entry {
    const char* name;
    std::string MedaitionSetting::*field;
  };
  // Each entry ties a JSON key to the member it fills, so a new id needs a row here as well as a
  // field. Keys not listed are ignored.
  static constexpr Entry kFields[] = {
      {"appId", &MedaitionSetting::appId},
      {"bannerAdId", &MedaitionSetting::bannerAdId},
      {"interstitialAdId", &MedaitionSetting::interstitialAdId},
      {"staticInterstitialAdId", &MedaitionSetting::staticInterstitialAdId},
      {"rewardedAdId", &MedaitionSetting::rewardedAdId},
      {"appOpenAdId", &MedaitionSetting::appOpenAdId},
      {"appOpenStartAdId", &MedaitionSetting::appOpenStartAdId},
      {"nativeAdId", &MedaitionSetting::nativeAdId},
      {"testAdDeviceId", &MedaitionSetting::testAdDeviceId},
      {"bannerTestId", &MedaitionSetting::bannerTestId},
      {"interstitialTestId", &MedaitionSetting::interstitialTestId},
      {"rewardedTestId", &MedaitionSetting::rewardedTestId},
      {"appOpenTestId", &MedaitionSetting::appOpenTestId},
  };
  for (const Entry& e : kFields) {
    auto it = j.find(e.name);
    if (it == j.end()) continue;  // an unset unit stays empty and its loads fail
    if (!it->is_string()) {
      error = std::string(e.name) + ": expected a text";
      return false;
    }
    out.*e.field = it->get<std::string>();
  }
  return true;
}

}  // namespace

// The cache is filled with empty settings before loading. Parsing goes into a separate object,
// because Parse may already have written some fields when it meets a bad one; the cache then keeps
// all ids empty, not a partial set.
const MedaitionSetting& MedaitionSetting::Get() {
  auto& held = Held();
  if (held) return *held;
  held.emplace();
  std::string error;
  const platform::Json* doc = platform::resources::Load(kResourceName, &error);
  MedaitionSetting parsed;
  if (doc && Parse(*doc, parsed, error)) {
    *held = std::move(parsed);
  } else {
    // A load error names the file itself; a field error does not.
    const std::string where = doc ? std::string("resources/") + kResourceName + ".json: " : std::string();
    platform::log::Error("ad unit settings: " + where + error + "; ads load from no unit");
  }
  return *held;
}

// Destroys the cached object, so references from earlier Get calls must not be used afterwards.
void MedaitionSetting::Reload() {
  Held().reset();
}

}  // namespace game
