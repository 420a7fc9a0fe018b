#pragma once

#include <cstdint>
#include <string>

// Plain values the ad SDK hands to the game: where and how big a banner is, what a load or show
// failed with, what a filled response was, what an impression paid and what a rewarded ad pays.
namespace platform::ads {

// The SDK's screen positions for banners and rectangles.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner's size in density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  bool operator==(const AdSize&) const = default;
};
inline constexpr AdSize kBannerSize{320, 50};
inline constexpr AdSize kMediumRectangleSize{300, 250};

// The kinds of ad the SDK loads.
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
const char* FormatName(AdFormat format);

// Targeting for a load; the game always sends an empty one.
struct AdRequest {};

// Why a load or a show failed. `code` follows the SDK's numbering (see AdErrorCode).
struct AdError {
  int code = 0;
  std::string message;
  std::string domain = "skylark.ads";
  // The SDK's own one-line rendering, used in the game's log lines.
  std::string ToString() const;
};

enum class AdErrorCode : int {
  Internal = 0,
  InvalidRequest = 1,
  Network = 2,
  NoFill = 3,
  AlreadyShown = 4,
  NotReady = 5,
  AnotherAdShowing = 6,
  Disabled = 7,
};

// What answered a filled request.
struct ResponseInfo {
  std::string responseId;
  std::string adapter;
  std::string unitId;
  std::string ToString() const;
};

// What one impression earned: `value` in millionths of the currency unit.
struct AdValue {
  std::int64_t value = 0;
  std::string currencyCode = "USD";
};

// What a rewarded ad pays, as configured for its unit on the ad network.
struct Reward {
  std::string type;
  double amount = 0;
};

}  // namespace platform::ads
