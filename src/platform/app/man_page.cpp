/*
 * Builds the manual page as one roff string, from top to bottom, with fixed prose around two
 * generated lists. The flags come from Options() and the commands from Console::Commands(), so a
 * new entry in either table shows up with no edit here. Table text goes through Roff() on its way
 * in, while the fixed literals carry their own escapes and font switches and must stay out of it.
 */
#include <string>
#include <string_view>

#include "platform/app/console.h"
#include "platform/app/launch_options.h"

namespace platform::app {
namespace {

// Text as roff reads it literally: backslashes and hyphens escaped, no line taken for a request.
std::string Roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    // A raw backslash would begin a roff escape, and a bare hyphen may be typeset as a typographic
    // one, which breaks a flag copied from the page. "--seed" becomes "\-\-seed".
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // A dot or apostrophe starts a request only at the beginning of a line; the zero-width \& takes
  // that place and prints nothing.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

std::string ManPage() {
  // SKYLARK_VERSION is joined by literal concatenation, so it must be a string literal macro.
  std::string out = ".TH SKYLARK 6 \"\" \"skylark " SKYLARK_VERSION "\" \"Games\"\n";
  out +=
      ".SH NAME\n"
      "skylark \\- a single\\-player 3D arcade flight game\n"
      ".SH SYNOPSIS\n"
      ".B skylark\n"
      "[\\fIOPTION\\fR...]\n"
      ".br\n"
      ".B skylark save dump\n"
      "\\fIFILE\\fR\n"
      ".br\n"
      ".B skylark save check\n"
      "\\fIFILE\\fR\n"
      ".SH DESCRIPTION\n"
      "Pick a chapter, a level and a jet, and fly the mission: rings, races, stars, balloons, water drops\n"
      "over fires and landings, often against a countdown. The main menu shows the wallet, the fuel\n"
      "gauge, the level pages, the jet hangar and the lucky wheel.\n"
      ".PP\n"
      "\\fBskylark save dump\\fR prints a save file as JSON; \\fBskylark save check\\fR says whether it\n"
      "reads, and exits 0 when it does.\n"
      ".SH OPTIONS\n";
  // .TP takes the next line as the tag and what follows as its indented body, so name and value
  // share one line: "--seed" with "N" gives "\fB\-\-seed\fR \fIN\fR".
  for (const OptionHelp& o : Options()) {
    out += ".TP\n\\fB" + Roff(o.name) + "\\fR";
    if (o.value) out += " \\fI" + Roff(o.value) + "\\fR";
    out += "\n" + Roff(o.help) + "\n";
  }
  out +=
      ".SH CONSOLE COMMANDS\n"
      "A script (\\fB\\-\\-script\\fR) and the in\\-game console take these commands, one a line; a line\n"
      "starting with # is a comment. TYPE is a component type (its first live, enabled instance);\n"
      "PATH:TYPE picks one by object path. Values print as \"= VALUE\" in JSON, errors as\n"
      "\"[error] TEXT\"; a run with any error exits with 1.\n";
  for (const auto& c : Console::Commands())
    out += ".TP\n.B " + Roff(c.usage) + "\n" + Roff(c.effect) + "\n";
  out +=
      ".SH FILES\n"
      ".TP\n\\fI$XDG_DATA_HOME/skylark/\\fR (default \\fI~/.local/share/skylark/\\fR)\n"
      "The save file GameData_\\fIversion\\fR with its backup GameData_\\fIversion\\fR.bak, the\n"
      "preferences prefs.json, the fuel regen.json and the input bindings input.json. Every write goes\n"
      "to a new temporary file that replaces the old one in one step, so a crash or a full disk never\n"
      "leaves a half\\-written or missing file. skylark.lock keeps a second game off the folder; that\n"
      "game says \"another Skylark is using \\fIDIR\\fR\" and exits with 1.\n"
      ".SH ENVIRONMENT\n"
      ".TP\n.B XDG_DATA_HOME\n"
      "Where the per\\-user data directory lives, unless \\fB\\-\\-data\\-dir\\fR is given.\n"
      ".SH EXIT STATUS\n"
      "0 on success, 1 when a run logged an error, 2 for a bad command line.\n";
  return out;
}

}  // namespace platform::app
