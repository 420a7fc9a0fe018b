/*
 * Simulates an ad network inside the frame loop. Load requests wait in a list until their delay
 * runs out, are then judged filled or failed, and their results go into a queue that the frame
 * stage drains last. One full-screen ad at a time can be showing; the same stage counts it down,
 * grants its reward and refreshes its text, while closing it removes the overlay and posts the
 * closed event. Banners are held weakly, so the service can click or count them without keeping
 * them alive. One random state feeds both fill draws and paid values, so a run repeats only if its
 * loads and shows come in the same order.
 */
#include "platform/ads/ad_service.h"

#include <cassert>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_console.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/app/app_services.h"
#include "platform/core/time.h"

namespace platform::ads {
namespace {

// Does not own the service: `Install` sets it and the destructor clears it, so whoever holds the
// returned pointer decides how long it stays valid.
AdService* gCurrent = nullptr;

// The SplitMix64 generator: it advances the caller's state in place and returns a well-mixed
// 64-bit value, so equal seeds give equal sequences.
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

AdError Error(AdErrorCode code, std::string message) {
  AdError e;
  e.code = static_cast<int>(code);
  e.message = std::move(message);
  return e;
}

}  // namespace

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "app open";
  }
  return "ad";
}

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

std::string ResponseInfo::ToString() const {
  return "Response id: " + responseId + ", Adapter: " + adapter + ", Unit: " + unitId;
}

std::unique_ptr<AdService> AdService::Install(World& world, SimulatorSettings settings) {
  assert(!gCurrent && "one ad service at a time");
  std::unique_ptr<AdService> service(new AdService(world, std::move(settings)));
  gCurrent = service.get();
  RegisterAdsConsole(*service);
  return service;
}

AdService* AdService::Current() {
  return gCurrent;
}

// `rng_` is seeded from `settings_`, which works because `settings_` is declared before it. The
// seed is read only here, so changing it later through `Settings()` does not restart the sequence.
AdService::AdService(World& world, SimulatorSettings settings)
    : world_(world), settings_(std::move(settings)), rng_(settings_.seed) {
  loads_.reserve(16);
  finished_.reserve(16);
  // After the sequences: this frame's unscaled time is known, and callbacks that start sequences
  // see them run to their first wait at once.
  stage_ = world_.AddStage(FrameStage::AfterSequences, [this] { Tick(); });
}

// The console command and the frame stage both hold this object by reference or pointer, so both
// must be removed before its members go away.
AdService::~AdService() {
  UnregisterAdsConsole();
  world_.RemoveStage(stage_);
  if (SceneObject* o = overlay_.Get()) world_.Destroy(*o);
  if (gCurrent == this) gCurrent = nullptr;
}

// The flag is set at once, but `done` waits for the queue, so `Initialized()` can be true before
// the callback has run.
void AdService::Initialize(std::function<void()> done) {
  initialized_ = true;
  if (done) Post(std::move(done));
}

// A request without a callback is dropped. With ads disabled the error skips the load delay and
// goes straight to the queue.
void AdService::StartLoad(AdFormat format, const std::string& unitId, LoadDone done) {
  if (!done) return;
  if (!settings_.enabled) {
    Post([done = std::move(done)] {
      done(Error(AdErrorCode::Disabled, "Ads are off in this run (--ads off)"), ResponseInfo{});
    });
    return;
  }
  // The delay is copied into the request, so changing the setting affects later loads but not the
  // ones already waiting.
  loads_.push_back({format, unitId, settings_.loadDelaySeconds, std::move(done)});
}

bool AdService::DrawFill() {
  // At the two extremes the answer is certain and no random number is used up.
  if (settings_.fillRate >= 1.0f) return true;
  if (settings_.fillRate <= 0.0f) return false;
  // Dropping 11 bits leaves 53, the precision of a double, and dividing by 2^53 gives a value from
  // 0 up to but not including 1. With a fill rate of 0.25, a draw of 0.1 fills and a draw of 0.6
  // does not.
  const double u = static_cast<double>(SplitMix(rng_) >> 11) * (1.0 / 9007199254740992.0);
  return u < static_cast<double>(settings_.fillRate);
}

// Judges a load when its delay ends, so the network state and forced fill of that moment count,
// not those at the request. The first failing check wins: empty unit id, then offline, then no
// fill. A forced fill overrides even test units, and neither a forced result nor a test unit
// consumes a random draw.
void AdService::Complete(PendingLoad& load) {
  std::optional<AdError> error;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  const bool testUnit = load.unitId.rfind(settings_.testUnitPrefix, 0) == 0;
  if (load.unitId.empty()) {
    error = Error(AdErrorCode::InvalidRequest, "Invalid request: the ad unit id is empty");
  } else if (app::InternetReachability() == app::Reachability::NotReachable) {
    error = Error(AdErrorCode::Network, "Network error: the device is offline");
  } else if (!(forcedFill_ ? *forcedFill_ : testUnit || DrawFill())) {
    error = Error(AdErrorCode::NoFill, "No fill: no house ad for unit " + load.unitId);
  }
  ResponseInfo response;
  if (!error) {
    response.responseId = "sim-" + std::to_string(++responses_);
    response.adapter = testUnit ? "Skylark house ads (test)" : "Skylark house ads";
    response.unitId = load.unitId;
  }
  Post([done = std::move(load.done), error = std::move(error), response = std::move(response)] {
    done(error, response);
  });
}

// Advances loads first, then the ad on screen, and drains the queue last, so results and rewards
// posted in this tick are delivered in the same frame.
void AdService::Tick() {
  const float dt = Time::UnscaledDeltaTime();
  if (!loads_.empty()) {
    for (PendingLoad& l : loads_)
      l.secondsLeft -= dt;
    // Completions go out in the order their delays ran out, requests of one frame in request order.
    for (std::size_t i = 0; i < loads_.size();) {
      if (loads_[i].secondsLeft <= 0) {
        finished_.push_back(std::move(loads_[i]));
        // The next entry slides into slot `i`, so the index must stay put. With A and C due and B
        // waiting, `finished_` receives A, C and `loads_` keeps B.
        loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    for (PendingLoad& l : finished_)
      Complete(l);
    finished_.clear();
  }
  if (showing_) {
    secondsLeft_ -= dt;
    // The time left keeps falling below zero while the ad stays open, so `rewardEarned_` is what
    // limits the reward to one.
    if (secondsLeft_ <= 0 && showing_->Format() == AdFormat::Rewarded && !rewardEarned_) EarnReward();
    UpdateCountdown();
  }
  queue_.Drain();
}

// Either refuses the ad with a queued failure event or takes it over as the one on screen. The
// queued callbacks hold the shared pointer, which keeps the ad alive until they have run. Showing
// the current ad a second time reports that another ad is showing, because that check comes before
// the ad's own state.
void AdService::Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void(const Reward&)> onReward) {
  if (!ad) return;
  std::optional<AdError> refused;
  if (showing_)
    refused = Error(AdErrorCode::AnotherAdShowing, "Another full-screen ad is already showing");
  else if (ad->state_ == FullScreenAd::State::Destroyed)
    refused = Error(AdErrorCode::NotReady, "The ad was destroyed");
  else if (ad->state_ != FullScreenAd::State::Ready)
    refused = Error(AdErrorCode::AlreadyShown, "The ad has already been shown");
  if (refused) {
    Post([ad, e = std::move(*refused)] { ad->onAdFullScreenContentFailed.Invoke(e); });
    return;
  }
  ad->state_ = FullScreenAd::State::Showing;
  showing_ = ad;
  onReward_ = std::move(onReward);
  rewardEarned_ = false;
  secondsLeft_ =
      ad->Format() == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  // No real second is -1, so the first countdown update is sure to write the text.
  shownSecond_ = -1;
  // Needs `showing_` to be set already, since the title depends on the ad's format.
  BuildOverlay();
  UpdateCountdown();
  // Gives 1000 to 9999 millionths, about 0.001 to 0.01 of the currency unit. The draw shares its
  // state with the fill draws, so showing an ad shifts later fill results.
  const AdValue paid{1000 + static_cast<std::int64_t>(SplitMix(rng_) % 9000), "USD"};
  Post([ad] { ad->onAdFullScreenContentOpened.Invoke(); });
  Post([ad] { ad->onAdImpressionRecorded.Invoke(); });
  Post([ad, paid] { ad->onAdPaid.Invoke(paid); });
}

void AdService::BuildOverlay() {
  std::string title = "Skylark house ad";
  if (showing_->Format() == AdFormat::Rewarded) title = "Skylark rewarded video";
  if (showing_->Format() == AdFormat::AppOpen) title = "Welcome back to Skylark";
  Overlay o = ads::BuildOverlay(
      world_.PersistentScene(), title, [this] { CloseShowing(); }, [this] { Click(); });
  overlay_ = o.root;
  countdown_ = o.countdown;
}

void AdService::UpdateCountdown() {
  // Rounds up, so 4.2 seconds left reads as 5 and 0 appears only once the time is really over. The
  // text is rewritten only when this whole number changes.
  const int second = secondsLeft_ > 0 ? static_cast<int>(std::ceil(secondsLeft_)) : 0;
  if (second == shownSecond_) return;
  shownSecond_ = second;
  ui::Text* text = countdown_.Get();
  if (!text) return;
  const bool rewarded = showing_ && showing_->Format() == AdFormat::Rewarded;
  if (second > 0)
    text->text = (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(second) + " s";
  else
    text->text = rewarded ? "Reward earned: close the video" : "Close the ad to go on";
}

// Sets the flag even when there is no callback, so the reward counts as settled. The queue gets
// its own copy of the callback, so closing the ad afterwards does not cancel a reward already
// earned.
void AdService::EarnReward() {
  rewardEarned_ = true;
  if (!onReward_) return;
  Post([cb = onReward_] { cb(Reward{"Reward", 1.0}); });
}

bool AdService::FinishShowing() {
  if (!showing_) return false;
  secondsLeft_ = 0;
  // The reward must be posted before closing, because `CloseShowing` clears the callback.
  if (showing_->Format() == AdFormat::Rewarded && !rewardEarned_) EarnReward();
  return CloseShowing();
}

bool AdService::CloseShowing() {
  if (!showing_) return false;
  // The local pointer keeps the ad alive while `showing_` is emptied, and the closed event then
  // carries it on. Once `showing_` is empty the service can accept another ad.
  std::shared_ptr<FullScreenAd> ad = std::move(showing_);
  showing_.reset();
  ad->state_ = FullScreenAd::State::Shown;
  onReward_ = nullptr;  // closed early: the reward callback never runs
  if (SceneObject* o = overlay_.Get()) world_.Destroy(*o);
  overlay_.Reset();
  countdown_.Reset();
  Post([ad] { ad->onAdFullScreenContentClosed.Invoke(); });
  return true;
}

// A full-screen ad takes the click ahead of any banner. Otherwise the first live banner on screen,
// in order of registration, gets it.
bool AdService::Click() {
  if (showing_) {
    Post([ad = showing_] { ad->onAdClicked.Invoke(); });
    return true;
  }
  std::erase_if(banners_, [](const auto& w) { return w.expired(); });
  for (const auto& w : banners_)
    if (auto view = w.lock(); view && view->OnScreen()) {
      view->Click();
      return true;
    }
  return false;
}

Ref<SceneObject> AdService::CreateStrip(AdSize size, AdPosition position, const std::string& label,
                                        std::function<void()> onClick) {
  return BuildStrip(world_.PersistentScene(), size, position, label, std::move(onClick));
}

// Resets the caller's own reference as well, so a repeated call finds nothing to destroy.
void AdService::DestroyStrip(Ref<SceneObject>& strip) {
  if (SceneObject* o = strip.Get()) world_.Destroy(*o);
  strip.Reset();
}

void AdService::RegisterBanner(const std::weak_ptr<BannerView>& view) {
  std::erase_if(banners_, [](const auto& w) { return w.expired(); });
  banners_.push_back(view);
}

std::string AdService::StatusJson() const {
  nlohmann::json j;
  j["enabled"] = settings_.enabled;
  j["fill"] = forcedFill_ ? (*forcedFill_ ? "on" : "off") : "auto";
  j["fillRate"] = settings_.fillRate;
  j["loadDelay"] = settings_.loadDelaySeconds;
  // Counts loads still waiting out their delay, not results already in the queue.
  j["pendingLoads"] = loads_.size();
  j["showing"] = showing_ ? nlohmann::json(FormatName(showing_->Format())) : nlohmann::json(nullptr);
  // Clamped because an ad left open past its countdown has a negative time left.
  j["secondsLeft"] = showing_ ? std::max(0.0f, secondsLeft_) : 0.0f;
  int onScreen = 0;
  for (const auto& w : banners_)
    if (auto v = w.lock(); v && v->OnScreen()) ++onScreen;
  j["bannersOnScreen"] = onScreen;
  return j.dump();
}

}  // namespace platform::ads
