/*
 * Checks a web address and passes it to a launcher: the one installed through SetLinkLauncher, or
 * a spawned xdg-open when none is set. The check comes first in OpenUrl, so a refused address
 * reaches neither. The launcher and the list of child processes are static and have no lock, so
 * calls belong on one thread.
 */
#include "platform/app/link_opener.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include "platform/core/log.h"

extern char** environ;

namespace platform::app {

namespace {

LinkLauncher& Launcher() {
  static LinkLauncher launcher;
  return launcher;
}

// Browsers started earlier; reaped without waiting so no zombie outlives the next open.
std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

void ReapChildren() {
  std::erase_if(Children(), [](pid_t pid) {
    int status = 0;
    // waitpid gives 0 while the child still runs, its pid once it has ended and -1 on an error;
    // only running children stay listed.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

bool SpawnBrowser(const std::string& url) {
  ReapChildren();
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number instead of setting errno. Success means that the process
  // started, not that a page opened.
  if (rc != 0) {
    log::Error("could not start xdg-open for " + url + ": " + std::strerror(rc));
    return false;
  }
  Children().push_back(pid);
  return true;
}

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

bool IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength) return false;
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  // A host must follow: "https://" alone or "https:///path" names nothing.
  if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
  for (const char ch : url) {
    // Without the unsigned conversion, bytes from 0x80 up could be negative where char is signed
    // and fail the blank test; here they pass.
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>')
      return false;
  }
  return true;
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

bool OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    log::Error("refusing to open link \"" + Printable(url) + "\": only http and https addresses are opened");
    return false;
  }
  const std::string address(url);
  if (Launcher()) return Launcher()(address);
  return SpawnBrowser(address);
}

void SetLinkLauncher(LinkLauncher launcher) {
  Launcher() = std::move(launcher);
}

}  // namespace platform::app
