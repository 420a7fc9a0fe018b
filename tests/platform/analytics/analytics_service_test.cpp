/*
 * Drives an analytics service against real files in a temporary directory made fresh for each
 * test, then checks what reached the disk or the log. Each test fills in Options, passes them to
 * Install and works through the returned service. Tests that expect logging to do something turn
 * collection on first, because events logged earlier are dropped. The checks cover the line
 * format, the size limits, a path that cannot be opened and the thread that runs the dependency
 * callback.
 */
#include "platform/analytics/analytics_service.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/core/log.h"

namespace analytics = platform::analytics;

namespace {

class AnalyticsServiceTest : public ::testing::Test {
 protected:
  // The process id and the test name keep tests run in parallel processes out of each other's
  // directories. current_test_info() is null outside a running test, so this relies on gtest
  // building the fixture anew for each one.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("skylark-analytics-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A malformed or blank line makes parse throw and fails the test, so a half-written record
  // cannot go unnoticed. A missing file gives an empty list.
  static std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
      out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

TEST_F(AnalyticsServiceTest, EventsAreJsonLinesOnlyWhileCollectionIsOn) {
  analytics::Options o;
  o.file = dir / "analytics.jsonl";
  auto service = analytics::AnalyticsService::Install(o);
  service->LogEvent("before_collection");
  service->SetAnalyticsCollectionEnabled(true);
  service->LogEvent("level_start");
  const analytics::Parameter params[] = {
      {"level", std::int64_t{3}}, {"jet", std::string("F-16 \"Falcon\"")}, {"time", 12.5}};
  service->LogEvent("level_complete", params);
  const auto lines = Lines(o.file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "level_start");
  EXPECT_FALSE(lines[0].contains("params"));
  EXPECT_EQ(lines[1]["event"], "level_complete");
  EXPECT_EQ(lines[1]["params"]["level"], 3);
  EXPECT_EQ(lines[1]["params"]["jet"], "F-16 \"Falcon\"");
  EXPECT_EQ(lines[1]["params"]["time"], 12.5);
}

TEST_F(AnalyticsServiceTest, ALongRunKeepsAtMostTwoBoundedFiles) {
  analytics::Options o;
  o.file = dir / "analytics.jsonl";
  o.maxFileBytes = 4096;
  auto service = analytics::AnalyticsService::Install(o);
  service->SetAnalyticsCollectionEnabled(true);
  for (int i = 0; i < 2000; ++i)
    service->LogEvent("event_number_" + std::to_string(i));
  EXPECT_EQ(service->EventsWritten(), 2000u);
  std::uintmax_t total = 0;
  // The names alone take over 28,000 bytes (2000 names of at least 14 characters), so fitting into
  // 2 * 4096 = 8192 bytes proves that old events were discarded.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    EXPECT_LE(entry.file_size(), o.maxFileBytes) << entry.path();
    total += entry.file_size();
  }
  EXPECT_LE(total, 2 * o.maxFileBytes);
  const auto lines = Lines(o.file);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["event"], "event_number_1999") << "the newest events are kept";
}

TEST_F(AnalyticsServiceTest, AnUnwritableFileLogsOneErrorLine) {
  analytics::Options o;
  o.file = dir / "no-such-folder" / "analytics.jsonl";
  auto service = analytics::AnalyticsService::Install(o);
  service->SetAnalyticsCollectionEnabled(true);
  // Capturing starts before the first event, so the single error covers all five failed writes.
  platform::log::Capture capture;
  for (int i = 0; i < 5; ++i)
    service->LogEvent("lost");
  EXPECT_EQ(capture.Count(platform::log::Level::Error), 1);
  EXPECT_TRUE(capture.Contains(platform::log::Level::Error, o.file.string()));
}

TEST_F(AnalyticsServiceTest, TheDependencyCheckContinuationRunsOnItsWorkerThread) {
  analytics::Options o;
  o.file = dir / "analytics.jsonl";
  o.checkDependencies = [] { return analytics::DependencyStatus::UnavailableMissing; };
  auto service = analytics::AnalyticsService::Install(o);
  std::thread::id ranOn;
  analytics::DependencyStatus seen = analytics::DependencyStatus::Available;
  service->CheckAndFixDependenciesAsync([&](analytics::DependencyStatus s) {
    ranOn = std::this_thread::get_id();
    seen = s;
  });
  // The callback writes to locals held by reference, so they may be read only after this wait. A
  // default thread id already differs from this thread's; it is the change of seen from Available
  // that proves the callback ran.
  service->WaitForChecks();
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(seen, analytics::DependencyStatus::UnavailableMissing);
}

}  // namespace
