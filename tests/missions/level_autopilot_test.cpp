// After a level is finished the autopilot keeps the player's jet in the air, round its waypoints.

#include <algorithm>

#include <gtest/gtest.h>

#include "flight/check_is_grounded.h"
#include "hud/ui_manager.h"
#include "level_fixture.h"
#include "missions/jet_ai.h"

using namespace game;

namespace {

using LevelAutopilotTest = LevelFixture;

TEST_F(LevelAutopilotTest, FinishedLevelHandsTheJetToTheAutopilotForAMinuteWithoutACrash) {
  ASSERT_TRUE(StartLevel(0, 0));
  UI_Manager::instance->OnConfirmBreafing();
  // The first level: a ring, a balloon and the finish ring straight ahead.
  GameSeconds(30);
  ASSERT_TRUE(SavedLevel(0, 0).l_cleared) << "the finish ring completed the level";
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

}  // namespace
