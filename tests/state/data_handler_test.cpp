/*
 * Exercises DataHandler, which owns the save tree in memory and its file on disk. Every test
 * starts from a first run, where adding the component writes the starting tree. Wallet changes go
 * through IncreamentData and DecreamentData, which save at once and replace the tree, so records
 * fetched earlier are no longer part of it. Many tests change memory behind the handler's back and
 * then call Load, to show which value the file holds.
 */
#include "state/data_handler.h"

#include <climits>

#include <gtest/gtest.h>

#include "platform/core/log.h"

#include "../support/game_fixture.h"
#include "state/save_load_manager.h"

using namespace game;
using platform::log::Capture;
using platform::log::Level;

namespace {

class DataHandlerTest : public GameFixture {
 protected:
  DataHandler* handler = nullptr;
  void SetUp() override {
    GameFixture::SetUp();
    // Cleared first, because a handler that finds another one registered destroys itself. No frame
    // is run afterwards: adding the component is enough to register it and write the file.
    DataHandler::instance.Reset();
    handler = world.CreateScene("Boot").CreateObject("DataHandler").AddComponent<DataHandler>();
  }
  std::filesystem::path SaveFile() const { return dataDir / "GameData_1"; }
};

TEST_F(DataHandlerTest, FirstRunWritesTheStartingTreeWithTheDefaultWallet) {
  EXPECT_EQ(DataHandler::instance.Get(), handler);
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
  EXPECT_EQ(handler->GetData("cash"), 4000);
  EXPECT_EQ(handler->GetData("gold"), 10);
  EXPECT_EQ(handler->GetData("spins"), 1);
  ASSERT_TRUE(handler->data->chapters);
  EXPECT_FALSE(handler->data->chapters->empty());
  EXPECT_TRUE(platform::app::KeepScreenAwake());
  EXPECT_EQ(platform::app::TargetFrameRate(), 60);
  // The handler leaves the Boot scene for the persistent one, so unloading Boot does not take the
  // save tree with it.
  EXPECT_EQ(handler->Owner().GetScene(), &world.PersistentScene());
}

TEST_F(DataHandlerTest, WalletChangesFollowTheirRules) {
  // Only a decrement stops at zero, and results outside the int range are clamped. In the last row
  // 10 - INT_MIN would be 2147483658, which is 11 above INT_MAX; INT_MIN has no positive
  // counterpart in an int, so negating it first would overflow.
  struct Case {
    const char* what;
    int start;
    bool increment;
    int amount;
    int expected;
  } cases[] = {
      {"add", 4000, true, 250, 4250},
      {"subtract below zero floors at zero", 4000, false, 5000, 0},
      {"negative increment has no floor", 50, true, -100, -50},
      {"overflow saturates", INT_MAX - 1, true, 10, INT_MAX},
      {"underflow saturates", INT_MIN + 1, true, -10, INT_MIN},
      {"decrement by a negative adds", 10, false, -5, 15},
      {"decrement by INT_MIN saturates high", 10, false, INT_MIN, INT_MAX},
  };
  for (const Case& c : cases) {
    handler->data->player->playerData->Set("cash", c.start);
    if (c.increment)
      handler->IncreamentData("cash", c.amount);
    else
      handler->DecreamentData("cash", c.amount);
    EXPECT_EQ(handler->GetData("cash"), c.expected) << c.what;
    // Write-then-reload: the file holds what memory holds.
    handler->data->player->playerData->Set("cash", 1);
    // The 1 was set in memory only, so getting the expected amount back shows that it came from
    // the file.
    handler->Load();
    EXPECT_EQ(handler->GetData("cash"), c.expected) << c.what << " (after reload)";
  }
}

TEST_F(DataHandlerTest, UnknownKeysChangeNothingAndWriteNothing) {
  const auto before = std::filesystem::last_write_time(SaveFile());
  // With the file gone, any write would bring it back, which makes a write easy to detect.
  std::filesystem::remove(SaveFile());
  EXPECT_EQ(handler->GetData("energy"), 0);
  handler->IncreamentData("energy", 5);
  handler->DecreamentData("energy", 5);
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "no write for an unknown key";
  (void)before;
}

TEST_F(DataHandlerTest, RecordsFetchedBeforeAChangeAreDetached) {
  std::shared_ptr<JetData> jet = handler->data->jets->at(0);
  handler->IncreamentData("cash", 1);
  // The wallet change put a new tree in place, and the old record lives on only through this
  // pointer. Code that keeps a record across a change would edit something that is no longer
  // saved.
  EXPECT_NE(handler->data->jets->at(0), jet);
  jet->bought = !jet->bought;
  const bool live = handler->data->jets->at(0)->bought;
  handler->Save();
  handler->Load();
  EXPECT_EQ(handler->data->jets->at(0)->bought, live);
}

TEST_F(DataHandlerTest, ASecondHandlerDestroysItselfAndTheFirstKeepsItsTree) {
  handler->IncreamentData("gold", 5);
  auto* second = world.CreateScene("Later").CreateObject("DataHandler2").AddComponent<DataHandler>();
  // Holds the object by a reference that turns false on destruction; the raw second pointer must
  // not be used after the next frame.
  platform::Ref<platform::SceneObject> secondObject = &second->Owner();
  Frames(1);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(DataHandler::instance.Get(), handler);
  EXPECT_EQ(handler->GetData("gold"), 15);
}

TEST_F(DataHandlerTest, SelectionPropertiesReadTheCurrentTree) {
  handler->data->selectedChapterIndex = 2;
  handler->data->selectedLevelIndex = 4;
  handler->Save();
  // Changed in memory but not saved, so Load has to bring back the 2.
  handler->data->selectedChapterIndex = 0;
  handler->Load();
  EXPECT_EQ(handler->SelectedChapterIndex(), 2);
  EXPECT_EQ(handler->selectedChapterIndex, 2);
  EXPECT_EQ(handler->SelectedLevelIndex(), 4);
}

TEST_F(DataHandlerTest, AReloadThatYieldsNoTreeKeepsTheTreeInMemory) {
  handler->IncreamentData("cash", 100);
  std::filesystem::remove(SaveFile());
  // The backup goes too, leaving Load nothing to read from.
  std::filesystem::remove(dataDir / "GameData_1.bak");
  Capture capture;
  handler->Load();
  EXPECT_TRUE(capture.Contains(Level::Error, "No Data File Saved"));
  EXPECT_EQ(handler->GetData("cash"), 4100);
}

TEST_F(DataHandlerTest, AdBreaksGoInterstitialInterstitialRewarded) {
  std::vector<AdBreak> got;
  // Seven calls cover two full rounds of three and the start of another, so the wrap-around is
  // seen twice.
  for (int i = 0; i < 7; ++i)
    got.push_back(handler->NextAdBreak());
  using enum AdBreak;
  EXPECT_EQ(got, (std::vector<AdBreak>{Interstitial, Interstitial, RewardedNormal, Interstitial, Interstitial,
                                       RewardedNormal, Interstitial}));
}

}  // namespace
