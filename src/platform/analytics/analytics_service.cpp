/*
 * Records game events as JSON lines in a local file, runs dependency checks on worker threads and
 * passes push tokens and messages on to listeners. An event goes from LogEvent, which drops it
 * while collection is off, to Append, which rotates the file when needed and writes the line.
 * Checks run on their own threads, so the list of them is guarded by a mutex; the write counters
 * have no lock and belong to the main thread. One service is installed at a time and stays
 * reachable through Current until it is destroyed.
 */
#include "platform/analytics/analytics_service.h"

#include <cassert>

#include <nlohmann/json.hpp>

#include "platform/analytics/analytics_console.h"
#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/io/file_io.h"

namespace platform::analytics {
namespace {

AnalyticsService* gCurrent = nullptr;

}  // namespace

const char* StatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    // Leaves the switch for the shared return, which also names a value outside the enum.
    case DependencyStatus::UnavailableOther:
      break;
  }
  return "UnavailableOther";
}

App* App::DefaultInstance() {
  static App app;
  return &app;
}

std::unique_ptr<AnalyticsService> AnalyticsService::Install(Options options) {
  assert(!gCurrent && "one analytics service at a time");
  std::unique_ptr<AnalyticsService> service(new AnalyticsService(std::move(options)));
  gCurrent = service.get();
  RegisterAnalyticsConsole();
  return service;
}

AnalyticsService* AnalyticsService::Current() {
  return gCurrent;
}

AnalyticsService::AnalyticsService(Options options) : options_(std::move(options)) {
  // Reads options_ because the parameter has already been moved from.
  file_ = options_.file.empty() ? app::DataDirectory() / "analytics.jsonl" : options_.file;
}

AnalyticsService::~AnalyticsService() {
  // Joins the workers first, so a continuation that is still running finds the service through
  // Current.
  WaitForChecks();
  UnregisterAnalyticsConsole();
  if (gCurrent == this) gCurrent = nullptr;
}

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  std::lock_guard lock(checksMutex_);
  checks_.emplace_back([check = options_.checkDependencies, continuation = std::move(continuation)] {
    const DependencyStatus status = check ? check() : DependencyStatus::Available;
    if (continuation) continuation(status);
  });
}

void AnalyticsService::WaitForChecks() {
  std::vector<std::thread> threads;
  {
    // Only the swap is locked: joining under the mutex would deadlock with a continuation that
    // starts another check.
    std::lock_guard lock(checksMutex_);
    threads.swap(checks_);
  }
  for (std::thread& t : threads)
    if (t.joinable()) t.join();
}

void AnalyticsService::LogEvent(std::string_view name) {
  LogEvent(name, {});
}

void AnalyticsService::LogEvent(std::string_view name, std::span<const Parameter> parameters) {
  if (!collecting_.load()) return;
  nlohmann::ordered_json j;
  j["time"] = Time::UnscaledTime();
  j["event"] = std::string(name);
  if (!parameters.empty()) {
    auto& p = j["params"] = nlohmann::ordered_json::object();
    for (const Parameter& param : parameters)
      std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
  }
  // Invalid UTF-8 is written as the replacement character; the default handler would throw
  // instead.
  Append(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void AnalyticsService::Append(const std::string& line) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file_, ec);
  // A missing file sets ec and skips the rotation. At the default limit of 1048576, a file of
  // 1048500 bytes still takes a line of 75 bytes plus its newline, while a line of 76 moves the
  // file aside first.
  if (!ec && size + line.size() + 1 > options_.maxFileBytes) {
    // Bounded: the full file becomes the one older file, so a long run keeps at most two.
    std::filesystem::path older = file_;
    older += ".1";
    std::filesystem::rename(file_, older, ec);
  }
  // Opened without following a symlink at the name, so a planted link cannot redirect the events.
  const std::string err = files::AppendTo(file_, line + '\n');
  if (!err.empty()) {
    // Logged once per run of failures; the next successful write arms the message again.
    if (!writeFailed_) log::Error("analytics: " + err + "; events are not recorded");
    writeFailed_ = true;
    return;
  }
  writeFailed_ = false;
  ++written_;
}

void AnalyticsService::DeliverToken(const std::string& token) {
  tokenReceived.Invoke(token);
}

void AnalyticsService::DeliverMessage(const Message& message) {
  messageReceived.Invoke(message);
}

}  // namespace platform::analytics
