#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/ads/main_thread_queue.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace platform::ads {

class FullScreenAd;

// How the offline simulator behaves. Delays and countdowns run on unscaled frame time, so a paused
// game (time scale 0) still loads and shows ads, and a fixed frame time makes every run the same.
struct SimulatorSettings {
  bool enabled = true;                           // false (--ads off): every load fails with a clear error
  float loadDelaySeconds = 0.5f;                 // from a load request to its completion
  float fillRate = 1.0f;                         // 0..1: share of live-unit requests that fill
  std::uint64_t seed = 1;                        // the fill draws
  float interstitialSeconds = 5.0f;              // countdown of interstitial and app-open house ads
  float rewardedSeconds = 15.0f;                 // a rewarded video must run this long to pay
  std::string testUnitPrefix = "skylark-test/";  // test units always fill unless a fill is forced
};

// The ad SDK's engine side: the offline simulator that fills requests with house ads, shows
// full-screen ads as an overlay on a top canvas and banners as labelled strips, and delivers every
// SDK callback on the main thread from its frame stage (after timed sequences). One per world; the
// app installs it, tests install their own. Without one, loads never complete and shows do nothing.
class AdService {
 public:
  static std::unique_ptr<AdService> Install(World& world, SimulatorSettings settings = {});
  static AdService* Current();
  ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // Any thread: runs `callback` on the main thread at the next frame stage.
  void Post(std::function<void()> callback) { queue_.Post(std::move(callback)); }

  // SDK start-up: `done` runs on the main thread once the SDK is ready.
  void Initialize(std::function<void()> done);
  bool Initialized() const { return initialized_; }
  void SetPauseAppWhileFullScreen(bool pause) { pauseAppWhileFullScreen_ = pause; }
  bool PauseAppWhileFullScreen() const { return pauseAppWhileFullScreen_; }

  // Starts a load; after the load delay `done` runs on the main thread with no error and the
  // response, or with the error.
  using LoadDone = std::function<void(std::optional<AdError> error, const ResponseInfo& response)>;
  void StartLoad(AdFormat format, const std::string& unitId, LoadDone done);
  std::size_t PendingLoads() const { return loads_.size(); }

  // Puts a ready ad on screen, or reports onAdFullScreenContentFailed.
  void Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void(const Reward&)> onReward);
  FullScreenAd* Showing() const { return showing_.get(); }
  float ShowingSecondsLeft() const { return showing_ ? secondsLeft_ : 0; }
  // Watches the ad on screen to its end (a rewarded ad pays), then closes it. False when none shows.
  bool FinishShowing();
  // Closes the ad on screen now; a rewarded ad closed before its end pays nothing.
  bool CloseShowing();
  // Clicks the call to action of the ad on screen, else of the first banner on screen.
  bool Click();

  // Banner strips, for BannerView.
  Ref<SceneObject> CreateStrip(AdSize size, AdPosition position, const std::string& label,
                               std::function<void()> onClick);
  void DestroyStrip(Ref<SceneObject>& strip);
  void RegisterBanner(const std::weak_ptr<class BannerView>& view);

  // Simulator controls (console `ads ...` and tests).
  SimulatorSettings& Settings() { return settings_; }
  // Forces every later load to fill (true) or fail (false); nullopt returns to the fill rate.
  void ForceFill(std::optional<bool> fill) { forcedFill_ = fill; }
  std::optional<bool> ForcedFill() const { return forcedFill_; }
  // The simulator's state as one record, for `ads status`.
  std::string StatusJson() const;

 private:
  explicit AdService(World& world, SimulatorSettings settings);
  struct PendingLoad {
    AdFormat format;
    std::string unitId;
    float secondsLeft;
    LoadDone done;
  };
  void Tick();
  void Complete(PendingLoad& load);
  bool DrawFill();
  void UpdateCountdown();
  void EarnReward();
  void BuildOverlay();

  World& world_;
  World::StageToken stage_ = 0;
  SimulatorSettings settings_;
  std::optional<bool> forcedFill_;
  std::uint64_t rng_;
  std::uint64_t responses_ = 0;
  MainThreadQueue queue_;
  std::vector<PendingLoad> loads_;
  std::vector<PendingLoad> finished_;
  bool initialized_ = false;
  bool pauseAppWhileFullScreen_ = false;

  std::shared_ptr<FullScreenAd> showing_;
  std::function<void(const Reward&)> onReward_;
  float secondsLeft_ = 0;
  int shownSecond_ = -1;
  bool rewardEarned_ = false;
  Ref<SceneObject> overlay_;
  Ref<ui::Text> countdown_;
  std::vector<std::weak_ptr<class BannerView>> banners_;
};

}  // namespace platform::ads
