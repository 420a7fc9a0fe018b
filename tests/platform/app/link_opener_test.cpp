/*
 * Checks how web addresses are handed to the desktop's xdg-open and how failures come back. The
 * fixture points PATH at a private folder, so the launcher finds either no opener or a small
 * script with a chosen exit code. OpenUrl reports whether the start worked; the exit code is known
 * only after WaitForLinkOpeners, and TakeLinkFailure then hands over a failed address. The last
 * test swaps in a counting launcher to show that refused addresses start nothing.
 */
#include "platform/app/link_opener.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;
using platform::app::LinkOutcome;
using platform::log::Level;

// The real launcher with a stand-in xdg-open on PATH that exits with a given code and notes its pid.
class LinkOpenerTest : public ::testing::Test {
 protected:
  fs::path dir;
  std::string oldPath;

  // PATH is replaced, not extended, so an xdg-open installed on the machine cannot be found. The
  // process id in the folder name keeps parallel test processes apart.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("skylark-links-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The value is copied before setenv, which may invalidate the pointer from getenv.
    if (const char* p = std::getenv("PATH")) oldPath = p;
    ::setenv("PATH", dir.c_str(), 1);
    platform::app::SetLinkLauncher({});
  }
  // The order matters: a running opener may still write its pid file, so it is waited for before
  // the folder goes. Failures left over are then drained, or the next test would receive them.
  void TearDown() override {
    platform::app::WaitForLinkOpeners();
    while (platform::app::TakeLinkFailure()) {
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }
  void InstallOpener(int exitCode) {
    const fs::path script = dir / "xdg-open";
    // The script runs although PATH holds nothing else: /bin/sh is named in full, and echo and
    // exit are built into the shell. The temporary stream closes the file at the end of the
    // statement, before it can be started.
    std::ofstream(script) << "#!/bin/sh\necho $$ > '" << (dir / "pid").string() << "'\nexit " << exitCode
                          << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  // Gives 0 when the file is missing or holds no number.
  int OpenerPid() {
    int pid = 0;
    std::ifstream(dir / "pid") >> pid;
    return pid;
  }
};

TEST_F(LinkOpenerTest, NoOpenerIsOneErrorLineAndTheCallerIsTold) {
  platform::log::Capture capture;
  EXPECT_EQ(platform::app::OpenUrl("https://example.com/"), LinkOutcome::NoBrowser);
  // An ASSERT, because the next line reads the first log line and must not run on an empty list.
  ASSERT_EQ(capture.Count(Level::Error), 1);
  EXPECT_NE(capture.Lines()[0].text.find("https://example.com/"), std::string::npos);
  EXPECT_EQ(platform::app::OpenUrl("ftp://example.com/"), LinkOutcome::Refused);
}

TEST_F(LinkOpenerTest, AnOpenerThatEndsIsReapedAndLeavesNoDefunctChild) {
  InstallOpener(0);
  platform::log::Capture capture;
  EXPECT_EQ(platform::app::OpenUrl("https://example.com/a"), LinkOutcome::Opened);
  platform::app::WaitForLinkOpeners();
  const int pid = OpenerPid();
  // kill with pid 0 would address the test's own process group and succeed, so a missing pid has
  // to stop the test here.
  ASSERT_GT(pid, 0);
  // A defunct child still answers signal 0; a reaped one is gone.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_FALSE(platform::app::TakeLinkFailure());
  EXPECT_EQ(capture.Count(Level::Error), 0);
}

TEST_F(LinkOpenerTest, AnOpenerThatFindsNoBrowserIsReportedOnceWithOneLine) {
  InstallOpener(3);  // xdg-open's "a required tool could not be found"
  // Opened tells only that the opener was started; its exit code 3 comes later.
  EXPECT_EQ(platform::app::OpenUrl("https://example.com/b"), LinkOutcome::Opened);
  platform::app::WaitForLinkOpeners();
  // Capturing starts after the wait, so the counted line is one logged while the failure is taken.
  platform::log::Capture capture;
  EXPECT_EQ(platform::app::TakeLinkFailure(), std::optional<std::string>("https://example.com/b"));
  EXPECT_FALSE(platform::app::TakeLinkFailure());
  EXPECT_EQ(capture.Count(Level::Error), 1);
}

}  // namespace

namespace {

// Each refused address says why it was refused, in one line, and nothing is started.
TEST(LinkRefusalTest, ARefusedLinkGivesItsOwnReason) {
  // The prefix is 20 bytes long, so the address has 20 + 3000 = 3020. The byte positions in the
  // table count from 0: the first character after that prefix is byte 20.
  const std::string longUrl = "https://example.com/" + std::string(3000, 'a');
  const struct {
    std::string url;
    const char* reason;
  } cases[] = {
      {"ftp://example.com/", "only http and https addresses are opened"},
      {"", "the address is empty"},
      {longUrl, "the address is 3020 bytes long, more than the 2048 allowed"},
      {"https:///path", "no host follows https://"},
      {"https://example.com/`id`", "the address holds a backquote at byte 20"},
      {"https://example.com/a b", "the address holds a blank at byte 21"},
      {"https://example.com/\"x", "the address holds a quote at byte 20"},
      {"https://example.com/\\x", "the address holds a backslash at byte 20"},
      {"https://example.com/<x>", "the address holds an angle bracket at byte 20"},
      {"https://example.com/\nx", "the address holds a control character at byte 20"},
  };
  int started = 0;
  // Reports success and counts its calls, so a refused address that slipped through would show
  // both in the outcome and in the count.
  platform::app::SetLinkLauncher([&](const std::string&) { return ++started > 0; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url.substr(0, 60));
    platform::log::Capture capture;
    EXPECT_EQ(platform::app::OpenUrl(c.url), LinkOutcome::Refused);
    ASSERT_EQ(capture.Count(Level::Error), 1);
    const std::string& line = capture.Lines()[0].text;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // The other rows must not fall back on the scheme message, which would hide the actual reason.
    if (std::string_view(c.reason) != "only http and https addresses are opened") {
      EXPECT_EQ(line.find("only http and https"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(started, 0);
  platform::app::SetLinkLauncher({});
}

}  // namespace
