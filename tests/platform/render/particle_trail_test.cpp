/*
 * Checks how particle systems and trails behave over simulated time, without a window or renderer.
 * The particle cases share a fixture with one emitter and move time either with whole world frames
 * or by calling Simulate directly. The trail cases run no world frames: they move the object, then
 * hand Update a clock of their own, so each point's age is known exactly. Drawing is covered as
 * far as the choice of points, where the indices PointsToDraw picks are measured against the path
 * flown.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"

using namespace platform;
using namespace platform::render;

namespace {

// At 10 particles a second living 5 s each, emission alone levels off near 50 alive. The system
// plays without a call to Play.
struct ParticleTest : ::testing::Test {
  World world;
  SceneObject* object = nullptr;
  ParticleSystem* ps = nullptr;
  void SetUp() override {
    object = &world.CreateScene("S").CreateObject("Emitter");
    ps = object->AddComponent<ParticleSystem>();
    ps->emissionRate = 10;
    ps->lifetime = 5;
  }
  // Frames are 0.02 s long, so 50 of them make one second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.RunFrame(0.02f);
  }
};

TEST_F(ParticleTest, EmitsAtItsRateLivesItsLifetimeAndStopsOnRequest) {
  Frames(50);  // 1 s
  EXPECT_NEAR(ps->ParticleCount(), 10, 1);
  EXPECT_TRUE(ps->IsPlaying());
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  const int before = ps->ParticleCount();
  Frames(50);
  EXPECT_EQ(ps->ParticleCount(), before) << "stopping ends emission, not the live particles";
  // 210 frames are 4.2 s. With the 1 s already run since Stop, even the youngest particle is over
  // 5.2 s old.
  Frames(210);
  EXPECT_EQ(ps->ParticleCount(), 0) << "all have outlived their 5 s";
  ps->Emit(30);
  EXPECT_EQ(ps->ParticleCount(), 30) << "a burst spawns while stopped";
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);

  // The cap of 5 stays in force for the one-shot below, where 0.5 s at 10 a second comes to 5
  // particles as well.
  ps->maxParticles = 5;
  ps->Emit(50);
  EXPECT_EQ(ps->ParticleCount(), 5);
  ps->Clear();
  ps->looping = false;
  ps->duration = 0.5f;
  ps->Play();
  // One second is twice the duration but well short of the 5 s lifetime, so emission has ended
  // while its particles are still alive.
  Frames(50);
  EXPECT_FALSE(ps->IsPlaying()) << "a one-shot stops emitting after its duration";
  EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(ParticleTest, MotionFollowsSpeedGravityAndItsSimulationSpace) {
  // Stopped and emptied first, so the single particle from Emit is the one at index 0. With no
  // spread in angle or speed its velocity can be predicted exactly.
  ps->Stop(true);
  ps->spreadAngle = 0;
  ps->speedSpread = 0;
  ps->startSpeed = 10;
  ps->gravity = 1;
  object->GetTransform().SetEulerAngles({0, 90, 0});  // forward is +X
  ps->Emit(1);
  ps->Simulate(1.0f);
  const auto& p = ps->Particles()[0];
  EXPECT_NEAR(p.velocity.x, 10.0f, 1e-3f);
  EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
  EXPECT_NEAR(ps->SizeOf(p), 1.0f, 1e-5f);
  // Size and colour follow from the particle's age and the current settings, so end values set
  // after its birth still count: 1 + (3 - 1) * 1/5 = 1.4, and alpha 1 - 1/5 = 0.8.
  ps->endSize = 3;
  ps->endColor = {0, 0, 0, 0};
  EXPECT_NEAR(ps->SizeOf(p), 1.4f, 1e-5f) << "a fifth of its life";
  EXPECT_NEAR(ps->ColorOf(p).a, 0.8f, 1e-5f);

  // World-space particles stay behind when the emitter moves; local ones move with it.
  const glm::vec3 before = ps->WorldPosition(p);
  // No time passes between the two readings, so any difference could come only from the emitter's
  // move.
  object->GetTransform().localPosition += glm::vec3(0, 0, 100);
  EXPECT_EQ(ps->WorldPosition(p), before);
  ps->Stop(true);
  ps->simulationSpace = SimulationSpace::Local;
  ps->Emit(1);
  const glm::vec3 local = ps->WorldPosition(ps->Particles()[0]);
  object->GetTransform().localPosition += glm::vec3(0, 0, 100);
  EXPECT_NEAR(ps->WorldPosition(ps->Particles()[0]).z, local.z + 100, 1e-3f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
  // Each run uses a fresh second system on the same object, seeded before it emits. Positions are
  // copied out before that system is destroyed, and compared exactly, without a tolerance.
  auto run = [&](std::uint32_t seed) {
    ps->Stop(true);
    ps->seed = seed;
    auto* q = object->AddComponent<ParticleSystem>();
    q->seed = seed;
    q->spreadAngle = 45;
    q->Emit(20);
    q->Simulate(0.5f);
    std::vector<glm::vec3> out;
    for (const auto& p : q->Particles())
      out.push_back(p.position);
    Destroy(*q);
    world.RunFrame(0.0f);
    return out;
  };
  EXPECT_EQ(run(42), run(42));
  EXPECT_NE(run(42), run(43));
}

// A burst from a ring's rim starts on its circle, about the forward axis, and leaves the hole empty.
TEST_F(ParticleTest, ABurstFromTheRimStartsOnTheCircleAboutTheForwardAxis) {
  object->GetTransform().localPosition = {100, 50, 0};
  object->GetTransform().SetEulerAngles({0, 90, 0});  // forward along world +x
  ps->shapeRadius = 18;
  ps->fromRim = true;
  ps->startSpeed = 0;
  ps->Emit(64);
  // Stops here on a wrong count, as the loop below would pass on an empty list.
  ASSERT_EQ(ps->ParticleCount(), 64);
  for (const ParticleSystem::Particle& p : ps->Particles()) {
    // Forward is world x, so the ring lies in the y-z plane: no offset along x, and 18 m from the
    // centre in every direction.
    const glm::vec3 d = ps->WorldPosition(p) - glm::vec3(100, 50, 0);
    EXPECT_NEAR(d.x, 0, 1e-3f) << "in the ring's plane";
    EXPECT_NEAR(glm::length(d), 18, 1e-3f) << "on its edge";
  }
}

TEST(TrailTest, PointsAreSpacedExpireAndStopWhenNotEmitting) {
  World world;
  auto& o = world.CreateScene("S").CreateObject("Wingtip");
  auto* trail = o.AddComponent<TrailRenderer>();
  trail->time = 2.0f;
  trail->minVertexDistance = 1.0f;
  double now = 0;
  auto step = [&](glm::vec3 move) {
    o.GetTransform().localPosition += move;
    now += 0.125;
    trail->Update(now);
  };
  // The first update places a point at 0.4 m. The next comes at 1.6 m, since 1.2 m is only 0.8 m
  // on, and the fifth step ends 0.4 m past that.
  for (int i = 0; i < 5; ++i)
    step({0.4f, 0, 0});  // 0.4 m a step: a point every third step
  EXPECT_EQ(trail->PointCount(), 2);
  for (int i = 0; i < 5; ++i)
    step({2, 0, 0});
  EXPECT_EQ(trail->PointCount(), 7);
  trail->emitting = false;
  o.GetTransform().localPosition += glm::vec3(5, 0, 0);
  // The first point dates from 0.125 s and is 2.175 s old here; the second, from 0.5 s, is only
  // 1.8 s old. The 5 m move would have earned a point had the trail been emitting.
  trail->Update(2.3);
  EXPECT_EQ(trail->PointCount(), 6) << "only the first is past its 2 s; none is added";
  trail->Update(10.0);
  EXPECT_EQ(trail->PointCount(), 0);
  // Brings the step clock level with the last Update, so time does not run backwards.
  now = 10.0;

  trail->emitting = true;
  trail->time = 1000;
  // Each 2 m step earns a point and the long lifetime keeps age out of it, so ten points more than
  // the cap must push out old ones.
  for (int i = 0; i < TrailRenderer::kMaxPoints + 10; ++i)
    step({2, 0, 0});
  EXPECT_EQ(trail->PointCount(), TrailRenderer::kMaxPoints);
  EXPECT_EQ(trail->PointAt(trail->PointCount() - 1).position, o.GetTransform().Position())
      << "the newest is kept";
}

// The ribbon is drawn through few points where the path runs straight and through enough where it
// turns to stay on the path flown.
TEST(TrailTest, RibbonsSkipPointsOnlyWhereThePathRunsStraight) {
  World world;
  auto& o = world.CreateScene("S").CreateObject("Wingtip");
  auto* trail = o.AddComponent<TrailRenderer>();
  trail->time = 100.0f;
  trail->startWidth = 0.5f;  // drawn within 5 cm of the path
  trail->minVertexDistance = 0.5f;
  double now = 0;
  auto fly = [&](glm::vec3 at) {
    o.GetTransform().localPosition = at;
    trail->Update(now += 1.0 / 60.0);
  };
  std::vector<int> drawn;
  for (int i = 0; i < 60; ++i)
    fly({0, 0, static_cast<float>(i)});
  trail->PointsToDraw(o.GetTransform().Position(), drawn);
  ASSERT_EQ(trail->PointCount(), 60);
  EXPECT_EQ(drawn.front(), 0);
  // Stored points have indices 0 to 59; an index equal to PointCount stands for the head position
  // passed in.
  EXPECT_EQ(drawn.back(), 60) << "ends where the wing tip is";
  EXPECT_LE(drawn.size(), 7u) << "a straight run takes a piece each " << TrailRenderer::kMaxPieceSpan
                              << " points";
  for (std::size_t i = 1; i < drawn.size(); ++i)
    EXPECT_LE(drawn[i] - drawn[i - 1], TrailRenderer::kMaxPieceSpan);

  // Into a 50 m circle: every place flown stays within 5 cm of the line drawn.
  trail->Clear();
  // Each step turns 1/50 radian on a 50 m radius, about 1 m of path. A chord of length s strays s
  // * s / 400 from this circle: 4 m gives 4 cm, 5 m already 6.25 cm, so pieces must stay short.
  for (int i = 0; i < 120; ++i) {
    const float a = static_cast<float>(i) / 50.0f;
    fly(glm::vec3(-50, 0, 0) + 50.0f * glm::vec3(std::cos(a), 0, std::sin(a)));
  }
  const glm::vec3 head = o.GetTransform().Position();
  trail->PointsToDraw(head, drawn);
  EXPECT_LT(drawn.size(), 60u);
  auto at = [&](int k) { return k < trail->PointCount() ? trail->PointAt(k).position : head; };
  for (int k = 0; k < trail->PointCount(); ++k) {
    // Takes the distance to the closest of all drawn pieces, clamped to each piece's ends so that
    // its extension beyond them does not count.
    float nearest = 1e9f;
    for (std::size_t i = 0; i + 1 < drawn.size(); ++i) {
      const glm::vec3 a = at(drawn[i]), ab = at(drawn[i + 1]) - a;
      const float t = std::clamp(glm::dot(at(k) - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      nearest = std::min(nearest, glm::length(a + t * ab - at(k)));
    }
    EXPECT_LE(nearest, 0.05f) << "point " << k;
  }

  // The same circle seen from 500 m, where 1 m spans 2 pixels: a point may stray a quarter of a metre,
  // so far fewer points are drawn.
  const std::size_t near = drawn.size();
  // The eye is about 502 m from every point of the circle, which allows 0.5 * 502 / 1000, or 0.25
  // m. Chords of 10 m fit within that, against 4 m before, hence less than half the points.
  const glm::vec3 eye(-50, 500, 0);
  trail->PointsToDraw(head, drawn, eye, 1000.0f);
  EXPECT_LT(drawn.size() * 2, near);
  for (std::size_t i = 0; i + 1 < drawn.size(); ++i)
    for (int k = drawn[i] + 1; k < drawn[i + 1]; ++k) {
      // Stricter than the check above: a skipped point is measured against the very piece that
      // spans it, not the nearest one.
      const glm::vec3 a = at(drawn[i]), ab = at(drawn[i + 1]) - a;
      const float t = std::clamp(glm::dot(at(k) - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      EXPECT_LE(glm::length(a + t * ab - at(k)), 0.5f * glm::length(at(k) - eye) / 1000.0f) << "point " << k;
    }
}

}  // namespace
