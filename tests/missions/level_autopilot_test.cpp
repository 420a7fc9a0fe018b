// After a level is finished the autopilot keeps the player's jet in the air, round its waypoints.

#include <algorithm>
#include <ostream>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"

#include "flight/check_is_grounded.h"
#include "hud/next_checkpoint_arrow.h"
#include "hud/ui_manager.h"
#include "level_fixture.h"
#include "missions/check_points.h"
#include "missions/jet_ai.h"

using namespace game;

namespace {

// Both indices count from 0; how only labels the output.
struct Finish {
  int chapter;
  int level;
  const char* how;
};

// Found by GoogleTest when it prints a parameter. It counts from 1, so {0, 3} prints as 1:4.
void PrintTo(const Finish& f, std::ostream* os) {
  *os << f.chapter + 1 << ":" << f.level + 1 << " (" << f.how << ")";
}

class LevelAutopilotTest : public LevelFixture, public ::testing::WithParamInterface<Finish> {};

// The course flown the short way: the jet is held just short of each checkpoint in turn for a few
// seconds, facing through it (past any turn a race start tweens it through), then flies in by
// itself; a fill zone is entered at one end and flown along.
void FlyCourse(platform::World& world, const platform::SceneObject& mission) {
  constexpr float kHold = 3.5f;  // game seconds: longer than a race start's tweens
  const CheckPoints* placedAt = nullptr;
  float held = 0;
  float t = 0;
  for (int guard = 0; t < 120 && guard < 60 * 600; ++guard) {
    GameManager* session = GameManager::instance.Get();
    if (!session || session->IsLevelComplete()) return;
    const CheckPoints* next = NextActiveCheckPoint(mission);
    if (next != placedAt) {
      placedAt = next;
      held = 0;
    }
    if (next && held < kHold) {
      const platform::Transform& at = next->GetTransform();
      glm::vec3 ahead = at.Forward();
      ahead.y = 0;
      ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
      const auto* box = next->Owner().GetComponent<platform::physics::BoxCollider>();
      const float half = box ? 0.5f * box->size.z * at.LossyScale().z : 0.0f;
      const float back = next->setCheckPoint == CheckPointType::FillAeria ? half - 50 : half + 60;
      platform::Transform& jet = session->playerJet->GetTransform();
      jet.SetPosition(at.Position() - ahead * back);
      jet.SetRotation(glm::quatLookAtLH(ahead, glm::vec3(0, 1, 0)));
    }
    world.RunFrame(1.0f / 60.0f);
    t += platform::Time::DeltaTime();
    held += platform::Time::DeltaTime();
  }
}

TEST_P(LevelAutopilotTest, FinishedLevelHandsTheJetToTheAutopilotForAMinuteWithoutACrash) {
  const Finish f = GetParam();
  ASSERT_TRUE(StartLevel(f.chapter, f.level));
  UI_Manager::instance->OnConfirmBreafing();
  FlyCourse(world, *GameManager::instance->theLevel);
  GameSeconds(1);  // the autopilot takes the stick on its first frame
  ASSERT_TRUE(SavedLevel(f.chapter, f.level).l_cleared) << f.how << " completed the level";
  SimpleAirPlaneController& jet = PlayerJet();
  auto* pilot = jet.Owner().GetComponent<JetAI>();
  ASSERT_NE(pilot, nullptr);
  ASSERT_TRUE(pilot->Enabled());
  EXPECT_TRUE(jet.isAI);

  int reached = 0;
  int last = pilot->currentCheckpoint;
  float lowest = 1e9f;
  float t = 0;
  while (t < 60 && !jet.planeIsDead) {
    world.RunFrame(1.0f / 60.0f);
    t += platform::Time::DeltaTime();
    if (pilot->currentCheckpoint != last) {
      ++reached;
      last = pilot->currentCheckpoint;
    }
    if (jet.groundCheck) lowest = std::min(lowest, jet.groundCheck->currentAltitude);
  }
  EXPECT_FALSE(jet.planeIsDead) << "crashed after " << t << " s";
  EXPECT_GE(reached, 2) << "it flies the circuit rather than circling one point";
  EXPECT_GT(lowest, 20) << "it keeps clear of the ground";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelAutopilotTest,
                         ::testing::Values(Finish{0, 0, "the finish ring"},
                                           Finish{1, 0, "the race's finish ring"},
                                           Finish{0, 5, "the full tank"}, Finish{0, 1, "the crash site"},
                                           Finish{1, 1, "the finish ring"}, Finish{1, 4, "the finish ring"},
                                           Finish{1, 5, "the finish ring"}),
                         [](const ::testing::TestParamInfo<Finish>& p) {
                           return "Chapter" + std::to_string(p.param.chapter + 1) + "Level" +
                                  std::to_string(p.param.level + 1);
                         });

}  // namespace
