// The in-level HUD at a desktop 16:9 window, a tall phone held sideways and a 4:3 tablet: every
// control and gauge of the play panel, and the panels over it, stays on screen, big enough to tap, and
// clear of the others.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"

#include "level_fixture.h"
#include "missions/tutorials/speed_tutorial.h"

namespace {

using LevelHudLayoutTest = LevelFixture;

bool Overlap(glm::vec4 a, glm::vec4 b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST_F(LevelHudLayoutTest, PlayPanelControlsFitAndKeepApartAtEveryAspect) {
  ASSERT_TRUE(StartLevel(0, 0));
  // Paths under the HUD's canvas: the play panel's controls and gauges, and the panels drawn over it
  // (the countdown, the spray button, a lesson: the lessons share one place and show one at a time).
  const char* controls[] = {"Play/AltimeterFrame",
                            "Play/ProgressFrame",
                            "Play/PauseButton",
                            "Play/Speedometer",
                            "Play/ThrottleFrame",
                            "Play/LandingGear",
                            "Play/ControllerButtons",
                            "Play/CheckpointArrow",
                            "Timer",
                            "FireFight",
                            "Tutorial/SpeedLesson"};
  struct Screen {
    const char* name;
    glm::vec2 pixels;
  } screens[] = {{"16:9", {1280, 720}}, {"19.5:9", {2340, 1080}}, {"4:3", {1024, 768}}};
  platform::SceneObject* canvas = world.FindObject("HUD/Canvas");
  ASSERT_NE(canvas, nullptr);
  auto control = [&](const char* path) { return canvas->Find(path); };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    platform::ui::SetScreenSize(s.pixels);
    for (const char* c : controls)
      ASSERT_NE(control(c), nullptr) << c;
    // Shown only in some levels, some modes or from some height: all on at once here.
    // The lesson's own logic would hand over to the next one: only its place matters here.
    control("Tutorial/SpeedLesson")->GetComponent<game::SpeedTutorial>()->SetEnabled(false);
    for (const char* c : {"Play", "Play/LandingGear", "Play/ControllerButtons", "Play/ProgressFrame", "Timer",
                          "FireFight", "Tutorial", "Tutorial/SpeedLesson"})
      control(c)->SetActive(true);
    Frames(1);
    std::vector<glm::vec4> rects;
    for (const char* c : controls) {
      const glm::vec4 r = control(c)->GetComponent<platform::ui::RectLayout>()->ScreenRect();
      EXPECT_GE(r.x, 0) << c;
      EXPECT_GE(r.y, 0) << c;
      EXPECT_LE(r.x + r.z, s.pixels.x + 0.5f) << c;
      EXPECT_LE(r.y + r.w, s.pixels.y + 0.5f) << c;
      EXPECT_GE(std::min(r.z, r.w), 0.05f * s.pixels.y) << c << " is too small to tap";
      rects.push_back(r);
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(Overlap(rects[i], rects[j])) << controls[i] << " covers " << controls[j];
  }
}

}  // namespace
