/*
 * Runs an ImageSlider over a few pictures and reads alpha and scale to see which one is showing
 * and in what phase. A transition fades a picture in, zooms it, then fades it out and restores its
 * scale. The tests cover the order of turns, frames longer than a phase, and an empty slider.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/image_view.h"
#include "platform/ui/rect_layout.h"

#include "menu/image_slider.h"
#include "menu_fixture.h"

namespace {

using game::ImageSlider;
using platform::ui::ImageView;

class SlideshowTest : public MenuFixture {
 protected:
  // Same order as imageTransforms, so an index here is the picture's number.
  std::vector<ImageView*> images;

  ImageSlider& Slider(int pictures) {
    platform::SceneObject& host = canvas->CreateChild("Slides");
    auto* s = host.AddComponent<ImageSlider>();
    s->fadeInDuration = s->zoomInDuration = s->fadeOutDuration = 0.5f;
    for (int i = 0; i < pictures; ++i) {
      platform::SceneObject& p = host.CreateChild("Picture" + std::to_string(i));
      s->imageTransforms.emplace_back(p.AddComponent<platform::ui::RectLayout>());
      images.push_back(p.AddComponent<ImageView>());
      images.back()->color.a = 0.0f;
    }
    return *s;
  }
  // Pictures caught fading in now.
  std::vector<int> FadingIn() const {
    // A picture fading out matches this range too, so the caller has to sample during a fade-in.
    std::vector<int> out;
    for (std::size_t i = 0; i < images.size(); ++i)
      if (images[i]->color.a > 0.0f && images[i]->color.a < 1.0f) out.push_back(static_cast<int>(i));
    return out;
  }
};

TEST_F(SlideshowTest, PicturesTakeTurnsTwoSecondsApartStartingWithTheSecond) {
  Slider(3);
  const std::vector<int> expected = {1, 2, 0, 1};
  // Halfway through the 0.5 s fade-in. Later samples fall at 2.25, 4.25 and 6.25 s, after the
  // previous picture's three phases, about 1.5 s, are over.
  Seconds(0.25f);
  for (std::size_t turn = 0; turn < expected.size(); ++turn) {
    EXPECT_EQ(FadingIn(), std::vector<int>{expected[turn]}) << "turn " << turn;
    Seconds(2.0f);
  }
  // A finished picture rests at alpha 0 and scale 1.
  EXPECT_FLOAT_EQ(images[0]->color.a, 0.0f);
  EXPECT_FLOAT_EQ(images[0]->GetTransform().localScale.x, 1.0f);
}

TEST_F(SlideshowTest, FramesLongerThanAPhaseEndItAfterOneFrame) {
  ImageSlider& s = Slider(1);
  s.fadeInDuration = s.zoomInDuration = s.fadeOutDuration = 0.2f;
  // Keeps the next turn away from the four frames below, which cover 1.2 s.
  s.slideInterval = 10.0f;
  const float dt = 0.3f;
  Frames(1, dt);  // the transition's first frame: alpha 0
  EXPECT_FLOAT_EQ(images[0]->color.a, 0.0f);
  Frames(1, dt);  // fade-in over, zoom begins
  EXPECT_FLOAT_EQ(images[0]->color.a, 1.0f);
  Frames(1, dt);  // zoom over, fade-out begins
  EXPECT_FLOAT_EQ(images[0]->GetTransform().localScale.x, 1.5f);
  Frames(1, dt);  // fade-out over
  EXPECT_FLOAT_EQ(images[0]->color.a, 0.0f);
  EXPECT_FLOAT_EQ(images[0]->GetTransform().localScale.y, 1.0f);
}

TEST_F(SlideshowTest, NoPicturesLogsOnceAndStaysIdle) {
  platform::log::Capture log;
  canvas->CreateChild("Empty").AddComponent<ImageSlider>();
  // Spans several two-second turns, so an error repeated every turn would be counted.
  Seconds(5.0f);
  EXPECT_EQ(log.Count(platform::log::Level::Error), 1);
}

}  // namespace
