#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace platform;

namespace {

struct StepCounter : Component {
  int steps = 0;
  float lastDelta = 0;
  // During a step DeltaTime gives the step length instead of the frame's time, which the first
  // test compares with the fixed step.
  void OnPhysicsStep() override {
    ++steps;
    lastDelta = Time::DeltaTime();
  }
};

struct CountingPhysics : PhysicsService {
  // Borrowed from the test, which also lets the stages write to the same list.
  std::vector<std::string>* order;
  explicit CountingPhysics(std::vector<std::string>* o) : order(o) {}
  void Step(float) override { order->push_back("step"); }
  void DeliverContacts() override { order->push_back("contacts"); }
};

// The expected count is frames * frameDt * timeScale / fixedDt. In slow motion that is 60 * 1/60 *
// 0.2 = 0.2 s of scaled time, and 0.2 / 0.0008 = 250 steps.
TEST(FrameTest, PhysicsStepsFollowScaledTimeAndTheStepLength) {
  World world;
  auto* c = world.CreateScene("S").CreateObject("O").AddComponent<StepCounter>();
  struct Case {
    float timeScale, fixedDt, frameDt;
    int frames, expectedSteps;
  } cases[] = {
      {1.0f, 0.02f, 0.02f, 50, 50},                     // one step a frame
      {1.0f, 0.004f, 1 / 60.0f, 60, 250},               // the HUD's fine step
      {0.2f, 0.02f * 0.2f * 0.2f, 1 / 60.0f, 60, 250},  // slow motion keeps the real step rate
      {0.0f, 0.0f, 1 / 60.0f, 60, 0},                   // paused: no steps at all
  };
  for (const Case& k : cases) {
    Time::SetTimeScale(k.timeScale);
    Time::SetFixedDeltaTime(k.fixedDt);
    c->steps = 0;
    for (int i = 0; i < k.frames; ++i)
      world.RunFrame(k.frameDt);
    // One step of tolerance, since rounding in the summed float times can move a step past the
    // last frame.
    EXPECT_NEAR(c->steps, k.expectedSteps, 1) << "scale " << k.timeScale << " step " << k.fixedDt;
    // Without a step lastDelta still holds the value of an earlier row.
    if (k.expectedSteps) {
      EXPECT_FLOAT_EQ(c->lastDelta, k.fixedDt);
    }
  }
}

// Slow motion keeps the number of physics steps per shown second: the step shrinks with the time.
TEST(FrameTest, ATimeScaleChangeSetsItsPhysicsStepByOneRule) {
  // The step is a base length times the scale: 0.02 for Normal and 0.004 for Fine. Fine at 0.2
  // gives 0.004 * 0.2 = 0.0008, and a negative scale counts as 0.
  struct Case {
    float scale;
    Time::Steps steps;
    float expectedStep;
  } cases[] = {
      {1.0f, Time::Steps::Normal, 0.02f}, {0.5f, Time::Steps::Normal, 0.01f},
      {0.2f, Time::Steps::Fine, 0.0008f}, {1.0f, Time::Steps::Fine, 0.004f},
      {0.0f, Time::Steps::Normal, 0.0f},  {-1.0f, Time::Steps::Fine, 0.0f},
  };
  for (const Case& k : cases) {
    Time::Reset();
    Time::SetTimeScale(k.scale, k.steps);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), k.expectedStep) << "scale " << k.scale;
    EXPECT_FLOAT_EQ(Time::TimeScale(), k.scale < 0 ? 0.0f : k.scale);
  }
  Time::Reset();
}

TEST(FrameTest, FrameTimeIsClampedAndStepsCapped) {
  World world;
  auto* c = world.CreateScene("S").CreateObject("O").AddComponent<StepCounter>();
  Time::SetFixedDeltaTime(0.001f);
  world.SetMaxPhysicsStepsPerFrame(10);
  // Even clamped, this frame has more than ten steps of 0.001 s to run, so the cap decides. The
  // short frame after it must run its own single step and none of those left over.
  world.RunFrame(5.0f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
  EXPECT_EQ(c->steps, 10);
  c->steps = 0;
  world.RunFrame(0.001f);
  EXPECT_EQ(c->steps, 1) << "the backlog of a capped frame is dropped";
}

TEST(FrameTest, ContactsAreDeliveredAfterEachStepAndStagesRunInOrder) {
  World world;
  std::vector<std::string> order;
  CountingPhysics physics(&order);
  world.SetPhysics(&physics);
  // Stages are registered out of order on purpose: render comes first here but must run near the
  // end.
  for (auto [stage, name] : {std::pair{FrameStage::Render, "render"},
                             {FrameStage::Input, "input"},
                             {FrameStage::AfterSequences, "tweens"},
                             {FrameStage::AfterLateFrame, "camera"},
                             {FrameStage::Audio, "audio"},
                             {FrameStage::EndOfFrame, "end"}})
    world.AddStage(stage, [&order, n = name] { order.push_back(n); });
  Time::SetFixedDeltaTime(0.01f);
  // 0.02 s holds two steps of 0.01 s, so step and contacts must appear twice, in alternation.
  world.RunFrame(0.02f);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "step", "contacts", "step", "contacts", "tweens",
                                             "camera", "audio", "render", "end"}));
}

}  // namespace
