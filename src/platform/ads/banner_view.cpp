/*
 * Keeps a banner's state in three flags, loaded, hidden and destroyed, and makes its on-screen
 * strip follow them. Each change of state goes through `Refresh`, which creates, shows, hides or
 * removes the strip through the current ad service. Callbacks given to the service hold the view
 * weakly, so a pending load or click never prolongs its life. The impression and its payment are
 * reported once per view, however often it is loaded or shown.
 */
#include "platform/ads/banner_view.h"

#include "platform/ads/ad_service.h"

namespace platform::ads {

BannerView::BannerView(Key, std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {}

BannerView::~BannerView() {
  if (AdService* service = AdService::Current()) service->DestroyStrip(strip_);
}

// Registration needs a shared owner, so it happens here and not in the constructor. A view created
// while no service is installed is never registered.
std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, AdPosition position) {
  auto view = std::make_shared<BannerView>(Key{}, std::move(unitId), size, position);
  if (AdService* service = AdService::Current()) service->RegisterBanner(view);
  return view;
}

void BannerView::LoadAd(const AdRequest&) {
  AdService* service = AdService::Current();
  if (!service || destroyed_) return;
  service->StartLoad(AdFormat::Banner, unitId_,
                     [weak = weak_from_this()](std::optional<AdError> error, const ResponseInfo& r) {
                       if (auto self = weak.lock())
                         self->OnLoadFinished(!error, error.value_or(AdError{}), r);
                     });
}

void BannerView::OnLoadFinished(bool filled, const AdError& error, const ResponseInfo& response) {
  if (destroyed_) return;
  // A failed reload leaves `loaded_` alone, so a banner filled earlier stays on screen.
  if (!filled) {
    onBannerAdLoadFailed.Invoke(error);
    return;
  }
  loaded_ = true;
  response_ = response;
  Refresh();
  onBannerAdLoaded.Invoke();
  // Checked again after the loaded event, because a listener may have hidden or destroyed the
  // view; the impression is then not recorded here.
  if (OnScreen() && !impressionDone_) {
    impressionDone_ = true;
    onAdImpressionRecorded.Invoke();
    onAdPaid.Invoke(AdValue{500, "USD"});
  }
}

void BannerView::Show() {
  if (destroyed_) return;
  hidden_ = false;
  Refresh();
  // A banner hidden before its first impression records it when it first comes on screen.
  if (OnScreen() && !impressionDone_) {
    // Set before posting, so a second `Show` ahead of the queued callback cannot record another
    // impression.
    impressionDone_ = true;
    if (AdService* service = AdService::Current())
      service->Post([weak = weak_from_this()] {
        if (auto self = weak.lock(); self && !self->destroyed_) {
          self->onAdImpressionRecorded.Invoke();
          self->onAdPaid.Invoke(AdValue{500, "USD"});
        }
      });
  }
}

void BannerView::Hide() {
  if (destroyed_) return;
  hidden_ = true;
  Refresh();
}

// The flag comes first so that `Refresh` removes the strip instead of just hiding it. A load still
// pending then finishes without firing events.
void BannerView::Destroy() {
  destroyed_ = true;
  Refresh();
}

void BannerView::Click() {
  AdService* service = AdService::Current();
  if (!service || !OnScreen()) return;
  service->Post([weak = weak_from_this()] {
    if (auto self = weak.lock(); self && !self->destroyed_) self->onAdClicked.Invoke();
  });
}

// Off screen, the strip is deactivated and kept for reuse unless the view is destroyed. On screen,
// an existing strip is reactivated, and a new one is built only when there is none.
void BannerView::Refresh() {
  AdService* service = AdService::Current();
  if (!service) return;
  if (!OnScreen()) {
    if (SceneObject* s = strip_.Get()) s->SetActive(false);
    if (destroyed_) service->DestroyStrip(strip_);
    return;
  }
  if (SceneObject* s = strip_.Get()) {
    s->SetActive(true);
    return;
  }
  // A 300x250 ad is labelled as a rectangle and a 320x50 one as a banner. The label is fixed when
  // the strip is built, so a later load does not change it.
  const bool rectangle = size_.height >= kMediumRectangleSize.height;
  const std::string label = std::string(rectangle ? "AD rectangle " : "AD banner ") +
                            std::to_string(size_.width) + "x" + std::to_string(size_.height) + "  " +
                            response_.adapter;
  strip_ = service->CreateStrip(size_, position_, label, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->Click();
  });
}

}  // namespace platform::ads
