/*
 * Turns the words of the `ads` console command into calls on the ad service. `Run` picks the
 * action from the first word and returns an empty string on success or a message saying what was
 * wrong; only `status` prints a result. The registered command refers to the service directly, so
 * it must be unregistered before the service is destroyed.
 */
#include "platform/ads/ads_console.h"

#include <charconv>
#include <cmath>

#include "platform/ads/ad_service.h"
#include "platform/app/console.h"

namespace platform::ads {
namespace {

// The whole text must be one finite number, so "0.5x", an empty argument and "inf" are all
// rejected.
bool ParseNumber(const std::string& text, double& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

constexpr const char* kUsage =
    "expected ads fill on|off|auto|RATE, delay SECONDS, finish, close, click or status";

std::string Run(AdService& ads, std::span<const std::string> args, const app::Console::Print& print) {
  if (args.empty()) return kUsage;
  const std::string& what = args[0];
  if (what == "fill" && args.size() == 2) {
    double rate = 0;
    if (args[1] == "on") {
      ads.ForceFill(true);
    } else if (args[1] == "off") {
      ads.ForceFill(false);
    } else if (args[1] == "auto") {
      ads.ForceFill(std::nullopt);
    } else if (ParseNumber(args[1], rate) && rate >= 0 && rate <= 1) {
      // A forced result would take precedence over the rate, so it is lifted for the new rate to
      // have any effect.
      ads.ForceFill(std::nullopt);
      ads.Settings().fillRate = static_cast<float>(rate);
    } else {
      return "expected on, off, auto or a fill rate from 0 to 1, got " + args[1];
    }
    return {};
  }
  if (what == "delay" && args.size() == 2) {
    double s = 0;
    if (!ParseNumber(args[1], s) || s < 0 || s > 600) return "expected 0 to 600 seconds, got " + args[1];
    ads.Settings().loadDelaySeconds = static_cast<float>(s);
    return {};
  }
  // The remaining forms take no argument. A bare `fill` or `delay` passes this check but matches
  // nothing below and ends at the usage text.
  if (args.size() != 1) return kUsage;
  if (what == "finish") return ads.FinishShowing() ? std::string() : "no full-screen ad is on screen";
  if (what == "close") return ads.CloseShowing() ? std::string() : "no full-screen ad is on screen";
  if (what == "click") return ads.Click() ? std::string() : "no ad is on screen";
  if (what == "status") {
    print(Json::parse(ads.StatusJson()));
    return {};
  }
  return kUsage;
}

}  // namespace

void RegisterAdsConsole(AdService& service) {
  app::Console::RegisterCommand(
      "ads", [&service](std::span<const std::string> args, const app::Console::Print& print) {
        return Run(service, args, print);
      });
}

void UnregisterAdsConsole() {
  app::Console::UnregisterCommand("ads");
}

}  // namespace platform::ads
