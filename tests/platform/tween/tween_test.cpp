/*
 * Drives the tween library through whole world frames and checks the values it writes. Calls such
 * as LocalMove, Scale or To start a tween and return something to set its ease, delay, loops and
 * callbacks on; the tween stage of each frame, which comes after the frame hooks, then moves it
 * on. Tweens can end by completing, by being killed or replaced, or when their target is
 * destroyed. The system that holds them belongs to the current World, while the default ease is
 * global and has to be put back after each test.
 */
#include "platform/tween/tween.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/alloc_counter.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/data/scene_loader.h"
#include "platform/tween/register_tween_types.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/tween_system.h"

using namespace platform;
namespace tw = platform::tween;

namespace {

// A target with plain fields, to tween values that are not part of a Transform.
struct Lamp : Component {
  float intensity = 1.0f;
  glm::vec2 offset{0.0f};
};

float Intensity(const Lamp& l) {
  return l.intensity;
}
void SetIntensity(Lamp& l, float v) {
  l.intensity = v;
}

// Starts `work` in its physics step or frame hook, as game components start their tweens.
struct Starter : Component {
  std::function<void()> onPhysics, onFrame;
  void OnPhysicsStep() override {
    if (onPhysics) onPhysics();
  }
  void OnFrame() override {
    if (onFrame) onFrame();
  }
};

class TweenTest : public ::testing::Test {
 protected:
  World world;
  Scene& scene = world.CreateScene("S");
  SceneObject& obj = scene.CreateObject("O");
  Transform& t = obj.GetTransform();

  // The default ease outlives the world, so a test that changes it would otherwise change the
  // curves of the tests after it.
  void TearDown() override { tw::SetDefaultEase(tw::Ease::OutQuad); }
  // 1/8 s frames keep the sums of frame times exact.
  void Frames(int n, float dt = 0.125f) {
    for (int i = 0; i < n; ++i)
      world.RunFrame(dt);
  }
};

TEST_F(TweenTest, DelayHoldsTheStartUntilItRunsOutAndTheStartValueIsReadThen) {
  // The delay of 0.5 s is four frames, so three frames leave the object untouched.
  tw::LocalMove(t, {8, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(tw::Ease::Linear);
  Frames(3);
  EXPECT_EQ(t.localPosition.x, 0.0f);
  t.localPosition.x = 4.0f;  // moved by someone else during the delay
  Frames(1);                 // the delay ends: start value 4
  EXPECT_FLOAT_EQ(t.localPosition.x, 4.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(t.localPosition.x, 6.0f) << "halfway from the value at the end of the delay";
  Frames(4);
  EXPECT_FLOAT_EQ(t.localPosition.x, 8.0f);
  EXPECT_FALSE(tw::IsTweening(t));
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesIgnoreIt) {
  SceneObject& other = scene.CreateObject("Menu");
  tw::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(tw::Ease::Linear);
  tw::LocalMove(other.GetTransform(), {1, 0, 0}, 1.0f).SetEase(tw::Ease::Linear).SetUnscaled();
  Time::SetTimeScale(0.5f);
  // Four frames are 0.5 s of real time but 0.25 s at half speed, hence 0.25 and 0.5.
  Frames(4);
  EXPECT_FLOAT_EQ(t.localPosition.x, 0.25f);
  EXPECT_FLOAT_EQ(other.GetTransform().localPosition.x, 0.5f);
  Time::SetTimeScale(0.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(t.localPosition.x, 0.25f) << "a paused game holds scaled tweens";
  EXPECT_FLOAT_EQ(other.GetTransform().localPosition.x, 1.0f);
}

TEST_F(TweenTest, UsesTheDefaultEaseUnlessOneIsSet) {
  tw::Scale(t, 2.0f, 1.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(t.localScale.x, 1.0f + tw::Evaluate(tw::Ease::OutQuad, 0.5f));
  tw::SetDefaultEase(tw::Ease::InCubic);
  // The first tween is only halfway; left alive, it would go on writing the same scale as the next
  // one.
  tw::Kill(t);
  t.localScale = glm::vec3(1.0f);
  tw::Scale(t, 2.0f, 1.0f);
  Frames(4);
  // InCubic at half time is 0.5³ = 0.125, added to the start value of 1.
  EXPECT_FLOAT_EQ(t.localScale.y, 1.125f);
}

TEST_F(TweenTest, ATweenStartedInAHookAdvancesInThatFramesTweenStage) {
  auto* starter = obj.AddComponent<Starter>();
  bool started = false;
  starter->onFrame = [&] {
    // The hook runs every frame; the flag keeps it to one tween.
    if (!started) tw::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(tw::Ease::Linear);
    started = true;
  };
  Frames(1);
  EXPECT_FLOAT_EQ(t.localPosition.x, 0.125f);
}

// Control surfaces restart a tween towards their deflection every physics step: the newest tween
// writes last each frame, so the surface keeps moving; replacing keeps a single live tween.
TEST_F(TweenTest, RestartingEveryPhysicsStepMovesTheSurfaceAndReplacingKeepsOneTween) {
  SceneObject& flapA = scene.CreateObject("FlapA");
  SceneObject& flapB = scene.CreateObject("FlapB");
  auto* starter = obj.AddComponent<Starter>();
  starter->onPhysics = [&] {
    // Each new tween starts from the angle reached so far, so the flap gains a little every frame,
    // although no single tween gets far.
    tw::LocalRotate(flapA.GetTransform(), {-40, 0, 0}, 2.0f);
    tw::LocalRotate(flapB.GetTransform(), {-40, 0, 0}, 2.0f).ReplaceOthers();
  };
  float lastA = 0.0f, lastB = 0.0f;
  for (int i = 0; i < 30; ++i) {
    world.RunFrame(0.02f);
    const float a = glm::degrees(glm::pitch(flapA.GetTransform().localRotation));
    const float b = glm::degrees(glm::pitch(flapB.GetTransform().localRotation));
    // The comparison starts from 0, so the very first frame must already turn the flap.
    EXPECT_LT(a, lastA) << "frame " << i;
    EXPECT_LT(b, lastB) << "frame " << i;
    lastA = a;
    lastB = b;
  }
  EXPECT_LT(lastB, -5.0f);
  EXPECT_TRUE(tw::IsTweening(flapB));
  // 30 frames of 0.02 s are 0.6 s, so none of the 2 s tweens on A has finished.
  EXPECT_EQ(tw::ActiveCount(), 30 + 1) << "every started tween on A still runs; B keeps only its newest";
}

TEST_F(TweenTest, ReplacingLeavesOtherAxesAndOtherPropertiesAlone) {
  tw::LocalMoveX(t, 5, 1.0f);
  tw::Scale(t, 3.0f, 1.0f);
  tw::LocalMoveY(t, 5, 1.0f).ReplaceOthers();
  // The Y move shares no axis with the X move or the scale, so all three stay.
  EXPECT_EQ(tw::ActiveCount(), 3);
  tw::LocalMove(t, {1, 1, 1}, 1.0f).ReplaceOthers();
  EXPECT_EQ(tw::ActiveCount(), 2) << "a full move replaces both single-axis moves";
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCompleteOnce) {
  SceneObject& other = scene.CreateObject("Yoyo");
  int completed = 0;
  tw::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(tw::Ease::Linear).SetLoops(2).OnComplete([&] { ++completed; });
  tw::LocalMove(other.GetTransform(), {1, 0, 0}, 0.5f)
      .SetEase(tw::Ease::Linear)
      .SetLoops(2, tw::LoopType::Yoyo)
      .OnComplete([&] { ++completed; });
  Frames(6);  // 0.75 s: in the second loop
  // Here both loop types pass through 0.5, one going up and the other coming back; the next frame
  // tells them apart.
  EXPECT_FLOAT_EQ(t.localPosition.x, 0.5f);
  EXPECT_FLOAT_EQ(other.GetTransform().localPosition.x, 0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(t.localPosition.x, 0.75f) << "restart climbs again";
  EXPECT_FLOAT_EQ(other.GetTransform().localPosition.x, 0.25f) << "yoyo comes back";
  Frames(10);
  EXPECT_FLOAT_EQ(t.localPosition.x, 1.0f);
  // An even number of yoyo loops ends where it began, so the final value is the start and not the
  // target.
  EXPECT_FLOAT_EQ(other.GetTransform().localPosition.x, 0.0f);
  EXPECT_EQ(completed, 2);

  // A loop count of -1 never runs out: 100 frames are 12.5 s, or 50 loops of 0.25 s.
  auto forever = tw::LocalMove(t, {2, 0, 0}, 0.25f).SetLoops(-1, tw::LoopType::Yoyo);
  Frames(100);
  EXPECT_TRUE(forever.IsActive());
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
  SceneObject& doomed = scene.CreateObject("Doomed");
  auto* lamp = obj.AddComponent<Lamp>();
  int completed = 0;
  auto move = tw::LocalMove(doomed.GetTransform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
  tw::To(*lamp, &Intensity, &SetIntensity, 5.0f, 1.0f).OnComplete([&] { ++completed; });
  Frames(2);
  // One tween loses its whole object and the other only its component; in both cases the callback
  // must stay silent.
  Destroy(doomed);
  Destroy(*lamp);
  Frames(20);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetByIdAndByHandle) {
  SceneObject& other = scene.CreateObject("Other");
  int completed = 0;
  auto onDone = [&] { ++completed; };
  tw::LocalMove(t, {4, 0, 0}, 1.0f).OnComplete(onDone);
  tw::Scale(t, 2.0f, 1.0f).OnComplete(onDone);
  auto spin = tw::LocalRotate(other.GetTransform(), {0, 90, 0}, 1.0f).SetId(7).OnComplete(onDone);
  tw::Scale(other.GetTransform(), 3.0f, 1.0f).SetId(7).OnComplete(onDone);
  Frames(1);

  // Killing by object also reaches the tweens on its transform: the move and the scale.
  EXPECT_EQ(tw::Kill(obj), 2);
  EXPECT_FALSE(tw::IsTweening(t));
  EXPECT_EQ(completed, 0) << "a plain kill does not complete";

  // With complete set, each tween first jumps to its end value and runs its callback, so the count
  // rises by two.
  EXPECT_EQ(tw::KillById(7, /*complete=*/true), 2);
  EXPECT_EQ(completed, 2);
  EXPECT_FLOAT_EQ(other.GetTransform().localScale.x, 3.0f) << "completing jumps to the end";
  EXPECT_NEAR(other.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_FALSE(spin.IsActive());

  auto h = tw::LocalMove(t, {1, 1, 1}, 1.0f);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  const glm::vec3 held = t.localPosition;
  Frames(10);
  EXPECT_EQ(t.localPosition, held);
}

TEST_F(TweenTest, CallbacksMayChainTweensAndKillDuringTheStage) {
  std::vector<int> order;
  // The callback runs inside the tween stage and changes the set of tweens being stepped. The
  // chained move is killed before it can record 2, while the scale starts after the kill and
  // records 3.
  tw::LocalMove(t, {1, 0, 0}, 0.25f).OnComplete([&] {
    order.push_back(1);
    tw::LocalMove(t, {0, 0, 0}, 0.25f).OnComplete([&] { order.push_back(2); });
    tw::Kill(t);  // kills the tween just started too
    tw::Scale(t, 2.0f, 0.25f).OnComplete([&] { order.push_back(3); });
  });
  Frames(8);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_FLOAT_EQ(t.localScale.x, 2.0f);
}

TEST_F(TweenTest, ValueTweensGoThroughTheGetterAndSetter) {
  auto* lamp = obj.AddComponent<Lamp>();
  tw::To(*lamp, &Intensity, &SetIntensity, 5.0f, 1.0f).SetEase(tw::Ease::Linear);
  // A relative end value is added to the start. The offset starts at zero, so after 0.25 of 0.5 s
  // it is half of (2, -2).
  tw::To(
      *lamp, [](const Lamp& l) { return l.offset; }, [](Lamp& l, glm::vec2 v) { l.offset = v; },
      glm::vec2(2, -2), 0.5f)
      .SetEase(tw::Ease::Linear)
      .SetRelative();
  Frames(2);
  // A quarter of the way from 1 to 5 is 2.
  EXPECT_FLOAT_EQ(lamp->intensity, 2.0f);
  EXPECT_EQ(lamp->offset, glm::vec2(1, -1));
  EXPECT_TRUE(tw::IsTweening(*lamp));
  EXPECT_FALSE(tw::IsTweening(obj)) << "value tweens belong to the component, not its object";
}

TEST_F(TweenTest, RotationModesAndLookAt) {
  SceneObject& beyond = scene.CreateObject("Beyond");
  SceneObject& looker = scene.CreateObject("Looker");
  t.SetLocalEulerAngles({0, 350, 0});
  tw::LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(tw::Ease::Linear);
  // This mode keeps the full 720 degrees, where the default mode turns the short way and would see
  // no turn at all.
  tw::LocalRotate(beyond.GetTransform(), {0, 720, 0}, 1.0f, tw::RotateMode::FastBeyond360)
      .SetEase(tw::Ease::Linear);
  looker.GetTransform().localPosition = {1, 0, 0};
  tw::LookAt(looker.GetTransform(), {1, 5, 5}, 1.0f);
  Frames(2);
  EXPECT_NEAR(beyond.GetTransform().LocalEulerAngles().y, 180.0f, 1e-2f) << "a quarter of two turns";
  Frames(2);
  const float y = t.LocalEulerAngles().y;
  // The angle may read as just above 0 or just below 360, so the nearer side counts.
  EXPECT_NEAR(std::min(y, 360.0f - y), 0.0f, 1e-2f) << "the short way from 350 to 10 passes 0";
  Frames(4);
  EXPECT_NEAR(t.LocalEulerAngles().y, 10.0f, 1e-2f);
  // The looker stands at (1, 0, 0) and looks at (1, 5, 5), which leaves the direction (0, 5, 5).
  const glm::vec3 fwd = looker.GetTransform().Forward();
  EXPECT_NEAR(glm::dot(fwd, glm::normalize(glm::vec3(0, 5, 5))), 1.0f, 1e-5f);
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStartAndStayInBounds) {
  SceneObject& shaker = scene.CreateObject("Shaker");
  Transform& s = shaker.GetTransform();
  s.localPosition = {10, 10, 0};
  t.localScale = glm::vec3(1.0f);
  // A fixed seed makes the shake the same on every run.
  random::Seed(3);
  tw::PunchScale(t, glm::vec3(1.4f), 0.3f, 2, 0.0f);
  tw::ShakePosition(s, 0.5f, glm::vec3(2.0f), 8, 5.0f, /*snapping=*/true, /*fadeOut=*/false);
  float peak = 1.0f, low = 1.0f;
  bool moved = false;
  // 40 frames at 60 per second are about 0.67 s, longer than both the 0.3 s punch and the 0.5 s
  // shake.
  for (int i = 0; i < 40; ++i) {
    world.RunFrame(1.0f / 60.0f);
    peak = std::max(peak, t.localScale.x);
    low = std::min(low, t.localScale.x);
    const glm::vec3 off = s.localPosition - glm::vec3(10, 10, 0);
    moved = moved || off != glm::vec3(0.0f);
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(std::abs(off[k]), 2.0f);
      EXPECT_EQ(off[k], std::round(off[k])) << "snapping keeps whole units";
    }
  }
  EXPECT_GT(peak, 2.0f);
  EXPECT_GE(low, 1.0f) << "no elasticity: never shrinks below the start";
  EXPECT_TRUE(moved);
  // Compared exactly: at the end the stored start value has to be back, not one that drifted near
  // it.
  EXPECT_EQ(t.localScale, glm::vec3(1.0f));
  EXPECT_EQ(s.localPosition, glm::vec3(10, 10, 0));
}

TEST_F(TweenTest, StartingTweensAllocatesNothingOnceThePoolIsWarm) {
  std::vector<SceneObject*> flaps;
  for (int i = 0; i < 10; ++i)
    flaps.push_back(&scene.CreateObject("Flap"));
  auto* lamp = obj.AddComponent<Lamp>();
  auto* starter = obj.AddComponent<Starter>();
  int completions = 0;
  starter->onPhysics = [&] {
    for (SceneObject* f : flaps)
      tw::LocalRotate(f->GetTransform(), {-40, 0, 0}, 0.5f);
    tw::To(*lamp, &Intensity, &SetIntensity, 5.0f, 0.5f).OnComplete([&completions] { ++completions; });
  };
  // Each tween lives 0.5 s and the warm-up lasts 1.2 s, so by its end tweens finish as fast as new
  // ones start.
  for (int i = 0; i < 60; ++i)
    world.RunFrame(0.02f);  // the pool grows to the steady count
  const auto capacity = tw::TweenSystem::Current().Capacity();
  const auto before = platform::app::AllocationCount();
  for (int i = 0; i < 120; ++i)
    world.RunFrame(0.02f);
  // Allocations may not be counted in every build; the capacity check below holds without the
  // counter.
  if (platform::app::AllocationCounting()) {
    EXPECT_EQ(platform::app::AllocationCount() - before, 0u);
  }
  EXPECT_EQ(tw::TweenSystem::Current().Capacity(), capacity);
  // Shows that tweens really ran to their end, so the absence of allocations is not due to idle
  // frames.
  EXPECT_GT(completions, 100);
}

TEST(TweenWorld, TheSystemDiesWithItsWorldAndANewWorldStartsClean) {
  tw::Handle old;
  {
    World first;
    SceneObject& o = first.CreateScene("A").CreateObject("O");
    old = tw::LocalMove(o.GetTransform(), {1, 0, 0}, 10.0f);
    first.RunFrame(0.1f);
    EXPECT_TRUE(old.IsActive());
  }
  World second;
  // Asking for the existing system does not create one, so a new world has none until its first
  // tween starts.
  EXPECT_EQ(tw::TweenSystem::Existing(), nullptr);
  SceneObject& o = second.CreateScene("B").CreateObject("O");
  tw::LocalMove(o.GetTransform(), {1, 0, 0}, 0.5f).SetEase(tw::Ease::Linear);
  // Checked while the new world has a tween of its own, so an old handle that mistook it for its
  // own would be noticed.
  EXPECT_FALSE(old.IsActive());
  second.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(o.GetTransform().localPosition.x, 0.5f) << "the new world runs its own tween stage";
}

TEST_F(TweenTest, SceneConfiguredAnimationRestartsFromItsFirstStart) {
  tw::RegisterTweenTypes();
  std::string error;
  auto tree = BuildObjectTree(Json::parse(R"({"name": "Card", "components": [{"type": "TweenAnimation",
      "animationType": "LocalMove", "endValue": [0, 200, 0], "duration": 0.5, "ease": "Linear",
      "autoPlay": false}]})"),
                              "test", &error);
  ASSERT_TRUE(tree) << error;
  SceneObject& card = scene.AdoptRoot(std::move(tree));
  auto* anim = card.GetComponent<tw::TweenAnimation>();
  anim->Play();
  Frames(4);
  EXPECT_FLOAT_EQ(card.GetTransform().localPosition.y, 200.0f);
  // The object is at 200 now; a restart that took this as its start would not move back to 0.
  anim->Restart();
  EXPECT_FLOAT_EQ(card.GetTransform().localPosition.y, 0.0f);
  Frames(2);
  // Two frames are 0.25 s, half of the 0.5 s duration, so a linear move to 200 stands at 100.
  EXPECT_FLOAT_EQ(card.GetTransform().localPosition.y, 100.0f);
  EXPECT_TRUE(anim->IsPlaying());
}

}  // namespace
