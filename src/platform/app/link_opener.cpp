#include "platform/app/link_opener.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include "platform/core/log.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/storage.h"
#endif

extern char** environ;

namespace platform::app {

namespace {

LinkLauncher& Launcher() {
  static LinkLauncher launcher;
  return launcher;
}

// Openers still running, and those that failed, shared with the threads that reap them. Never freed:
// a reaper may still be waiting when the program ends.
struct Openers {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
  std::deque<std::string> failed;  // addresses, oldest first
};
Openers& TheOpeners() {
  static Openers* openers = new Openers;
  return *openers;
}

// Waits for one opener on its own thread, so it is reaped the moment it ends and never lingers
// as a defunct process, and notes a failure for the main thread.
void Reap(pid_t pid, std::string url) {
  int status = 0;
  pid_t done = 0;
  do {
    done = waitpid(pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  const bool ok = done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  Openers& o = TheOpeners();
  std::lock_guard lock(o.mutex);
  if (!ok) o.failed.push_back(std::move(url));
  --o.running;
  o.ended.notify_all();
}

#ifdef __EMSCRIPTEN__
// In the page the link opens in a new tab; the address passed IsOpenableUrl, so it is a plain http(s)
// address with no quotes, handed over as a string, never as code.
bool SpawnBrowser(const std::string& url) {
  return web::OpenInNewTab(url);
}
#else
bool SpawnBrowser(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log::Error("could not open " + url + ": no web browser could be started (xdg-open: " + std::strerror(rc) +
               ")");
    return false;
  }
  Openers& o = TheOpeners();
  {
    std::lock_guard lock(o.mutex);
    ++o.running;
  }
  std::thread(Reap, pid, url).detach();
  return true;
}
#endif

// Only text is folded to lower case, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string UrlFault(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxUrlLength)
    return "the address is " + std::to_string(url.size()) + " bytes long, more than the " +
           std::to_string(kMaxUrlLength) + " allowed";
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return "only http and https addresses are opened";
  // A host must follow: "https://" alone or "https:///path" names nothing.
  if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
    return "no host follows " + std::string(url.substr(0, rest));
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    const char* what = c == ' '                ? "a blank"
                       : c < 0x20 || c == 0x7f ? "a control character"
                       : c == '"' || c == '\'' ? "a quote"
                       : c == '`'              ? "a backquote"
                       : c == '\\'             ? "a backslash"
                       : c == '<' || c == '>'  ? "an angle bracket"
                                               : nullptr;
    if (what) return std::string("the address holds ") + what + " at byte " + std::to_string(i);
  }
  return {};
}

bool IsOpenableUrl(std::string_view url) {
  return UrlFault(url).empty();
}

namespace {

// The refused text as one printable line: a newline in it must not forge a second log line.
std::string Printable(std::string_view text) {
  std::string out(text.substr(0, 200));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

LinkOutcome OpenUrl(std::string_view url) {
  if (const std::string fault = UrlFault(url); !fault.empty()) {
    log::Error("refusing to open link \"" + Printable(url) + "\": " + fault);
    return LinkOutcome::Refused;
  }
  const std::string address(url);
  if (Launcher()) return Launcher()(address) ? LinkOutcome::Opened : LinkOutcome::NoBrowser;
  return SpawnBrowser(address) ? LinkOutcome::Opened : LinkOutcome::NoBrowser;
}

std::optional<std::string> TakeLinkFailure() {
  Openers& o = TheOpeners();
  std::string url;
  {
    std::lock_guard lock(o.mutex);
    if (o.failed.empty()) return std::nullopt;
    url = std::move(o.failed.front());
    o.failed.pop_front();
  }
  log::Error("could not open " + url + ": xdg-open found no web browser to show it");
  return url;
}

void WaitForLinkOpeners() {
  Openers& o = TheOpeners();
  std::unique_lock lock(o.mutex);
  o.ended.wait(lock, [&] { return o.running == 0; });
}

void SetLinkLauncher(LinkLauncher launcher) {
  Launcher() = std::move(launcher);
}

}  // namespace platform::app
