// Passing a ring or a balloon sets off its celebration (the ring's burst, the balloon's confetti).
// Seen from the camera the player flies with, it never fills more than a fifth of the screen, at a
// desktop window and at a tall phone, so the way on stays in view.

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/screen.h"

#include "bot/level_bot.h"
#include "level_fixture.h"
#include "missions/check_points.h"

using namespace game;
using platform::render::ParticleSystem;

namespace {

struct Shape {
  const char* name;
  glm::vec2 pixels;
};
void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.name;
}

// Share of the screen that the live particles of `systems` cover, as the renderer draws them:
// camera-facing squares of their size, none drawn nearer than the near clip. Counted on a grid of
// 8-pixel cells, so overlapping particles count once.
float Coverage(const std::vector<const ParticleSystem*>& systems, const platform::render::Camera& camera,
               glm::vec2 screen, std::vector<char>& cells) {
  const int cols = static_cast<int>(screen.x) / 8, rows = static_cast<int>(screen.y) / 8;
  cells.assign(static_cast<std::size_t>(cols * rows), 0);
  const platform::Transform& t = camera.GetTransform();
  const glm::vec3 eye = t.Position(), forward = t.Forward(), up = t.Up(), right = glm::cross(forward, up);
  const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const float aspect = screen.x / screen.y;
  for (const ParticleSystem* system : systems)
    for (const ParticleSystem::Particle& p : system->Particles()) {
      if (system->ColorOf(p).a < 0.05f) continue;  // faded out
      const glm::vec3 d = system->WorldPosition(p) - eye;
      const float z = glm::dot(d, forward);
      if (z < camera.nearClip) continue;
      const float half = system->SizeOf(p) * 0.5f;
      // Normalised screen position and half size, 0..1 across the screen, y down.
      const float sx = 0.5f + 0.5f * glm::dot(d, right) / (z * tanHalf * aspect);
      const float sy = 0.5f - 0.5f * glm::dot(d, up) / (z * tanHalf);
      const float hx = 0.5f * half / (z * tanHalf * aspect), hy = 0.5f * half / (z * tanHalf);
      const int x0 = std::max(0, static_cast<int>((sx - hx) * static_cast<float>(cols)));
      const int x1 = std::min(cols - 1, static_cast<int>((sx + hx) * static_cast<float>(cols)));
      const int y0 = std::max(0, static_cast<int>((sy - hy) * static_cast<float>(rows)));
      const int y1 = std::min(rows - 1, static_cast<int>((sy + hy) * static_cast<float>(rows)));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          cells[static_cast<std::size_t>(y * cols + x)] = 1;
    }
  return static_cast<float>(std::count(cells.begin(), cells.end(), 1)) / static_cast<float>(cols * rows);
}

class CelebrationCoverageTest : public LevelFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  void TearDown() override {
    platform::ui::SetScreenSize({1280, 720});
    LevelFixture::TearDown();
  }
};

TEST_P(CelebrationCoverageTest, RingAndBalloonCelebrationsFillAtMostAFifthOfTheScreen) {
  const glm::vec2 screen = GetParam().pixels;
  platform::ui::SetScreenSize(screen);
  // The bot's scene may be unloaded once the level is over: hold it by a reference that says so.
  platform::Ref<LevelBot> bot = world.FindScene("Boot")->CreateObject("Bot").AddComponent<LevelBot>();
  bot->levels = {{0, 0}};
  bot->quitWhenDone = false;
  ASSERT_TRUE(StartLevel(0, 0));

  // The first level has rings and a balloon: each celebration's particles.
  std::vector<CheckPoints*> checkpoints;
  GameManager::instance->theLevel->GetComponentsInChildren(checkpoints, true);
  std::vector<const ParticleSystem*> celebrations;
  int rings = 0, balloons = 0;
  for (CheckPoints* c : checkpoints) {
    if (c->setCheckPoint == CheckPointType::Flag && c->ringB) {
      celebrations.push_back(c->ringB.Get());
      ++rings;
    }
    if (c->setCheckPoint == CheckPointType::HotAirBalloon && c->celebrationSequence) {
      std::vector<ParticleSystem*> confetti;
      c->celebrationSequence->GetComponentsInChildren(confetti, true);
      celebrations.insert(celebrations.end(), confetti.begin(), confetti.end());
      balloons += !confetti.empty();
    }
  }
  ASSERT_GT(rings, 0);
  ASSERT_GT(balloons, 0);

  std::vector<char> cells;
  float worst = 0, worstAt = 0, t = 0;
  int celebrating = 0;
  int completed = 0;
  for (int frame = 0; frame < 60 * 180 && bot && !bot->Finished(); ++frame) {
    world.RunFrame(1.0f / 60.0f);
    if (bot) completed = bot->Completed();
    t += platform::Time::DeltaTime();
    const platform::render::Camera* camera = platform::render::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float c = Coverage(celebrations, *camera, screen, cells);
    celebrating += c > 0;
    if (c > worst) {
      worst = c;
      worstAt = t;
    }
  }
  EXPECT_EQ(completed, 1) << "the bot did not finish the level";
  EXPECT_GT(celebrating, 60) << "no celebration was seen";
  EXPECT_LE(worst, 0.2f) << "the celebration covered " << worst * 100 << "% of the screen, " << worstAt
                         << " s into the level";
}

INSTANTIATE_TEST_SUITE_P(Shapes, CelebrationCoverageTest,
                         ::testing::Values(Shape{"Wide16x9", {1280, 720}}, Shape{"TallPhone", {720, 1520}}),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

}  // namespace
