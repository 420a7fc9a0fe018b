/*
 * Adds a console command that turns typed words into calls of the current AnalyticsService. The
 * service is looked up on each use, so the handler keeps no pointer to it; empty text returned
 * means success.
 */
#include "platform/analytics/analytics_console.h"

#include "platform/analytics/analytics_service.h"
#include "platform/app/console.h"

namespace platform::analytics {

void RegisterAnalyticsConsole() {
  app::Console::RegisterCommand(
      "analytics", [](std::span<const std::string> args, const app::Console::Print&) -> std::string {
        AnalyticsService* service = AnalyticsService::Current();
        if (!service) return "no analytics service in this run";
        if (args.size() == 2 && args[0] == "token") {
          service->DeliverToken(args[1]);
          return {};
        }
        // For `analytics message shop "big sale"` args holds message, shop and big sale; without
        // TEXT the body stays empty.
        if ((args.size() == 2 || args.size() == 3) && args[0] == "message") {
          Message m;
          m.from = args[1];
          if (args.size() == 3) m.body = args[2];
          m.messageId = "console";
          service->DeliverMessage(m);
          return {};
        }
        return "expected analytics token TEXT, or analytics message SENDER [TEXT]";
      });
}

void UnregisterAnalyticsConsole() {
  app::Console::UnregisterCommand("analytics");
}

}  // namespace platform::analytics
