#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "platform/core/event.h"

// The analytics and push-messaging SDK: a dependency check, the app handle, a collection switch,
// events, and push tokens and messages. Events are recorded by a local sink that appends one JSON
// line each to "analytics.jsonl" in the data directory.
namespace platform::analytics {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* StatusName(DependencyStatus status);

// The SDK's handle of the app; one default instance for the whole process.
class App {
 public:
  static App* DefaultInstance();
  const std::string& Name() const { return name_; }

 private:
  App() = default;
  std::string name_ = "[DEFAULT]";
};

// One parameter of an event: a name and a text, whole-number or real value.
struct Parameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

// A push message as the messaging SDK delivers it.
struct Message {
  std::string from;
  std::string messageId;
  std::string body;
};

struct Options {
  std::filesystem::path file;             // empty: "analytics.jsonl" in the data directory
  std::uintmax_t maxFileBytes = 1 << 20;  // past this the file moves to "<file>.1", replacing the older one
  // What the dependency check finds; runs on the check's worker thread. Default: everything available.
  std::function<DependencyStatus()> checkDependencies;
};

class AnalyticsService {
 public:
  static std::unique_ptr<AnalyticsService> Install(Options options = {});
  static AnalyticsService* Current();
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // Starts the dependency check on a worker thread. `continuation` runs on that worker thread when the
  // check ends: it must not touch game state, only hand its result to the main thread.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
  // Waits for every started check to finish (tests, shutdown). Main thread.
  void WaitForChecks();

  // Any thread.
  void SetAnalyticsCollectionEnabled(bool enabled) { collecting_.store(enabled); }
  bool CollectionEnabled() const { return collecting_.load(); }

  // Records an event while collection is on; dropped otherwise. Main thread.
  void LogEvent(std::string_view name);
  void LogEvent(std::string_view name, std::span<const Parameter> parameters);

  // Push messaging. Both fire on the main thread, from Deliver... below; listeners only log and must
  // not block. A listener may unsubscribe itself.
  Event<const std::string&> tokenReceived;  // a registration token (a secret: never log its value)
  Event<const Message&> messageReceived;
  void DeliverToken(const std::string& token);
  void DeliverMessage(const Message& message);

  const std::filesystem::path& File() const { return file_; }
  std::uint64_t EventsWritten() const { return written_; }

 private:
  explicit AnalyticsService(Options options);
  void Append(const std::string& line);

  Options options_;
  std::filesystem::path file_;
  std::atomic<bool> collecting_{false};
  std::mutex checksMutex_;
  std::vector<std::thread> checks_;
  std::uint64_t written_ = 0;
  bool writeFailed_ = false;
};

}  // namespace platform::analytics
