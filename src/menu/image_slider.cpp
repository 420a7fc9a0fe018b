/*
 * Runs an endless loop that starts one fade-in, zoom and fade-out per interval without waiting for
 * it to end. With the default timings a picture animates for 1 + 2 + 1 = 4 seconds and a new one
 * starts every 2, so two overlap. Each transition leaves its picture at alpha 0 and scale 1.
 */
#include "menu/image_slider.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/image_view.h"

namespace game {

using platform::ui::ImageView;
using platform::ui::RectLayout;

namespace {

void SetAlpha(const platform::Ref<RectLayout>& picture, float alpha) {
  if (RectLayout* r = picture.Get())
    if (ImageView* image = r->Owner().GetComponent<ImageView>()) image->color.a = alpha;
}

void SetScale(const platform::Ref<RectLayout>& picture, float s) {
  if (RectLayout* r = picture.Get()) r->GetTransform().localScale = {s, s, 1.0f};
}

}  // namespace

void ImageSlider::OnStart() {
  // An empty list must stop here, because StartSlideshow takes remainders by the picture count.
  if (imageTransforms.empty()) {
    platform::log::Error("ImageSlider on " + Owner().Path() + ": no pictures were provided");
    return;
  }
  StartSequence(StartSlideshow());
}

platform::Sequence ImageSlider::StartSlideshow() {
  const int count = static_cast<int>(imageTransforms.size());
  // Scene data may hold any index; keep it a valid picture so the modulo below stays in range.
  currentIndex = ((currentIndex % count) + count) % count;
  for (;;) {
    // The slideshow opens with the picture after currentIndex: with 3 pictures and index 0 the
    // order is 1, 2, 0.
    const int next = (currentIndex + 1) % count;
    StartSequence(TransitionImages(currentIndex, next));
    co_await platform::Wait(slideInterval);
    currentIndex = next;
  }
}

platform::Sequence ImageSlider::TransitionImages(int /*current*/, int next) {
  const platform::Ref<RectLayout> picture = imageTransforms[static_cast<std::size_t>(next)];
  float t = 0.0f;
  // A duration of 0 skips the loop, and with it the division.
  while (t < fadeInDuration) {
    SetAlpha(picture, t / fadeInDuration);
    co_await platform::NextFrame();
    t += platform::Time::DeltaTime();
  }
  SetAlpha(picture, 1.0f);
  t = 0.0f;
  while (t < zoomInDuration) {
    SetScale(picture, 1.0f + 0.5f * std::min(t / zoomInDuration, 1.0f));
    co_await platform::NextFrame();
    t += platform::Time::DeltaTime();
  }
  SetScale(picture, 1.5f);
  t = 0.0f;
  while (t < fadeOutDuration) {
    SetAlpha(picture, 1.0f - std::min(t / fadeOutDuration, 1.0f));
    co_await platform::NextFrame();
    t += platform::Time::DeltaTime();
  }
  SetAlpha(picture, 0.0f);
  SetScale(picture, 1.0f);
}

}  // namespace game
