/*
 * Checks that the content catalogue loads, agrees with the player's starting data, answers lookups
 * and rejects bad JSON with a message that names the spot; it also covers time formatting and the
 * paying out of an attempt's cash. The catalogue and the statics are loaded on first use and kept
 * until released, so the fixture releases both and clears the data handler before each test.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"

#include "../support/game_fixture.h"
#include "state/data_handler.h"
#include "state/player_run_time_data.h"
#include "state/runtime_resources.h"
#include "state/statics.h"

using namespace game;

namespace {

class CatalogueTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    RuntimeResources::Release();
    Statics::Release();
    DataHandler::instance.Reset();
  }
};

TEST_F(CatalogueTest, ContentCatalogueMatchesTheStartingTree) {
  auto* handler = world.CreateScene("Boot").CreateObject("DataHandler").AddComponent<DataHandler>();
  const RuntimeResources* cat = RuntimeResources::Instance();
  ASSERT_NE(cat, nullptr);
  const GameData& tree = *handler->data;
  // Stops the test on a mismatch, because the loop below uses c to index both lists.
  ASSERT_EQ(cat->chapters.size(), tree.chapters->size());
  for (std::size_t c = 0; c < cat->chapters.size(); ++c)
    EXPECT_EQ(cat->chapters[c].chapterLevels.size(), (*tree.chapters)[c]->c_levels->size())
        << "chapter " << c;
  ASSERT_EQ(cat->jets.size(), tree.jets->size());
  for (const auto& jet : *tree.jets)
    EXPECT_NE(cat->GetJetById(*jet->jetName), nullptr) << *jet->jetName;
  for (const char* id : {"FreeCash", "FreeGold", "FreeFule"})
    EXPECT_NE(cat->GetRewardByID(id), nullptr) << id;
  EXPECT_EQ(cat->GetRewardByID("freecash"), nullptr) << "ids are case-sensitive";
}

TEST_F(CatalogueTest, LookupsTakeTheFirstMatchAndAReleaseReloadsEqualValues) {
  RuntimeResources r;
  r.jets = {{"Twin", 100}, {"Twin", 200}};
  EXPECT_EQ(r.GetJetById("Twin")->jetPrice, 100);
  EXPECT_EQ(r.GetJetById("twin"), nullptr);
  // An empty catalogue has no chapter 0, so the lookup gives null instead of reading past the end.
  EXPECT_EQ(r.Level(0, 0), nullptr);

  // Only the int is kept, since the release below drops the catalogue that the Level pointer
  // belongs to.
  const int cash = RuntimeResources::Instance()->Level(1, 2)->earnedCash;
  RuntimeResources::Release();
  EXPECT_FALSE(RuntimeResources::Loaded());
  EXPECT_EQ(RuntimeResources::Instance()->Level(1, 2)->earnedCash, cash);
}

TEST_F(CatalogueTest, ABrokenCatalogueSaysWhereAndYieldsNone) {
  const char* cases[][2] = {
      {R"({"jets": [{"jetName": "A", "jetPrice": "cheap"}]})", "$.jets[0].jetPrice: expected an integer"},
      {R"({"chapters": [{"chapterLevels": [{"jetType": "Blimp"}]}]})",
       "$.chapters[0].chapterLevels[0].jetType"},
      {R"({"jest": []})", "unknown key \"jest\""},
      {R"({"rewardList": [{"rewardItems": ["NoSuchItem"]}]})", "Items/NoSuchItem"},
      // Values of the right type but past any sane amount: the path and the range are named.
      {R"({"jets": [{"jetName": "A", "jetPrice": -2147483648}]})",
       "RuntimeResources: $.jets[0].jetPrice: -2147483648 is outside 0 to 100000000"},
      {R"({"jets": [{"jetName": "A", "adPrice": 5000}]})", "$.jets[0].adPrice: 5000 is outside 0 to 1000"},
      {R"({"chapters": [{"chapterLevels": [{}, {"earnedCash": 2000000000}]}]})",
       "$.chapters[0].chapterLevels[1].earnedCash: 2000000000 is outside 0 to 100000000"},
      {R"({"rewardList": [{"rewardItems": [{"itemID": "cash", "rewardAmount": -10}]}]})",
       "$.rewardList[0].rewardItems[0].rewardAmount: -10 is outside 0 to 100000000"},
  };
  for (const auto& c : cases) {
    RuntimeResources out;
    std::string err;
    // The message only has to contain the expected part. The price -2147483648 still fits a 32-bit
    // int, so it gets past the type check and is stopped by the range.
    EXPECT_FALSE(RuntimeResources::FromJson(platform::Json::parse(c[0]), "RuntimeResources", &err, out))
        << c[0];
    EXPECT_NE(err.find(c[1]), std::string::npos) << err;
  }
  // Nothing is cached at this point, since FromJson filled only the local out, so Instance has to
  // load from the new folder and fails.
  platform::SetContentDirectory(dataDir);  // no resources here at all
  platform::log::Capture capture;
  EXPECT_EQ(RuntimeResources::Instance(), nullptr);
  EXPECT_EQ(Statics::Instance(), nullptr);
  EXPECT_TRUE(
      capture.Contains(platform::log::Level::Error, "There is no resources Instance in the Resources"));
  EXPECT_TRUE(capture.Contains(platform::log::Level::Error, "There is no statics Instance in the Resources"));
}

TEST(StaticsTest, TimeFormatDropsHoursAndRoundsToMilliseconds) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{75.4f, "01:15"},    {3599, "59:59"}, {3600, "00:00"}, {0, "00:00"},
               {59.9996f, "01:00"}, {3725, "02:05"}, {9.5f, "00:09"}};
  // 59.9996 rounds to 60.000 s before it is split, giving 01:00, while 9.5 keeps only its whole
  // seconds, 00:09. 3725 s is 1 h 2 min 5 s and shows as 02:05.
  for (const Case& c : cases)
    EXPECT_EQ(Statics::FlaotToTimeFormat(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(ExtensionMethods::ToXZ({1, 2, 3}), glm::vec2(1, 3));
}

TEST_F(CatalogueTest, AnAttemptPaysItsBalloonCashOnceAndAReloadStartsAtZero) {
  auto* handler = world.CreateScene("Boot").CreateObject("DataHandler").AddComponent<DataHandler>();
  platform::Scene& level = world.CreateScene("Envoirnment_a");
  auto* record = level.CreateObject("Record").AddComponent<PlayerRunTimeData>();
  record->coinGaned += 30;  // two balloons
  record->coinGaned += 30;
  record->SavePlayerData();
  // This is 4000 plus 2 x 30; paid twice, the 60 would make it 4120.
  EXPECT_EQ(handler->GetData("cash"), 4060);
  EXPECT_EQ(handler->GetData("gold"), 10);

  world.UnloadScene(level);
  // A frame is run so that the unloaded scene's record is gone before the next one is made.
  Frames(1);
  auto* next = world.CreateScene("Envoirnment_a").CreateObject("Record").AddComponent<PlayerRunTimeData>();
  EXPECT_EQ(PlayerRunTimeData::instance.Get(), next) << "the dead record no longer counts";
  EXPECT_EQ(next->coinGaned, 0);
}

}  // namespace
