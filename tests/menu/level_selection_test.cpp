#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/time.h"

#include "level_selection_fixture.h"

using game::LevelButton;

namespace {

class LevelSelectionTest : public LevelSelectionFixture {};

TEST_F(LevelSelectionTest, LevelButtonsShowLockStarsAndRewardFromTheSave) {
  SavedLevel(0, 0).stars = 0;
  SavedLevel(0, 1).l_unlocked = true;
  SavedLevel(0, 1).stars = 2;
  SavedLevel(0, 2).stars = 5;  // more than the icons there are
  Build();
  Frames(1);

  const LevelButton& first = *buttons[0][0];
  EXPECT_FALSE(first.lockSprite->ActiveSelf());
  EXPECT_TRUE(first.btn->interactable);
  EXPECT_EQ(StarsShown(first), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(first.missionRewardText->text, "250");

  const LevelButton& second = *buttons[0][1];
  EXPECT_FALSE(second.lockSprite->ActiveSelf());
  EXPECT_EQ(StarsShown(second), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(second.levelScore, 325);

  const LevelButton& locked = *buttons[0][2];
  EXPECT_TRUE(locked.lockSprite->ActiveSelf());
  EXPECT_FALSE(locked.btn->interactable);
  EXPECT_EQ(StarsShown(locked), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(locked.missionRewardText->text, "400");

  EXPECT_FALSE(pages[0]->lockSprite->ActiveSelf());
  EXPECT_TRUE(pages[1]->lockSprite->ActiveSelf());
  // After the set-up pass the panel holds the last level it prepared: the last page's third level.
  EXPECT_EQ(levels->levelInfo.earnedCash, 1150);

  // The first frame also puts time back to normal for the menu.
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(platform::Time::FixedDeltaTime(), 0.02f);
}

TEST_F(LevelSelectionTest, TapSelectsTheLevelAndOpensTheHangarLockedLevelsIgnoreTaps) {
  // A restricted level, so the jet type the hangar is given is not just the default.
  SavedChapter(2).c_unlocked = true;
  SavedLevel(2, 2).l_unlocked = true;
  Build();
  Frames(1);
  levels->Open();
  stack->AddQueue(levels);
  ASSERT_TRUE(handler->comingFromLevels);

  EXPECT_FALSE(buttons[0][1]->btn->Press());  // locked: not interactable
  EXPECT_EQ(Save().selectedLevelIndex, 0);
  EXPECT_FALSE(hangar->active);

  ASSERT_TRUE(buttons[2][2]->btn->Press());
  EXPECT_EQ(Save().selectedLevelIndex, 2);
  EXPECT_EQ(Save().selectedChapterIndex, 2);
  EXPECT_EQ(levels->levelInfo.jetType, game::JetType::Rescue);
  EXPECT_EQ(levels->levelInfo.earnedCash, 1150);
  EXPECT_TRUE(hangar->active);
  EXPECT_FALSE(levels->active);
  ASSERT_EQ(stack->panelQueue.size(), 3u);
  EXPECT_EQ(stack->panelQueue.back().Get(), hangar);
}

// A locked chapter's page is only shown: the selection stays where it was, so Play cannot start it.
TEST_F(LevelSelectionTest, SwipesPastTheThresholdTurnPagesAndSelectAnUnlockedChapter) {
  SavedChapter(1).c_unlocked = true;  // the third stays locked
  Build();
  Frames(1);
  ASSERT_FLOAT_EQ(swipe->dragThreshold, 72.0f);  // 1080 / 15
  std::vector<int> raised;
  auto token = game::SwipeController::OnPageChanged.Subscribe([&](int page) { raised.push_back(page); });

  struct Case {
    float dx;
    int page;
    std::vector<int> events;
    int chapter;
  };
  const Case cases[] = {
      {-72.0f, 1, {}, 0},    // at the threshold: settles back
      {73.0f, 1, {1}, 0},    // right on the first page: stays, still raises
      {-73.0f, 2, {2}, 1},   // left: next page
      {-500.0f, 3, {3}, 1},  // last page, locked: shown, not selected
      {-500.0f, 3, {3}, 1},  // past the last page: stays, still raises
      {200.0f, 2, {2}, 1},   // back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    raised.clear();
    swipe->Drag({c.dx, 0.0f});
    Seconds(0.3f);
    EXPECT_EQ(swipe->currentPage, c.page);
    EXPECT_EQ(raised, c.events);
    EXPECT_EQ(Save().selectedChapterIndex, c.chapter);
    EXPECT_NEAR(strip->GetTransform().localPosition.x, kPageStep * static_cast<float>(c.page - 1), 1e-3f);
    for (int i = 0; i < kPages; ++i)
      EXPECT_EQ(swipe->barImage[static_cast<std::size_t>(i)]->color,
                i == c.page - 1 ? swipe->barOpenColor : swipe->barClosedColor);
  }
  game::SwipeController::OnPageChanged.Unsubscribe(token);
}

TEST_F(LevelSelectionTest, PageBarJumpShowsThePageWithoutSelectingItsChapter) {
  SavedChapter(2).c_unlocked = true;
  SavedLevel(2, 1).l_unlocked = true;
  Build();
  Frames(1);
  swipe->BarToOpen(2);
  Seconds(0.3f);
  EXPECT_EQ(swipe->currentPage, 3);
  EXPECT_NEAR(strip->GetTransform().localPosition.x, 2 * kPageStep, 1e-3f);
  EXPECT_EQ(swipe->barImage[2]->color, swipe->barOpenColor);
  EXPECT_EQ(Save().selectedChapterIndex, 0);

  // Tapping a level on the page shown selects that page's chapter with it, so the play button never
  // starts level 2 of a chapter the player did not tap.
  ASSERT_TRUE(buttons[2][1]->btn->Press());
  EXPECT_EQ(Save().selectedChapterIndex, 2);
  EXPECT_EQ(Save().selectedLevelIndex, 1);

  platform::log::Capture log;
  swipe->BarToOpen(3);  // no such indicator
  EXPECT_EQ(swipe->currentPage, 3);
  EXPECT_EQ(log.Count(platform::log::Level::Error), 1);
}

TEST_F(LevelSelectionTest, ChangeChapterRefreshesThePageAndRefusesPagesTheSaveLacks) {
  Build();
  Frames(1);
  SavedChapter(1).c_unlocked = true;
  SavedLevel(1, 0).l_unlocked = true;
  SavedLevel(1, 0).stars = 3;
  levels->ChangeChapter(2);
  EXPECT_EQ(Save().selectedChapterIndex, 1);
  EXPECT_FALSE(pages[1]->lockSprite->ActiveSelf());
  EXPECT_EQ(StarsShown(*buttons[1][0]), (std::vector<bool>{true, true, true}));

  platform::log::Capture log;
  for (int page : {0, 6}) {  // the save has five chapters: pages 1 to 5
    levels->ChangeChapter(page);
    EXPECT_EQ(Save().selectedChapterIndex, 1);
  }
  EXPECT_EQ(log.Count(platform::log::Level::Error), 2);

  // A disabled panel no longer follows the strip.
  levels->SetEnabled(false);
  swipe->Next();
  EXPECT_EQ(Save().selectedChapterIndex, 1);
}

}  // namespace
