#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string>

#include "platform/analytics/analytics_service.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

// The game's bridge to the analytics and push-messaging SDK: switches collection on after the
// dependency check, reports events by name and logs push tokens and messages.
class AnalyticsManager : public platform::Component {
 public:
  static inline platform::Ref<AnalyticsManager> _instance;
  // The live manager; when none is held, the loaded scenes are searched and the result kept.
  static AnalyticsManager* Instance();

  platform::analytics::App* app = nullptr;  // set once the dependency check found everything

  // An event without parameters, named Filter(log).
  void LogEventLevel(const std::string& log);
  // An event named `log` as given, with parameters.
  void LogEventLevel(const std::string& log, std::span<const platform::analytics::Parameter> parameters);
  // A valid event name made from free text: leading dots, digits and blanks go, blanks become "_",
  // and each run of other characters outside [A-Za-z0-9_] becomes one "_".
  static std::string Filter(const std::string& str);

  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const platform::analytics::Message& message);

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  // Written by the dependency check's worker thread, read here on the main thread. Shared, so a
  // check that ends after the manager died writes into memory that is still alive.
  struct CheckResults {
    std::atomic<int> firstStatus{-1};  // a DependencyStatus once the first check ended
    std::atomic<bool> secondDone{false};
  };
  void ApplyCheckResults();

  std::shared_ptr<CheckResults> checks_;
  bool firstApplied_ = false;
  bool secondApplied_ = false;
  platform::Event<const std::string&>::Token tokenSubscription_ = 0;
  platform::Event<const platform::analytics::Message&>::Token messageSubscription_ = 0;
};

}  // namespace game
