/*
 * Checks values that refill with time: spending and adding, refilling across restarts, change
 * events and recovery from bad save files. The fixture owns the clock and the data directory, so
 * elapsed time is whatever a test adds to `now`. Values live outside any World and are looked up
 * by key; Restart drops what is in memory, and the next Get has to rebuild it from regen.json.
 * Events are raised only when a RegenSystem runs as part of a world's frame.
 */
#include "platform/regen/regen.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {

namespace regen = platform::regen;

// A fresh data directory and a clock the test moves by hand.
class RegenTest : public ::testing::Test {
 protected:
  // The process id keeps parallel test runs apart, and the counter gives each fixture in one
  // process its own directory.
  static inline int counter_ = 0;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("skylark-regen-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
  double now = 1'800'000'000.0;

  void SetUp() override {
    // The directory is emptied and set before Reload, so a value first read by the test cannot
    // pick up an older file.
    std::filesystem::remove_all(dir);
    platform::app::SetDataDirectory(dir);
    regen::SetClock([this] { return now; });
    regen::Configure("fule", {10, 60.0});
    regen::Reload();
  }
  void TearDown() override {
    // The clock lambda captures this fixture, so it has to be removed before the fixture is
    // destroyed.
    regen::SetClock(nullptr);
    regen::Reload();
    std::filesystem::remove_all(dir);
  }
  // The game closes and starts again: nothing of the value is kept but the file.
  void Restart() { regen::Reload(); }
  void WriteFile(const std::string& text) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "regen.json", std::ios::binary) << text;
  }
};

TEST_F(RegenTest, ANewValueIsFullAndUseAndAddKeepItWithinItsRange) {
  regen::Value& fuel = regen::Get("fule");
  EXPECT_EQ(fuel.GetAmount(), 10);
  EXPECT_EQ(fuel.GetMaxAmount(), 10);
  EXPECT_EQ(fuel.GetTimeLeft(), 0);
  EXPECT_TRUE(fuel.Use(3));
  EXPECT_EQ(fuel.GetAmount(), 7);
  EXPECT_DOUBLE_EQ(fuel.GetTimeLeft(), 60) << "the refill starts with the first unit spent";
  EXPECT_FALSE(fuel.Use(8)) << "more than there is";
  EXPECT_FALSE(fuel.Use(-1));
  EXPECT_EQ(fuel.GetAmount(), 7) << "a refused use spends nothing";
  fuel.Add(-4);
  EXPECT_EQ(fuel.GetAmount(), 7);
  fuel.Add(5);
  EXPECT_EQ(fuel.GetAmount(), 10) << "capped at the maximum";
  EXPECT_TRUE(fuel.Use(10));
  EXPECT_FALSE(fuel.Use(1));
  EXPECT_EQ(fuel.GetAmount(), 0);
}

TEST_F(RegenTest, RefillsOneUnitAMinuteWhileTheGameIsClosedUpToTheMaximum) {
  ASSERT_TRUE(regen::Get("fule").Use(5));
  now += 20;
  ASSERT_TRUE(regen::Get("fule").Use(1));  // 4 left; the interval running since the first use goes on
  Restart();
  now += 130;  // 150 s since the first use: two whole minutes
  // The amount was 5 at 0 s and 4 at 20 s. At 150 s two intervals of 60 s have passed, giving 4 +
  // 2 = 6, and the third ends at 180 s, which is 30 s away.
  regen::Value& fuel = regen::Get("fule");
  EXPECT_EQ(fuel.GetAmount(), 6);
  EXPECT_DOUBLE_EQ(fuel.GetTimeLeft(), 30);
  Restart();
  // This reaches 179.5 s, just short of the third unit. Halves are exact in a double of this size,
  // so the next 0.5 lands on the boundary itself.
  now += 29.5;
  EXPECT_EQ(regen::Get("fule").GetAmount(), 6);
  now += 0.5;
  EXPECT_EQ(regen::Get("fule").GetAmount(), 7);
  Restart();
  now += 3600;
  EXPECT_EQ(regen::Get("fule").GetAmount(), 10);
  EXPECT_EQ(regen::Get("fule").GetTimeLeft(), 0);
  now += 600;
  ASSERT_TRUE(regen::Get("fule").Use(1));
  EXPECT_DOUBLE_EQ(regen::Get("fule").GetTimeLeft(), 60) << "time spent full does not count";
}

TEST_F(RegenTest, AClockSetBackNeitherGivesNorTakesUnits) {
  ASSERT_TRUE(regen::Get("fule").Use(4));
  now += 30;
  Restart();
  // The stored start now lies 3570 s in the future. The wait is expected to begin again at a full
  // 60 s, not to stretch to 3630 s, and the 30 s already waited are lost.
  now -= 3600;
  regen::Value& fuel = regen::Get("fule");
  EXPECT_EQ(fuel.GetAmount(), 6);
  EXPECT_DOUBLE_EQ(fuel.GetTimeLeft(), 60);
  now += 60;
  EXPECT_EQ(fuel.GetAmount(), 7);
}

TEST_F(RegenTest, ConfiguredIntervalAndMaximumTakeEffect) {
  regen::Configure("shield", {3, 5.0});
  regen::Value& shield = regen::Get("shield");
  EXPECT_EQ(shield.GetMaxAmount(), 3);
  ASSERT_TRUE(shield.Use(3));
  // 11 s at 5 s a unit gives two whole units, with 1 s counted towards the third.
  now += 11;
  EXPECT_EQ(shield.GetAmount(), 2);
  // The reference taken before this call has to stay usable and follow the new settings.
  regen::Configure("shield", {1, 5.0});
  EXPECT_EQ(shield.GetAmount(), 1) << "a lower maximum caps the amount";
  EXPECT_EQ(regen::Get("fule").GetAmount(), 10) << "values are separate";
}

TEST_F(RegenTest, EventsComeFromTheFrameStageOnTheFirstFrameAndOnChange) {
  platform::World world;
  regen::RegenSystem system(world);
  regen::Value& fuel = regen::Get("fule");
  std::vector<int> amounts;
  std::vector<double> left;
  auto a = fuel.amountChanged.Subscribe([&](int n, regen::Value& v) {
    EXPECT_EQ(&v, &fuel);
    amounts.push_back(n);
  });
  auto t = fuel.timeLeftChanged.Subscribe([&](double s, regen::Value&) { left.push_back(s); });
  // The frame's time step does not move the regen clock; only `now` does. The first frame reports
  // both values although nothing has changed.
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(amounts, std::vector<int>{10});
  EXPECT_EQ(left, std::vector<double>{0});
  ASSERT_TRUE(fuel.Use(1));
  EXPECT_EQ(amounts.size(), 1u) << "reported by the stage, not from inside Use";
  world.RunFrame(1.0f / 60);
  // A second frame with no change must add no event, so each list grows by just one entry.
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(amounts, (std::vector<int>{10, 9}));
  EXPECT_EQ(left, (std::vector<double>{0, 60}));
  now += 0.5;
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(left.size(), 2u) << "59.5 s still reads 60 whole seconds";
  // 1.1 s have passed since the use, leaving 58.9 s, which rounds up to 59.
  now += 0.6;
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(left.back(), 59);
  now += 59;
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(amounts.back(), 10);
  EXPECT_EQ(left.back(), 0);
  fuel.amountChanged.Unsubscribe(a);
  fuel.timeLeftChanged.Unsubscribe(t);
}

TEST_F(RegenTest, ListenersOfARunThatEndedAreNotCalledByTheNext) {
  int calls = 0;
  {
    platform::World world;
    regen::RegenSystem system(world);
    regen::Get("fule").amountChanged.Subscribe([&](int, regen::Value&) { ++calls; });
    world.RunFrame(1.0f / 60);
    ASSERT_EQ(calls, 1);
  }  // torn down without unsubscribing, as a world's end skips the disable hooks
  platform::World world;
  regen::RegenSystem system(world);
  // The spent unit gives the second system a change to report, so a listener left over from the
  // first world would raise the count to 2.
  ASSERT_TRUE(regen::Get("fule").Use(1));
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(calls, 1);
}

TEST_F(RegenTest, ADamagedFileGivesOneErrorLineAndAFullValue) {
  // In order: text that does not parse, a root that is not an object, an entry that is not an
  // object, a negative amount, a missing start time and a fractional amount.
  const char* files[] = {
      "not json at all",
      "[1, 2]",
      R"({"fule": "seven"})",
      R"({"fule": {"amount": -1, "since": 0}})",
      R"({"fule": {"amount": 3}})",
      R"({"fule": {"amount": 2.5, "since": 0}})",
  };
  for (const char* text : files) {
    WriteFile(text);
    Restart();
    // The capture begins after Restart, so the expected error has to come from the first Get,
    // which is where the file is read. A new capture for each text starts the count at zero.
    platform::log::Capture capture;
    EXPECT_EQ(regen::Get("fule").GetAmount(), 10) << text;
    ASSERT_EQ(capture.Count(platform::log::Level::Error), 1) << text;
    EXPECT_NE(capture.Lines()[0].text.find("regen.json"), std::string::npos) << capture.Lines()[0].text;
    // The next start reads cleanly: the damage was set aside or overwritten.
    ASSERT_TRUE(regen::Get("fule").Use(2));
    Restart();
    // 10 - 2 = 8 with the clock standing still, which also shows that Use saved the value without
    // a separate call.
    EXPECT_EQ(regen::Get("fule").GetAmount(), 8) << text;
    EXPECT_EQ(capture.Count(platform::log::Level::Error), 1) << text;
  }
}

TEST_F(RegenTest, AStoredAmountAboveTheMaximumIsCapped) {
  // The start time equals the fixture's initial clock, so no refill mixes with the cap. The second
  // entry is never fetched here, yet has to survive when Use rewrites the file.
  WriteFile(R"({"fule": {"amount": 99, "since": 1800000000.0}, "other": {"amount": 1, "since": 0}})");
  Restart();
  EXPECT_EQ(regen::Get("fule").GetAmount(), 10);
  ASSERT_TRUE(regen::Get("fule").Use(1));
  Restart();
  EXPECT_EQ(regen::Get("fule").GetAmount(), 9);
  std::ifstream in(dir / "regen.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("other"), std::string::npos) << "entries of values not in use are kept";
}

}  // namespace
