/*
 * Checks the command line parser, its help text and its manual page. Tables of argument lists go
 * through Parse, and a row carries either a predicate on the parsed options or a piece of the
 * expected error. The table checks are EXPECTs inside loops, so a failing row is reported and the
 * later ones still run. Two further tests search the help and manual texts for flags and console
 * commands, so that a new console command cannot be left out of either text unnoticed.
 */
#include "platform/app/launch_options.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/console.h"

using namespace platform::app;

namespace {

// The words begin after the program name, so an empty list stands for a bare start. Taking a
// vector lets table rows of different lengths share one type.
ParseResult Parse(std::vector<std::string_view> args) {
  return ParseCommandLine(args);
}

TEST(LaunchOptionsTest, FlagsAreStored) {
  const struct {
    std::vector<std::string_view> args;
    // Each lambda has a type of its own; std::function gives the rows a common one, so they fit in
    // one array.
    std::function<bool(const LaunchOptions&)> check;
  } cases[] = {
      {{},
       [](const LaunchOptions& o) {
         // With no arguments the defaults must hold: play mode, a window rather than headless, and
         // seed 1.
         return o.mode == LaunchOptions::Mode::Play && !o.headless && o.seed == 1;
       }},
      {{"--headless", "--seed", "42"}, [](const LaunchOptions& o) { return o.headless && o.seed == 42; }},
      {{"--seed=18446744073709551615"}, [](const LaunchOptions& o) { return o.seed == UINT64_MAX; }},
      {{"--frame-dt", "0.02"}, [](const LaunchOptions& o) { return o.frameSeconds == 0.02f; }},
      {{"--data-dir", "/tmp/x y"}, [](const LaunchOptions& o) { return o.dataDir == "/tmp/x y"; }},
      {{"--script", "-"}, [](const LaunchOptions& o) { return o.script == "-"; }},
      {{"--window", "1280x720"},
       [](const LaunchOptions& o) { return o.window == std::make_pair(1280, 720); }},
      // The ends of the ranges are taken.
      {{"--frame-dt", "0.001"}, [](const LaunchOptions& o) { return o.frameSeconds == 0.001f; }},
      {{"--frame-dt", "0.1"}, [](const LaunchOptions& o) { return o.frameSeconds == 0.1f; }},
      {{"--window", "160x120"}, [](const LaunchOptions& o) { return o.window == std::make_pair(160, 120); }},
      {{"--window", "7680x4320"},
       [](const LaunchOptions& o) { return o.window == std::make_pair(7680, 4320); }},
      {{"--scene", "MainMenue"}, [](const LaunchOptions& o) { return o.startScene == "MainMenue"; }},
      {{"--level", "2:5", "--jet", "3"},
       [](const LaunchOptions& o) {
         // The chapter stands before the colon and the level after it, so 2:5 is LevelChoice{2,
         // 5}. The jet is accepted because a level comes with it; on its own it is an error, as
         // the next test shows.
         return o.level == LevelChoice{2, 5} && o.jet == 3;
       }},
      {{"--autoplay", "all"}, [](const LaunchOptions& o) { return o.autoplayAll && !o.autoplay; }},
      {{"--record", "s.rec"}, [](const LaunchOptions& o) { return o.record == "s.rec" && !o.headless; }},
      {{"--replay", "s.rec"}, [](const LaunchOptions& o) { return o.replay == "s.rec" && o.headless; }},
      {{"--autoplay", "1:10"},
       [](const LaunchOptions& o) {
         // Both halves are read as whole numbers, so 1:10 gives level 10. The word "all" sets
         // autoplayAll instead and leaves this choice empty.
         return o.autoplay == LevelChoice{1, 10};
       }},
      {{"--ads", "off"}, [](const LaunchOptions& o) { return o.ads == LaunchOptions::Ads::Off; }},
      {{"--ads=sim"}, [](const LaunchOptions& o) { return o.ads == LaunchOptions::Ads::Sim; }},
      {{"--content", "c"}, [](const LaunchOptions& o) { return o.contentDir == "c"; }},
      {{"--frames", "600"}, [](const LaunchOptions& o) { return o.frameLimit == 600; }},
      {{"--seed", "1", "--seed", "2"}, [](const LaunchOptions& o) { return o.seed == 2; }},  // the last wins
      {{"--help"}, [](const LaunchOptions& o) { return o.mode == LaunchOptions::Mode::Help; }},
      {{"-h"}, [](const LaunchOptions& o) { return o.mode == LaunchOptions::Mode::Help; }},
      {{"--version"}, [](const LaunchOptions& o) { return o.mode == LaunchOptions::Mode::Version; }},
      {{"save", "dump", "a.dat"},
       [](const LaunchOptions& o) {
         // The save words carry no dashes: the second picks the mode and the third becomes
         // saveFile.
         return o.mode == LaunchOptions::Mode::SaveDump && o.saveFile == "a.dat";
       }},
      {{"save", "check", "a.dat"},
       [](const LaunchOptions& o) { return o.mode == LaunchOptions::Mode::SaveCheck; }},
  };
  for (const auto& c : cases) {
    const ParseResult r = Parse(c.args);
    // Rows have no name, so the arguments are joined to identify a failing one: "--seed" and "2"
    // show as "--seed 2 ".
    std::string shown;
    for (auto a : c.args)
      shown += std::string(a) + " ";
    EXPECT_TRUE(r.Ok()) << shown << ": " << r.error;
    // Runs even when parsing failed, so one bad row can give two failures: the parser's error and
    // the wrong options.
    EXPECT_TRUE(c.check(r.options)) << shown;
  }
}

// Covers three sorts of fault: a single bad word or value, flags that cannot be combined, and
// incomplete save commands. Values just past a limit, such as 159x120 or 0.0009, pin the ranges
// whose ends the test above accepts.
TEST(LaunchOptionsTest, BadArgumentsGiveOneClearError) {
  const struct {
    std::vector<std::string_view> args;
    // A part of the message, not the whole. Some rows include the flag and value, as in "--seed
    // -3: expected a whole number", and others just the words that follow.
    const char* error;
  } cases[] = {
      {{"--fly"}, "unknown option --fly"},
      {{"level1"}, "unexpected argument level1"},
      {{"--seed"}, "--seed needs a value: N"},
      {{"--seed", "-3"}, "--seed -3: expected a whole number"},
      {{"--seed", "12abc"}, "expected a whole number"},
      {{"--seed", "99999999999999999999999"}, "expected a whole number"},
      {{"--seed="}, "--seed needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--frame-dt", "0"}, "--frame-dt 0: expected seconds from 1/1000 to 1/10 (0.001 to 0.1)"},
      {{"--frame-dt", "nan"}, "expected seconds from 1/1000 to 1/10"},
      {{"--frame-dt", "1"}, "expected seconds from 1/1000 to 1/10"},
      // So small that a `wait` runs for ever, or so large that a frame skips whole manoeuvres.
      {{"--frame-dt", "1e-9"}, "expected seconds from 1/1000 to 1/10"},
      {{"--frame-dt", "0.0009"}, "expected seconds from 1/1000 to 1/10"},
      {{"--frame-dt", "0.25"}, "expected seconds from 1/1000 to 1/10"},
      {{"--window", "1280"}, "expected WIDTHxHEIGHT from 160x120 to 7680x4320"},
      {{"--window", "0x720"}, "expected WIDTHxHEIGHT from 160x120 to 7680x4320"},
      {{"--window", "99999x720"}, "expected WIDTHxHEIGHT from 160x120 to 7680x4320"},
      {{"--window", "16384x16384"}, "--window 16384x16384: expected WIDTHxHEIGHT from 160x120"},
      {{"--window", "159x120"}, "expected WIDTHxHEIGHT from 160x120"},
      {{"--window", "7681x4320"}, "expected WIDTHxHEIGHT from 160x120"},
      {{"--window", "-200x300"}, "expected WIDTHxHEIGHT from 160x120"},
      {{"--level", "2"}, "expected CHAPTER:LEVEL"},
      {{"--level", "0:1"}, "expected CHAPTER:LEVEL"},
      {{"--level", "1:x"}, "expected CHAPTER:LEVEL"},
      {{"--jet", "2"}, "--jet needs --level"},
      {{"--level", "1:1", "--scene", "FlightTest"}, "--level and --scene both choose"},
      {{"--level", "1:1", "--jet", "0"}, "expected a jet number"},
      {{"--autoplay", "some"}, "expected CHAPTER:LEVEL or all"},
      {{"--ads", "on"}, "expected sim or off"},
      {{"--frames", "0"}, "expected a whole number from 1"},
      {{"--record", "a", "--replay", "b"}, "--record and --replay cannot go together"},
      {{"--record", "a", "--autoplay", "1:1"}, "it cannot record --autoplay"},
      {{"--replay", "a", "--level", "1:1"}, "--replay starts where the recording did"},
      {{"save"}, "expected: skylark save dump FILE"},
      {{"save", "load", "a"}, "expected: skylark save dump FILE"},
      {{"save", "dump"}, "expected: skylark save dump FILE"},
      {{"save", "dump", "a", "b"}, "expected: skylark save dump FILE"},
  };
  for (const auto& c : cases) {
    const ParseResult r = Parse(c.args);
    // Indexing args[0] is valid because every row here has at least one argument. Keep it so when
    // adding rows.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.args[0] << ": got \"" << r.error << "\"";
    // The error has to fit on one line, so a line break at its end fails too.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(LaunchOptionsTest, HelpListsEveryFlagAndEveryConsoleCommand) {
  const std::string help = HelpText();
  // The flags are searched together with their value placeholders, so dropping or renaming a
  // placeholder in the help fails as well.
  for (const char* flag :
       {"--headless", "--data-dir DIR", "--seed N", "--frame-dt S", "--script FILE|-", "--window WxH",
        "--scene NAME", "--level CHAPTER:LEVEL", "--jet N", "--autoplay CHAPTER:LEVEL|all", "--ads sim|off",
        "--content DIR", "--frames N", "--help", "--version", "save dump FILE", "save check FILE"})
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  // The list comes from the console itself, so a newly added command is checked here without a
  // change to this test.
  for (const auto& c : Console::Commands())
    EXPECT_NE(help.find(c.usage), std::string::npos) << c.usage;
}

TEST(LaunchOptionsTest, ManualCoversTheSameFlagsAndCommandsAsHelp) {
  const std::string man = ManPage();
  // Escapes text as the manual page must hold it. In roff a bare hyphen may be printed as a
  // typographic one, while \- gives the minus sign a user can copy into a shell. So "--seed"
  // becomes "\-\-seed".
  auto roff = [](std::string_view text) {
    std::string out;
    for (char c : text)
      out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
  };
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // "begins with" test. The .TH title line has to come before the other macros of a manual page.
  EXPECT_EQ(man.rfind(".TH SKYLARK 6 ", 0), 0u);
  // SKYLARK_VERSION must be a string literal, because it is joined to "skylark " at compile time.
  EXPECT_NE(man.find("skylark " SKYLARK_VERSION), std::string::npos);
  for (const OptionHelp& o : Options()) {
    // \fB switches to bold and \fR back to roman, so the name has to be set in bold with nothing
    // else inside.
    EXPECT_NE(man.find("\\fB" + roff(o.name) + "\\fR"), std::string::npos) << o.name;
    EXPECT_NE(man.find(roff(o.help)), std::string::npos) << o.name;
  }
  // .B sets its own line in bold, and the effect has to follow directly on the next line, so usage
  // and effect are checked as a pair.
  for (const auto& c : Console::Commands())
    EXPECT_NE(man.find(".B " + roff(c.usage) + "\n" + roff(c.effect)), std::string::npos) << c.usage;
}

// Overlong words and raw control bytes must not reach the terminal through the error. The message
// has to shorten the first and escape the second.
TEST(LaunchOptionsTest, HostileArgumentsGiveShortPrintableErrors) {
  const std::string huge = "--" + std::string(100000, 'x');
  // The explicit length keeps the zero byte in the middle; built from the pointer alone, the
  // string would end there. The bytes should come back as visible text such as \x1b.
  const std::string bytes("--\x1b]0;\x00\xff", 9);
  // The table holds views into these strings, so they must be declared before it and outlive the
  // loop.
  const std::string hugeValue(100000, '7');
  const struct {
    std::vector<std::string_view> args;
    const char* error;
  } cases[] = {
      {{huge}, "unknown option --xxxx"},
      {{bytes}, "unknown option --\\x1b]0;\\x00\\xff"},
      {{"--seed", hugeValue}, "expected a whole number"},
      {{"--frame-dt", "inf"}, "expected seconds from 1/1000 to 1/10"},
      {{"--frame-dt", "1e-400"}, "expected seconds from 1/1000 to 1/10"},
      {{"--window", "1280x720x9"}, "expected WIDTHxHEIGHT"},
      {{"--level", "1:1:1"}, "expected CHAPTER:LEVEL"},
      {{"--level", ":"}, "expected CHAPTER:LEVEL"},
  };
  for (const auto& c : cases) {
    const ParseResult r = Parse(c.args);
    // The failure output is cut to 200 characters, or a parser that echoed a whole argument would
    // flood the log with 100,000 of them.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error.substr(0, 200);
    EXPECT_LT(r.error.size(), 200u);
    // Printable ASCII runs from 0x20 to 0x7e. Where char is signed, a byte such as 0xff is
    // negative and fails the lower bound; where it is unsigned, it fails the upper one.
    for (char ch : r.error)
      EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "raw byte in: " << r.error.substr(0, 200);
  }
}

}  // namespace
