#pragma once

#include "platform/app/console.h"

namespace platform::web {

// Makes `console` reachable from the page: the exported skylark_console(line) runs one console line
// between frames and answers with a JSON array of the lines it printed (values and log lines alike).
// The page wraps it as skylarkConsole(line). A `wait` is the page's own: frames keep running in the
// browser, so the caller waits for them itself.
void ServeConsole(app::Console& console);

}  // namespace platform::web
