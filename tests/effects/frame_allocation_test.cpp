/*
 * Replaces the program's operator new with one that counts, and uses it to show that a busy flight
 * scene runs without taking heap memory. The test sets up terrain, jets with particles, trails and
 * shadows, two camera effects and a UI layer. It flies 120 frames so that buffers can reach their
 * size, then compares the counter before and after 60 more. The count covers the whole program, so
 * nothing else may allocate between the two readings.
 */
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "platform/render/blob_shadow.h"
#include "platform/render/gl_fixture.h"
#include "platform/render/particle_system.h"
#include "platform/render/sample_scene.h"
#include "platform/render/trail_renderer.h"

#include "effects/bloom_effect.h"
#include "effects/radial_blur.h"

// Counts every operator new of this program, to show that a running frame allocates nothing. Sanitizer
// builds keep their own allocator, and the test is skipped there.
#if defined(__SANITIZE_ADDRESS__)
#define SKYLARK_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYLARK_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef SKYLARK_COUNTS_ALLOCATIONS
#define SKYLARK_COUNTS_ALLOCATIONS 1
#endif

namespace {
// Atomic because any thread may allocate. It stands outside the condition below so that the test
// compiles either way.
std::atomic<long> gAllocations{0};
}  // namespace

#if SKYLARK_COUNTS_ALLOCATIONS
// Array and nothrow forms call this one by default and so are counted too; direct calls to malloc
// are not.
void* operator new(std::size_t n) {
  ++gAllocations;
  // malloc may return null for zero bytes, which would look like a failure here, so an empty
  // request takes one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both forms of delete are replaced along with new, because memory from malloc has to go back
// through free.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#endif

using namespace platform;
using namespace platform::render;

namespace {

struct FrameAllocationTest : GlFixture {
  FrameAllocationTest() : GlFixture({320, 180}) {}
};

TEST_F(FrameAllocationTest, AFlightFrameAllocatesNothingOnceRunning) {
  if (!SKYLARK_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is in charge";
  Scene& s = world.CreateScene("Flight");
  sample::AddTerrain(s, 800.0f, 65);
  sample::AddSun(s);
  auto* cam = sample::AddCamera(s, {0, 90, -60}, {0, 60, 40});
  auto* blur = cam->Owner().AddComponent<game::RadialBlur>();
  blur->blurMaterial = std::make_shared<Material>("radial_blur");
  cam->Owner().AddComponent<game::BloomEffect>();
  auto jet = sample::JetMesh();
  auto paint = std::make_shared<Material>("lit");
  std::vector<SceneObject*> planes;
  for (int i = 0; i < 5; ++i) {
    auto& p = s.CreateObject("Jet");
    auto* r = p.AddComponent<MeshRenderer>();
    r->mesh = jet;
    r->material = paint;
    p.AddComponent<ParticleSystem>()->emissionRate = 40;
    p.AddComponent<TrailRenderer>()->minVertexDistance = 0.1f;
    p.AddComponent<BlobShadow>();
    planes.push_back(&p);
  }
  ui::Image font;
  font.width = font.height = 8;
  font.channels = 1;
  font.pixels.assign(64, 255);
  renderer->SetImageSource([&](ui::TextureId) { return &font; });
  renderer->SetUiSource([](glm::ivec2, ui::DrawList& out) {
    // Makes 50 separate triangles with three vertices of their own, so triangle 2 uses indices 6,
    // 7 and 8. The total of 150 indices has to match the count in the command below.
    for (std::uint32_t q = 0; q < 50; ++q) {
      const float x = static_cast<float>(q) * 6.0f;
      out.vertices.push_back({{x, 4}, {0, 0}, {255, 255, 255, 255}});
      out.vertices.push_back({{x + 4, 4}, {1, 0}, {255, 255, 255, 255}});
      out.vertices.push_back({{x + 4, 12}, {1, 1}, {255, 255, 255, 255}});
      out.indices.insert(out.indices.end(), {q * 3, q * 3 + 1, q * 3 + 2});
    }
    out.commands.push_back({1, 0, 150, {0, 0, 200, 100}, true});
  });
  // Kept outside the lambda so that the second flight goes on from z = 120. Starting again at 0
  // would make the jets and their trails jump back.
  int frame = 0;
  auto fly = [&](int frames, float weave) {
    for (int f = 0; f < frames; ++f, ++frame) {
      const float t = static_cast<float>(frame);
      for (std::size_t i = 0; i < planes.size(); ++i)
        planes[i]->GetTransform().localPosition = {static_cast<float>(i) * 10.0f + weave * std::sin(t * 0.2f),
                                                   60.0f, t};
      world.RunFrame(1.0f / 60.0f);
    }
  };
  fly(120, 0.0f);  // first uploads, pools and particle counts settle
  const long before = gAllocations.load();
  ASSERT_GT(before, 0) << "the counter sees the set-up";
  fly(60, 3.0f);  // weaving: trails drawn through many more points than on the straight
  EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
