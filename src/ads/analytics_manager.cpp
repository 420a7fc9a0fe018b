/*
 * Runs two dependency checks at start, switches analytics collection on from their results, and
 * passes events and push callbacks between the game and the SDK. Each check writes to its own
 * atomic in the shared results block, and the frame handler polls both until each has been applied
 * once. The service is looked up again at each use, so a call made while there is none does
 * nothing. The push subscriptions made at start are given back on destruction through their stored
 * tokens.
 */
#include "ads/analytics_manager.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace game {

using namespace platform;
using analytics::AnalyticsService;
using analytics::DependencyStatus;

// Returns null when no world is current or no manager is found, so callers must test the result. A
// failed search is not remembered: the next call searches again.
AnalyticsManager* AnalyticsManager::Instance() {
  if (!_instance && World::HasCurrent()) _instance = World::Current().FindObjectOfType<AnalyticsManager>();
  return _instance.Get();
}

void AnalyticsManager::OnStart() {
  AnalyticsService* service = AnalyticsService::Current();
  if (!service) return;
  checks_ = std::make_shared<CheckResults>();
  // The continuations run on the SDK's worker thread: they only publish the status; the main thread
  // applies it in OnFrame.
  service->CheckAndFixDependenciesAsync([results = checks_](DependencyStatus status) {
    // The release store pairs with the acquire load in ApplyCheckResults.
    results->firstStatus.store(static_cast<int>(status), std::memory_order_release);
  });
  service->CheckAndFixDependenciesAsync(
      [results = checks_](DependencyStatus) { results->secondDone.store(true, std::memory_order_release); });
  // The handlers test this Ref on every call instead of capturing a raw pointer to the component.
  Ref<AnalyticsManager> self = this;
  tokenSubscription_ = service->tokenReceived.Subscribe([self](const std::string& token) {
    if (AnalyticsManager* m = self.Get()) m->OnTokenReceived(token);
  });
  messageSubscription_ = service->messageReceived.Subscribe([self](const analytics::Message& message) {
    if (AnalyticsManager* m = self.Get()) m->OnMessageReceived(message);
  });
}

void AnalyticsManager::OnFrame() {
  // checks_ stays null when OnStart found no service, so nothing is polled then.
  if (checks_ && !(firstApplied_ && secondApplied_)) ApplyCheckResults();
}

void AnalyticsManager::ApplyCheckResults() {
  AnalyticsService* service = AnalyticsService::Current();
  if (!service) return;
  if (!firstApplied_) {
    const int status = checks_->firstStatus.load(std::memory_order_acquire);
    // The initial -1 means the first check is still running, so the status is left for a later
    // frame.
    if (status >= 0) {
      firstApplied_ = true;
      const auto s = static_cast<DependencyStatus>(status);
      if (s == DependencyStatus::Available) {
        app = analytics::App::DefaultInstance();
        service->SetAnalyticsCollectionEnabled(true);
      } else {
        log::Error(std::string("Could not resolve all analytics dependencies: ") + analytics::StatusName(s));
      }
    }
  }
  // The two checks may end in either order and in different frames, which is why each has its own
  // applied flag.
  if (!secondApplied_ && checks_->secondDone.load(std::memory_order_acquire)) {
    secondApplied_ = true;
    service->SetAnalyticsCollectionEnabled(true);
  }
}

void AnalyticsManager::OnDestroyed() {
  // Another manager may hold the slot by now; only this one's own entry is cleared.
  if (_instance.Get() == this) _instance.Reset();
  if (AnalyticsService* service = AnalyticsService::Current()) {
    service->tokenReceived.Unsubscribe(tokenSubscription_);
    service->messageReceived.Unsubscribe(messageSubscription_);
  }
}

void AnalyticsManager::LogEventLevel(const std::string& log) {
  if (AnalyticsService* service = AnalyticsService::Current()) service->LogEvent(Filter(log));
}

void AnalyticsManager::LogEventLevel(const std::string& log,
                                     std::span<const analytics::Parameter> parameters) {
  if (AnalyticsService* service = AnalyticsService::Current()) service->LogEvent(log, parameters);
}

// For example, "1. Level 5-win!" loses "1. " and becomes "Level_5_win_". Blanks count as kept
// characters once replaced, so they are not joined: "A  B" with two blanks gives "A__B". Text made
// only of digits, dots and blanks gives an empty name.
std::string AnalyticsManager::Filter(const std::string& str) {
  std::size_t start = 0;
  while (start < str.size() &&
         (str[start] == '.' || str[start] == ' ' || (str[start] >= '0' && str[start] <= '9')))
    ++start;
  auto kept = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  std::string out;
  out.reserve(str.size() - start);
  bool inRun = false;
  for (std::size_t i = start; i < str.size(); ++i) {
    const char c = str[i] == ' ' ? '_' : str[i];  // blanks become underscores before the runs are joined
    if (kept(c)) {
      out.push_back(c);
      inRun = false;
    } else if (!inRun) {
      out.push_back('_');
      inRun = true;
    }
  }
  return out;
}

void AnalyticsManager::OnTokenReceived(const std::string&) {
  log::Info("Received a registration token.");
}

void AnalyticsManager::OnMessageReceived(const analytics::Message& message) {
  log::Info("Received a new message from: " + message.from);
}

}  // namespace game
