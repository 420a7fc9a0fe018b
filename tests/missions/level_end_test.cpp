/*
 * Ends levels by completion or failure and checks what is unlocked, stored, paid and shown. Tests
 * first shape the save tree and store it, then select, build and start a level, and finally
 * trigger the end through the session or through its landing flags. The first ending wins: a later
 * failure or completion must change neither the panels nor the save. Several tests load the save
 * again or compare it as text, so that the file is checked along with memory.
 */
#include "platform/camera/fixed_virtual_camera.h"
#include "platform/camera/orbit_follow_camera.h"
#include "platform/data/resources.h"

#include "session_fixture.h"
#include "state/save/game_data_json.h"

namespace {

using game::LevelData;

class LevelEndTest : public SessionFixture {
 protected:
  // Cuts the saved chapter to `levels` levels (catalogue indices stay valid: they only shrink).
  void ShrinkChapter(int chapter, int levels) {
    // Stored and read back, so the test goes on from the shortened chapter as the file holds it.
    SavedChapter(chapter).c_levels->resize(static_cast<std::size_t>(levels));
    data->Save();
    data->Load();
  }
  // The selection comes before Build and Go, and one frame is run so the level is under way when
  // the test continues. Changes to the save must be made before this call.
  void StartLevel(int chapter, int levelIndex) {
    Select(chapter, levelIndex);
    Build();
    Go();
    Frames(1);
  }
  // The whole save as one string, so comparing two of them catches a change in any stored field.
  std::string SaveJson() { return game::GameDataToJson(Save()).dump(); }
};

// Levels and chapters count from 0. The next chapter opens when played is levels - 2: with 5
// levels that is level 3, and with a single level it would be -1, so it does not happen.
struct UnlockCase {
  const char* name;
  int chapter, levels, played;  // chapter -1: the last one
  int nextChapter;              // whose c_unlocked is checked
  bool nextChapterUnlocked;     // after completion
  bool thisChapterCleared;
  int nextLevel;  // whose l_unlocked becomes true
};

class UnlockTest : public LevelEndTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, CompletionUnlocksTheNextLevelAndAtTheSecondToLastTheNextChapter) {
  // A copy, because a chapter of -1 is replaced by the real index below.
  UnlockCase c = GetParam();
  const int chapterCount = static_cast<int>(Save().chapters->size());
  ASSERT_GE(chapterCount, 2);
  if (c.chapter < 0) c.chapter = chapterCount - 1;  // the last chapter, however many there are
  ShrinkChapter(c.chapter, c.levels);
  // Leaves only the played chapter and level unlocked, so another one found open afterwards was
  // opened by the completion.
  for (int k = 0; k < chapterCount; ++k)
    SavedChapter(k).c_unlocked = k == c.chapter;
  for (int l = 0; l < c.levels; ++l)
    SavedLevel(c.chapter, l).l_unlocked = l == c.played;
  data->Save();
  StartLevel(c.chapter, c.played);
  session->LevelCompleteSequence();
  EXPECT_EQ(SavedChapter(c.nextChapter).c_unlocked, c.nextChapterUnlocked);
  EXPECT_EQ(SavedChapter(c.chapter).c_cleared, c.thisChapterCleared);
  EXPECT_TRUE(SavedLevel(c.chapter, c.nextLevel).l_unlocked);
  EXPECT_TRUE(SavedLevel(c.chapter, c.played).l_cleared);
  data->Load();  // what the file holds
  EXPECT_TRUE(SavedLevel(c.chapter, c.nextLevel).l_unlocked) << "saved";
}

// The next level is played + 1, wrapping to 0 after the last: 3 gives 4 and 4 gives 0 in a chapter
// of 5. Chapters wrap too, so the last one opens chapter 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockTest,
    ::testing::Values(UnlockCase{"FiveLevelsSecondToLast", 0, 5, 3, 1, true, true, 4},
                      UnlockCase{"FiveLevelsLastWrapsToLevelZero", 0, 5, 4, 1, false, false, 0},
                      UnlockCase{"OneLevelNeverUnlocksAChapter", 0, 1, 0, 1, false, false, 0},
                      UnlockCase{"LastChapterWrapsToChapterZero", -1, 6, 4, 0, true, true, 5}),
    [](const auto& p) { return std::string(p.param.name); });

// cleared tells a replay from a first completion, and stored is what earlier attempts left in the
// save.
struct StarCase {
  const char* name;
  bool cleared;
  int stored, collected, expected;
};

class StarTest : public LevelEndTest, public ::testing::WithParamInterface<StarCase> {};

// A first completion adds one: 0 + 2 + 1 = 3, while 0 + 3 + 1 = 4 is cut to 3. A replay adds only
// what was collected, 1 + 0 = 1 and 1 + 1 = 2.
TEST_P(StarTest, StoredStarsAreTheAttemptsPlusAFirstCompletionBonusUpToThree) {
  const StarCase c = GetParam();
  SavedLevel(0, 1).l_cleared = c.cleared;
  SavedLevel(0, 1).stars = c.stored;
  data->Save();
  StartLevel(0, 1);
  for (int i = 0; i < c.collected; ++i)
    Selected().CollectStar(1);
  session->LevelCompleteSequence();
  EXPECT_EQ(SavedLevel(0, 1).stars, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StarTest,
                         ::testing::Values(StarCase{"FirstWithTwoCollected", false, 0, 2, 3},
                                           StarCase{"FirstWithThreeCollected", false, 0, 3, 3},
                                           StarCase{"ReplayKeepsStoredWhenNoneCollected", true, 1, 0, 1},
                                           StarCase{"ReplayAddsCollectedWithoutBonus", true, 1, 1, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelEndTest, StayingOnTheLandingSpotCompletesOncePayingSoundAndLabelOnce) {
  StartLevel(0, 0);
  hud->OnConfirmBreafing();
  runData->coinGaned = 40;  // balloon cash of the attempt
  const int cashBefore = data->GetData("cash");
  game::Sound* complete = nullptr;
  GameFixture::Seconds(6);  // the sound manager makes its channels half a second apart
  for (auto& row : game::SoundManager::instance->sounds)
    if (row.name == "complete") complete = &row;
  ASSERT_TRUE(complete && complete->source);
  // Landing and being on the wanted spot are both set, and the session acts on them in the next
  // frame. They stay set for the rest of the test, so each later frame could complete again.
  session->hasLanded = true;
  session->wantedSpot = true;
  Frames(1);
  EXPECT_TRUE(session->IsLevelComplete());
  EXPECT_TRUE(complete->source->IsPlaying());
  EXPECT_EQ(session->lvlRewardCash, 250) << "the catalogue's cash for 0:0";
  EXPECT_EQ(cashText->text, "250");
  EXPECT_EQ(data->GetData("cash"), cashBefore + 40) << "pick-ups paid; the level's cash waits for continue";
  EXPECT_TRUE(jets[0]->Owner().GetComponent<game::JetAI>()->Enabled());
  EXPECT_FALSE(hud->isGyroControll);
  EXPECT_TRUE(completePanel->ActiveSelf());
  EXPECT_TRUE(jets[0]->completeCam->Owner().ActiveSelf());
  // Stopping the sound and overwriting the label leaves marks that a second completion would undo.
  complete->source->Stop();
  cashText->text = "seen";
  Frames(120);
  // A full progress bar also completes a level, so this tries the second route after the first has
  // already paid.
  progress->SetValue(100);  // the other trigger
  Frames(2);
  EXPECT_FALSE(complete->source->IsPlaying()) << "no second completion sound";
  EXPECT_EQ(cashText->text, "seen") << "label written once";
  EXPECT_EQ(data->GetData("cash"), cashBefore + 40) << "balloon cash paid once";
}

TEST_F(LevelEndTest, AFailureAfterCompletionChangesNothing) {
  StartLevel(0, 0);
  hud->OnConfirmBreafing();
  session->LevelCompleteSequence();
  // Taken after the completion, so it already holds the unlocks and stars that a late failure must
  // not disturb.
  const std::string saved = SaveJson();
  const float scale = platform::Time::TimeScale();
  platform::log::Capture capture;
  session->LevelFailedSequence();  // the jet crashing under the autopilot
  Selected().MissionFailed();      // the countdown running out after the landing
  EXPECT_EQ(capture.Count(platform::log::Level::Info), 2) << "one line each";
  EXPECT_FALSE(capture.Contains(platform::log::Level::Info, "Mission Failed!"));
  EXPECT_TRUE(completePanel->ActiveSelf());
  EXPECT_FALSE(failedPanel->ActiveSelf());
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), scale);
  // Loaded again so that the file is compared, not just the tree in memory.
  data->Load();
  EXPECT_EQ(SaveJson(), saved);
}

TEST_F(LevelEndTest, ACrashBeforeCompletionFailsAtSlowMotionAndACompletionThenIsIgnored) {
  Select(0, 0);
  Build();
  // Gives the level a running countdown, so the crash comes while a timer is active with most of
  // its minute left.
  missions[0][0]->hasATimer = true;
  missions[0][0]->missionDuration = 60;
  Go();
  hud->OnConfirmBreafing();
  Frames(120);
  const std::string saved = SaveJson();
  session->LevelFailedSequence();
  EXPECT_TRUE(failedPanel->ActiveSelf());
  EXPECT_FALSE(completePanel->ActiveSelf());
  EXPECT_FALSE(gamePlay->ActiveSelf());
  // A crash slows time to 0.7, unlike a countdown running out, which leaves 0.2.
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.7f);
  // 0.02 * 0.2 * 0.7 = 0.0028.
  EXPECT_FLOAT_EQ(platform::Time::FixedDeltaTime(), 0.02f * 0.2f * 0.7f);
  EXPECT_TRUE(jets[0]->completeCam->Owner().ActiveSelf());
  // The same flags that complete a level in the landing test; after a failure they must have no
  // effect.
  session->hasLanded = session->wantedSpot = true;
  Frames(2);
  EXPECT_FALSE(session->IsLevelComplete());
  EXPECT_FALSE(completePanel->ActiveSelf());
  EXPECT_EQ(SaveJson(), saved) << "nothing is saved on failure";
}

}  // namespace
