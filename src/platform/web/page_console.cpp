/*
 * Runs a console line for the page and returns what it printed as JSON. Console output and, during
 * a run, log lines gather in one shared list, which is cleared first because the console may also
 * print between runs.
 */
#include "platform/web/page_console.h"

#include <cstdio>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

#include "platform/core/log.h"
#include "platform/data/reflection.h"

namespace platform::web {
namespace {

app::Console* gConsole = nullptr;
std::vector<std::string> gLines;
// Owns the text behind the returned pointer, which holds good until the next skylark_console call.
std::string gAnswer;

}  // namespace

void ServeConsole(app::Console& console) {
  gConsole = &console;
  console.SetOutput([](std::string_view line) {
    gLines.emplace_back(line);
    std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
  });
}

}  // namespace platform::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* skylark_console(const char* line) {
  using namespace platform;
  web::gLines.clear();
  if (!web::gConsole) {
    web::gAnswer = R"(["[error] the game has not started yet"])";
    return web::gAnswer.c_str();
  }
  // The console's error lines go through the log: collect them too, still echoing to the page's log.
  log::SetSink([](log::Level level, std::string_view text) {
    std::string shown = (level == log::Level::Error ? "[error] " : "[info] ") + std::string(text);
    std::printf("%s\n", shown.c_str());
    web::gLines.push_back(std::move(shown));
  });
  web::gConsole->Execute(line ? line : "", "page");
  log::SetSink({});
  Json out = Json::array();
  for (const std::string& l : web::gLines)
    out.push_back(l);
  // Bytes that are not valid UTF-8 are replaced; by default dump would throw on them.
  web::gAnswer = out.dump(-1, ' ', false, Json::error_handler_t::replace);
  return web::gAnswer.c_str();
}
