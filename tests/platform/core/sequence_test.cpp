/*
 * Runs coroutines on a component in a small World and reads from the strings they log on which
 * frame each step resumed. The fixture builds world, scene, object and Host; StartSequence hands a
 * coroutine to the host, and Frames then moves time on. The tests cover scaled waits, nesting,
 * stopping and a refused start.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace platform;

namespace {

struct Host : Component {
  std::vector<std::string> log;
  Sequence Steps() {
    log.push_back("begin");
    co_await Wait(1.0f);
    log.push_back("after 1s");
    co_await NextFrame();
    log.push_back("next frame");
    co_await Inner();
    log.push_back("after inner");
  }
  Sequence Inner() {
    log.push_back("inner");
    co_await Wait(0.5f);
    log.push_back("inner done");
  }
};

// Members initialise in declaration order and each uses the one before it, so world must stay
// first.
struct SequenceTest : ::testing::Test {
  World world;
  Scene& scene = world.CreateScene("S");
  SceneObject& obj = scene.CreateObject("O");
  Host* host = obj.AddComponent<Host>();
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i)
      world.RunFrame(dt);
  }
};

TEST_F(SequenceTest, WaitsInScaledTimeAndNests) {
  host->StartSequence(host->Steps());
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin"})) << "runs to its first wait at once";
  Frames(9);
  EXPECT_EQ(host->log.size(), 1u);
  Frames(1);
  EXPECT_EQ(host->log.back(), "after 1s");
  Frames(1);
  EXPECT_EQ(host->log.back(), "inner") << "the nested sequence starts at once";
  // Inner's 0.5 s wait takes five frames of 0.1 s, and the outer sequence goes on in the frame
  // that ends it.
  Frames(5);
  EXPECT_EQ(host->log.back(), "after inner");
  EXPECT_FALSE(host->HasSequences());
}

TEST_F(SequenceTest, TimeScaleStretchesWaits) {
  Time::SetTimeScale(0.5f);
  host->StartSequence(host->Steps());
  // At half speed a 0.1 s frame adds 0.05 s, so the 1 s wait needs 20 frames.
  Frames(19);
  EXPECT_EQ(host->log.size(), 1u);
  Frames(1);
  EXPECT_EQ(host->log.back(), "after 1s");
  Time::SetTimeScale(0.0f);
  Frames(100);
  EXPECT_EQ(host->log.back(), "inner") << "NextFrame still resumes while paused";
  EXPECT_EQ(host->log.size(), 4u) << "a paused game never finishes a Wait";
}

TEST_F(SequenceTest, DeactivatingTheOwnerStopsItsSequences) {
  host->StartSequence(host->Steps());
  obj.SetActive(false);
  obj.SetActive(true);
  // These 3 s would outlast both waits, so a single entry shows that reactivating does not resume
  // the sequence.
  Frames(30);
  EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(SequenceTest, DisablingTheComponentKeepsItsSequencesRunning) {
  host->StartSequence(host->Steps());
  host->SetEnabled(false);
  Frames(12);
  EXPECT_EQ(host->log.back(), "inner");
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
  obj.SetActive(false);
  // Steps() is called here, yet its body does not run until the sequence is started, so the log
  // stays empty.
  EXPECT_EQ(host->StartSequence(host->Steps()), 0u);
  EXPECT_TRUE(host->log.empty());
}

TEST_F(SequenceTest, StopByIdAndAWaitUntil) {
  bool go = false;
  int hits = 0;
  // The captures live in the lambda object, not in the coroutine, so seq has to outlive both
  // sequences.
  auto seq = [&]() -> Sequence {
    co_await WaitUntil{[&] { return go; }};
    ++hits;
  };
  SequenceId a = host->StartSequence(seq());
  SequenceId b = host->StartSequence(seq());
  host->StopSequence(a);
  Frames(3);
  go = true;
  Frames(1);
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(host->SequenceRunning(b));
}

}  // namespace
