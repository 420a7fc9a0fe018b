#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform::ads {

// A banner or rectangle placed at a screen position. It shows once loaded unless hidden. Events fire
// on the main thread from the ad service's frame stage, never inside the call that caused them, and
// only while the view is alive and not destroyed; a listener may replace or destroy the view.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  struct Key {};
  BannerView(Key, std::string unitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);

  Event<> onBannerAdLoaded;
  Event<AdError> onBannerAdLoadFailed;
  Event<AdValue> onAdPaid;
  Event<> onAdImpressionRecorded;  // the first time a loaded banner is on screen
  Event<> onAdClicked;
  Event<> onAdFullScreenContentOpened;  // a click opened the advertiser's page
  Event<> onAdFullScreenContentClosed;  // ... and the player came back

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // Takes the banner off the screen for good; a destroyed view ignores every call.
  void Destroy();

  bool Loaded() const { return loaded_; }
  bool Destroyed() const { return destroyed_; }
  // Loaded, not hidden and not destroyed: its strip is on screen.
  bool OnScreen() const { return loaded_ && !hidden_ && !destroyed_; }
  AdSize Size() const { return size_; }
  AdPosition Position() const { return position_; }
  const std::string& UnitId() const { return unitId_; }
  const ResponseInfo& GetResponseInfo() const { return response_; }
  // The strip drawn for it, while on screen.
  SceneObject* Strip() const { return strip_.Get(); }

  // Called by the ad service on the main thread.
  void OnLoadFinished(bool filled, const AdError& error, const ResponseInfo& response);
  void Click();

 private:
  void Refresh();

  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  ResponseInfo response_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  bool impressionDone_ = false;
  Ref<SceneObject> strip_;
};

}  // namespace platform::ads
