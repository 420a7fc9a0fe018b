#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/ui/rect_layout.h"

namespace game {

// A decorative slideshow: every slideInterval the next picture fades in, slowly zooms and fades out,
// overlapping the one before it. Runs from its first frame while its object is active.
class ImageSlider : public platform::Component {
 public:
  std::vector<platform::Ref<platform::ui::RectLayout>> imageTransforms;
  float slideInterval = 2.0f;
  float fadeInDuration = 1.0f;
  float zoomInDuration = 2.0f;
  float fadeOutDuration = 1.0f;
  std::int32_t currentIndex = 0;

 protected:
  void OnStart() override;

 private:
  platform::Sequence StartSlideshow();
  platform::Sequence TransitionImages(int current, int next);
};

}  // namespace game
