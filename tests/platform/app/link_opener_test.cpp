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

  void SetUp() override {
    dir = fs::temp_directory_path() / ("skylark-links-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    if (const char* p = std::getenv("PATH")) oldPath = p;
    ::setenv("PATH", dir.c_str(), 1);
    platform::app::SetLinkLauncher({});
  }
  void TearDown() override {
    platform::app::WaitForLinkOpeners();
    while (platform::app::TakeLinkFailure()) {
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }
  void InstallOpener(int exitCode) {
    const fs::path script = dir / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\necho $$ > '" << (dir / "pid").string() << "'\nexit " << exitCode
                          << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  int OpenerPid() {
    int pid = 0;
    std::ifstream(dir / "pid") >> pid;
    return pid;
  }
};

TEST_F(LinkOpenerTest, NoOpenerIsOneErrorLineAndTheCallerIsTold) {
  platform::log::Capture capture;
  EXPECT_EQ(platform::app::OpenUrl("https://example.com/"), LinkOutcome::NoBrowser);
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
  ASSERT_GT(pid, 0);
  // A defunct child still answers signal 0; a reaped one is gone.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_FALSE(platform::app::TakeLinkFailure());
  EXPECT_EQ(capture.Count(Level::Error), 0);
}

TEST_F(LinkOpenerTest, AnOpenerThatFindsNoBrowserIsReportedOnceWithOneLine) {
  InstallOpener(3);  // xdg-open's "a required tool could not be found"
  EXPECT_EQ(platform::app::OpenUrl("https://example.com/b"), LinkOutcome::Opened);
  platform::app::WaitForLinkOpeners();
  platform::log::Capture capture;
  EXPECT_EQ(platform::app::TakeLinkFailure(), std::optional<std::string>("https://example.com/b"));
  EXPECT_FALSE(platform::app::TakeLinkFailure());
  EXPECT_EQ(capture.Count(Level::Error), 1);
}

}  // namespace
