/*
 * Checks how the analytics manager turns free text into event names, and how it passes dependency
 * results from a worker to the main thread. The fixture blocks the worker at a gate, so a test can
 * place the end of the checks before or after a frame, or after the manager's death. A result
 * takes effect in the next frame after Release(), which is why the tests look at the state both
 * before and after that frame.
 */
#include "ads/analytics_manager.h"

#include <fstream>
#include <future>

#include <gtest/gtest.h>

#include "platform/core/log.h"

#include "../support/game_fixture.h"

using namespace game;
using platform::log::Level;
namespace analytics = platform::analytics;

namespace {

// In these cases all before the first letter is dropped and each later character other than a
// letter, digit or underscore becomes one underscore. In "Jet #5 / gold" the space and '#' give
// two and " / " gives three. An accented letter of two UTF-8 bytes still gives one underscore, and
// text without letters gives an empty name.
TEST(AnalyticsFilter, MakesEventNamesFromFreeText) {
  const std::pair<const char*, const char*> cases[] = {
      {"1. Level Complete!", "Level_Complete_"},
      {"... start game", "start_game"},
      {"Jet #5 / gold", "Jet__5___gold"},
      {"2024", ""},
      {"", ""},
      {"level_3 done", "level_3_done"},
      {"caf\xC3\xA9 cr\xC3\xA8me", "caf__cr_me"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(AnalyticsManager::Filter(in), out) << in;
}

// The dependency check's worker is held at a gate, so a test decides when it finishes.
class AnalyticsManagerTest : public GameFixture {
 protected:
  std::promise<void> gate;
  // Shared, because more than one check waits on the same gate and the callback holds its own
  // copy.
  std::shared_future<void> opened = gate.get_future().share();
  // Read by the worker only after the gate opens, so a test may change it until it calls
  // Release().
  analytics::DependencyStatus status = analytics::DependencyStatus::Available;
  std::unique_ptr<analytics::AnalyticsService> service;
  AnalyticsManager* manager = nullptr;

  void SetUp() override {
    GameFixture::SetUp();
    AnalyticsManager::_instance.Reset();
    analytics::Options o;
    o.checkDependencies = [this, f = opened] {
      f.wait();
      return status;
    };
    service = analytics::AnalyticsService::Install(o);
    manager =
        world.CreateScene("Analytics").CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
  }
  void TearDown() override {
    // Opens the gate if the test has not, since a worker still waiting there would never finish.
    Release();
    service.reset();
    GameFixture::TearDown();
  }
  void Release() {
    // A promise accepts its value once and throws on a second set_value, and TearDown calls this
    // again after most tests have done so.
    if (!released) gate.set_value();
    released = true;
    service->WaitForChecks();
  }
  bool released = false;
};

// The worker's end alone must change nothing visible: no error is logged and collection is still
// off until the next frame applies both results. Ten more frames then show that the error is not
// repeated.
TEST_F(AnalyticsManagerTest, AMissingDependencyIsReportedOnTheMainThreadOnceAndEventsStillFlow) {
  status = analytics::DependencyStatus::UnavailableMissing;
  platform::log::Capture capture;
  Frames(3);  // the first frame starts both checks; the worker waits at the gate
  Release();  // both continuations have now run on the worker
  EXPECT_EQ(capture.Count(Level::Error), 0) << "the worker only hands the result over";
  EXPECT_FALSE(service->CollectionEnabled());
  Frames(1);
  EXPECT_TRUE(
      capture.Contains(Level::Error, "Could not resolve all analytics dependencies: UnavailableMissing"));
  EXPECT_EQ(manager->app, nullptr);
  EXPECT_TRUE(service->CollectionEnabled()) << "the second check switches collection on anyway";
  Frames(10);
  EXPECT_EQ(capture.Count(Level::Error), 1);
  AnalyticsManager::Instance()->LogEventLevel("1. Level Complete!");
  std::ifstream in(service->File());
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find("\"event\":\"Level_Complete_\""), std::string::npos) << line;
}

TEST_F(AnalyticsManagerTest, AllDependenciesGiveTheAppHandle) {
  Frames(1);
  Release();
  // The check has finished, but the handle is assigned only in the next frame.
  EXPECT_EQ(manager->app, nullptr);
  Frames(1);
  EXPECT_EQ(manager->app, analytics::App::DefaultInstance());
  EXPECT_TRUE(service->CollectionEnabled());
  EXPECT_EQ(AnalyticsManager::Instance(), manager) << "found by searching the scene";
}

TEST_F(AnalyticsManagerTest, ACheckThatEndsAfterTheManagerDiedTouchesNothingOfIt) {
  Frames(1);
  // The manager dies while the worker still waits at the gate, so the result arrives with no
  // owner.
  platform::Destroy(manager->Owner());
  Frames(1);
  EXPECT_EQ(AnalyticsManager::Instance(), nullptr);
  Release();
  Frames(2);
  EXPECT_FALSE(service->CollectionEnabled()) << "nobody was left to apply the result";
}

TEST_F(AnalyticsManagerTest, PushTokensAndMessagesAreLoggedWithoutTheTokenValue) {
  Frames(1);
  platform::log::Capture capture;
  service->DeliverToken("secret-token-123");
  service->DeliverMessage({"news-server", "m1", "hello"});
  EXPECT_TRUE(capture.Contains(Level::Info, "Received a registration token."));
  EXPECT_TRUE(capture.Contains(Level::Info, "Received a new message from: news-server"));
  // Searches the captured lines of every level, so the token cannot slip through in another
  // message.
  for (const auto& l : capture.Lines())
    EXPECT_EQ(l.text.find("secret-token-123"), std::string::npos);
}

}  // namespace
