/*
 * Checks the ways out of a finished level: continue, home and restart, with the cash, fuel, ad
 * break and scene load each one causes. CompleteLevel() plays a session up to its completion, a
 * test presses HUD buttons, and the results are read from the save data, the fuel counter and
 * loadsStarted, which lists the scenes asked for. Amounts are compared with values read just
 * before the press, so only the button's own effect counts.
 */
#include "../missions/session_fixture.h"

namespace {

using platform::Time;

class ExitTest : public SessionFixture {
 protected:
  // The order matters: the level is selected before the session is built, and the briefing is
  // confirmed before completion runs.
  void CompleteLevel() {
    Select(0, 0);
    Build();
    Go();
    Frames(1);
    hud->OnConfirmBreafing();
    session->LevelCompleteSequence();
  }
  // The key is spelled this way in the code that looks the counter up, so it must stay as it is.
  platform::regen::Value& Fuel() { return platform::regen::Get("fule"); }
};

TEST_F(ExitTest, ContinueAfterTheDoubleRewardPaysTwiceTheLevelsCash) {
  CompleteLevel();
  ASSERT_EQ(session->lvlRewardCash, 250);
  session->lvlRewardCash *= 2;  // what the double-reward claim does
  progress->SetValue(100);      // a later completion trigger must not reset it
  Frames(2);
  ASSERT_EQ(session->lvlRewardCash, 500);
  const int cash = data->GetData("cash");
  // An unusual scale, so that the return to 1 below is visibly the button's work.
  Time::SetTimeScale(0.3f);
  hud->OnContinueButton();
  EXPECT_EQ(data->GetData("cash"), cash + 500);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  EXPECT_EQ(loadsStarted, std::vector<std::string>{"MainMenue"});
  EXPECT_EQ(data->interstitialCount, 1) << "the ad break ran";
}

TEST_F(ExitTest, HomeReturnsToTheMenuWithoutPay) {
  CompleteLevel();
  const int cash = data->GetData("cash");
  hud->OnHomeButton();
  EXPECT_EQ(data->GetData("cash"), cash);
  EXPECT_EQ(loadsStarted, std::vector<std::string>{"MainMenue"});
}

// Any mix of presses on continue, home and restart starts one load and pays or spends once.
TEST_F(ExitTest, ASecondExitPressIsIgnored) {
  enum Press { Continue, Home, Restart };
  struct Case {
    const char* name;
    std::vector<Press> presses;
    std::string scene;
    int paid;
    int fuelSpent;
  } cases[] = {
      {"ContinueTwice", {Continue, Continue}, "MainMenue", 250, 0},
      {"ContinueThenHomeThenRestart", {Continue, Home, Restart}, "MainMenue", 250, 0},
      {"RestartThenContinue", {Restart, Continue}, "Envoirnment_a", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompleteLevel();
    // Loads from the previous case would otherwise be counted with this one.
    loadsStarted.clear();
    const int cash = data->GetData("cash");
    const int fuel = Fuel().GetAmount();
    const int adBreaks = data->interstitialCount;
    for (Press press : c.presses) {
      if (press == Continue) hud->OnContinueButton();
      if (press == Home) hud->OnHomeButton();
      if (press == Restart) hud->RestartMission();
    }
    EXPECT_EQ(loadsStarted, std::vector<std::string>{c.scene});
    EXPECT_EQ(data->GetData("cash"), cash + c.paid);
    EXPECT_EQ(Fuel().GetAmount(), fuel - c.fuelSpent);
    // The counter runs 0, 1, 2 and back to 0, so a start of 1 must give 2 and a start of 2 must
    // give 0.
    EXPECT_EQ(data->interstitialCount, adBreaks < 2 ? adBreaks + 1 : 0) << "one ad break";
    // The next case's session: unload this one and let the scene manager's load finish.
    world.UnloadScene(*level);
    GameFixture::Seconds(3);
    // These lists still refer to objects of the unloaded session and must be empty before the next
    // one is built.
    jets.clear();
    chapters.clear();
    missions.clear();
    starImages.clear();
  }
}

TEST_F(ExitTest, RestartWithNoFuelStillReloadsTheLevel) {
  // Empties the tank, so the restart has nothing to spend.
  ASSERT_TRUE(Fuel().Use(10));
  CompleteLevel();
  hud->RestartMission();
  EXPECT_EQ(loadsStarted, std::vector<std::string>{"Envoirnment_a"});
  EXPECT_EQ(Fuel().GetAmount(), 0);
  // Moves the test clock far enough for one unit of fuel but not for two.
  clockNow += 61;
  EXPECT_EQ(Fuel().GetAmount(), 1) << "and it refills as usual";
}

TEST_F(ExitTest, TheAdBreakShowsTwoInterstitialsThenARewardedVideoAndSkipsWithoutAnAdManager) {
  CompleteLevel();
  // A paying type is set first, so that the later normal proves the ad break replaced it.
  ads->rewardType = game::RewardType::cashX2;
  std::vector<int> counts;
  for (int i = 0; i < 3; ++i) {
    hud->ShowIns();
    counts.push_back(data->interstitialCount);
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(ads->rewardType, game::RewardType::normal) << "the third is a rewarded video that pays nothing";
  platform::Destroy(ads->Owner());
  Frames(1);
  hud->ShowIns();
  EXPECT_EQ(data->interstitialCount, 0) << "no ad manager: skipped quietly";
}

}  // namespace
