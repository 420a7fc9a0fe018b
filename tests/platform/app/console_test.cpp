/*
 * Runs console commands as text against the fixture's world and checks the printed lines, the
 * logged errors, the returned result and the effect on the components. Run executes one line and
 * returns only that line's output, while Errors returns what has been logged since the last
 * log.Clear(), so tests that count errors more than once clear the log in between. Many tests are
 * tables whose rows share one world, which makes row order matter wherever a row changes
 * something. Sinks, dump providers and hooks are registered outside the fixture and have to be
 * removed before a test ends.
 */
#include <gtest/gtest.h>

#include "platform/app/field_path.h"
#include "platform/app/frame_stats.h"
#include "platform/core/scene_object.h"

#include "console_fixture.h"

using namespace platform;
using console_test::ConsoleFixture;

namespace {

using Lines = std::vector<std::string>;

// A path starts at a component type, with an optional object path and ':' before it, and then
// steps through fields, list indices and references. Probe.next.position ends at Jet's position
// because next leads back to the same Probe and a component also gives access to its object's
// properties.
TEST_F(ConsoleFixture, GetReadsFieldsReachingThroughReferences) {
  const struct {
    const char* line;
    const char* printed;
  } cases[] = {
      {"get Probe.count", "= 3"},
      {"get Probe.speed", "= 1.5"},
      {"get Probe.on", "= true"},
      {"get Probe.mood", "= \"Calm\""},
      {"get Probe.values", "= [10,20,30]"},
      {"get Probe.values.2", "= 30"},
      {"get Probe.offset", "= [0.0,0.0,0.0]"},
      {"get Probe.label", "= \"Canvas/Play:ProbeLabel\""},  // a reference prints its target's path
      {"get Probe.label.text", "= \"Play\""},
      {"get Probe.target", "= \"Canvas\""},
      {"get Probe.target.name", "= \"Canvas\""},
      {"get Probe.target.activeInHierarchy", "= true"},
      {"get Probe.next.next.next.count", "= 3"},
      {"get Probe.next.position", "= [1.0,2.0,3.0]"},
      {"get Probe.summary.levels.0.stars", "= 2"},
      {"get Probe.enabled", "= true"},
      {"get Jet:Probe.count", "= 3"},
      {"get Canvas/Play:ProbeLabel.text", "= \"Play\""},
      {"get \"Canvas/Play:ProbeLabel.text\"", "= \"Play\""},
      {"get ProbeLabel", "= {\"text\":\"Play\"}"},
      {"  get   Probe.count  ", "= 3"},
  };
  for (const auto& c : cases) {
    // Comparing with a one-element list rejects extra output as well as a wrong value.
    EXPECT_EQ(Run(c.line), Lines{c.printed}) << c.line;
  }
  EXPECT_TRUE(Errors().empty());
}

// The rows build on one another. The layer is written while target still points at Canvas, before
// a later row moves it to Canvas/Knob, and label is set to null last because its text cannot be
// reached through it afterwards.
TEST_F(ConsoleFixture, SetWritesFieldsAndWhatReferencesPointAt) {
  const struct {
    const char* set;
    const char* get;
    const char* printed;
  } cases[] = {
      {"set Probe.count 7", "get Probe.count", "= 7"},
      {"set Probe.speed 2", "get Probe.speed", "= 2.0"},
      {"set Probe.mood Angry", "get Probe.mood", "= \"Angry\""},
      {"set Probe.values.1 99", "get Probe.values", "= [10,99,30]"},
      {"set Probe.offset [1, 2.5, 3]", "get Probe.offset", "= [1.0,2.5,3.0]"},
      {"set Probe.label.text \"Go now\"", "get ProbeLabel.text", "= \"Go now\""},
      {"set ProbeLabel.text 007", "get ProbeLabel.text", "= \"007\""},  // text stays text
      {"set ProbeLabel.text true", "get ProbeLabel.text", "= \"true\""},
      {"set Probe.next.next.count 5", "get Probe.count", "= 5"},
      {"set Probe.target.layer 4", "get Probe.target.layer", "= 4"},
      {"set Probe.next.position [0, 0, 9]", "get Jet:Probe.next.position", "= [0.0,0.0,9.0]"},
      {"set Probe.target @Canvas/Knob", "get Probe.target", "= \"Canvas/Knob\""},
      {"set Probe.label null", "get Probe.label", "= null"},
  };
  for (const auto& c : cases) {
    // A successful set prints nothing, so the value has to be read back with a separate get.
    EXPECT_EQ(Run(c.set), Lines{}) << c.set;
    EXPECT_EQ(Run(c.get), Lines{c.printed}) << c.set;
  }
  EXPECT_TRUE(Errors().empty());

  // The table left target on Canvas/Knob, so this switches off the knob's object and not Canvas.
  Run("set Probe.target.active false");
  EXPECT_FALSE(world.FindObject("Canvas/Knob")->ActiveInHierarchy());
  Run("set Probe.enabled false");
  EXPECT_FALSE(probe->Enabled());
  EXPECT_TRUE(Errors().empty());
}

// Scale changes the field it returns, so the rows depend on their order: 1.5 * 2 gives 3, and the
// next call gives 3 * 2 = 6. An argument is converted to the parameter's type, which lets Greet
// take 42 as text. Reset returns void and prints nothing, so its effect is checked after the loop.
TEST_F(ConsoleFixture, CallInvokesOperationsAndPrintsWhatTheyReturn) {
  const struct {
    const char* line;
    Lines printed;
  } cases[] = {
      {"call Probe.Add 2 3", {"= 5"}},          {"call Probe.Scale 2", {"= 3.0"}},
      {"call Probe.next.Scale 2", {"= 6.0"}},   {"call Probe.Greet \"big world\"", {"= \"hi big world\""}},
      {"call Probe.Greet 42", {"= \"hi 42\""}}, {"call Jet:Probe.Reset", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.line), c.printed) << c.line;
  }
  EXPECT_EQ(probe->count, 0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ConsoleFixture, EachMistakeIsOneErrorLineSayingWhatWasWrong) {
  // The object is inactive, so the type name is known but no live instance is found. That keeps
  // this error distinct from the one for an unknown type name.
  world.FindObject("Canvas/Hidden")->AddComponent<console_test::Quitter>();  // registered, never live
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"frobnicate now", "unknown command \"frobnicate\""},
      {"get Nope.x", "no component type named \"Nope\""},
      {"get Quitter.after", "no live, enabled Quitter"},
      {"get Probe.nope", "Probe has no field \"nope\" (fields: count, speed"},
      {"get Probe.count.x", "Probe.count is number: it has no part \"x\""},
      {"get Probe.values.7", "has 3 element(s); no index 7"},
      {"get Probe.values.-1", "expected an index"},
      {"get Probe.values.99999999999999999999999", "expected an index"},
      {"get Probe.summary.nope", "has no key \"nope\""},
      {"get Probe.target.nope", "is an object: it has name, active"},
      {"get Probe..count", "empty name"},
      {"get :Probe.count", "expected an object path before ':'"},
      {"get Nowhere:Probe.count", "no object at \"Nowhere\""},
      {"get Canvas:Probe.count", "\"Canvas\" has no Probe"},
      {"get", "expected get TYPE.FIELD"},
      {"get Probe.count extra", "expected get TYPE.FIELD"},
      {"get \"Probe.count", "unterminated quote"},
      {"call Probe.Nope", "Probe has no operation \"Nope\" (operations: Add, Scale, Reset, Greet)"},
      {"call Probe", "name an operation to call"},
      {"call Probe.values.Add 1 2", "is not a component"},
      {"call Probe.Add 1", "expected 2 argument(s), got 1"},
      {"call Probe.Add one 2", "argument 1: expected an integer"},
      {"set Probe.count", "expected set"},
      {"set Probe.count abc", "expected an integer"},
      {"set Probe.count 1.5", "expected an integer"},
      {"set Probe.count 99999999999", "expected an integer in range"},
      {"set Probe.speed 1e999", "expected a number"},
      {"set Probe.mood Happy", "expected one of Calm Angry"},
      {"set Probe.summary.name b", "Probe.summary.name is read-only"},
      {"set Probe.target.activeInHierarchy false", "read-only"},
      {"set Probe.target.layer 40", "expected a layer from 0 to 31"},
      {"set Probe.target.name a/b", "expected a name without '/'"},
      {"set Probe.label @Nowhere", "no object at \"Nowhere\""},
      {"set Probe.values [1, 2", "unclosed [ or {"},
      {"set Probe 1", "name a field to set"},
      {"wait", "expected wait SECONDS"},
      {"wait -1", "expected 0 or more seconds"},
      {"wait soon", "expected a number of seconds"},
      {"wait 1e999", "expected a number of seconds"},
      {"wait 5000", "at most 3600 seconds"},
      {"input", "expected input axis NAME VALUE | input key CODE down|up | input gyro X Y Z"},
      {"input fly 1", "expected input axis"},
      {"input axis Horizontal 2", "expected an axis value from -1 to 1"},
      {"input axis Horizontal", "expected input axis"},
      {"input key abc down", "expected a key code"},
      {"input key -4 down", "expected a key code"},
      {"input key 304 sideways", "expected down or up"},
      {"input gyro 1 2 x", "expected X Y Z as numbers"},
      {"click Nowhere", "no object at \"Nowhere\""},
      {"click Jet", "\"Jet\" has no button or toggle"},
      {"click Canvas/Hidden", "\"Canvas/Hidden\" is inactive"},
      {"drag Canvas/Knob x 1", "expected DX and DY as numbers"},
      {"drag Canvas/Play 1 1", "has no draggable widget"},
      {"dump", "expected dump save|prefs|scene"},
      {"dump nothing", "no dump target \"nothing\" (targets: scene"},
      {"dump save", "nothing provides \"save\" in this run"},
      {"screenshot shot.png", "no renderer in this run"},
      {"stats now", "expected stats"},
      {"quit now", "expected quit"},
  };
  for (const auto& c : cases) {
    // Without this the errors of earlier rows would still be in the capture and the count of one
    // would fail from the second row on.
    log.Clear();
    app::ConsoleResult r;
    EXPECT_EQ(Run(c.line, &r), Lines{}) << c.line;
    // A failed command reports ok as false but still says Continue, which leaves it to the caller
    // whether a mistake ends the run.
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_EQ(r.next, app::ConsoleResult::Next::Continue) << c.line;
    const Lines errors = Errors();
    // This has to be an ASSERT because the next line indexes the first error.
    ASSERT_EQ(errors.size(), 1u) << c.line;
    // The table holds fragments, so the wording around them can change without breaking a row.
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.line << "\n  got: " << errors[0];
  }
  // Rejected values include 99999999999, which is beyond the 2147483647 that a 32-bit int can
  // hold; it must be refused and not wrapped or clamped into the field.
  EXPECT_EQ(probe->count, 3) << "a failed set leaves the field alone";
}

TEST_F(ConsoleFixture, ErrorLinesStartWithWhereAndTheCommand) {
  console.Execute("get Probe.nope", "demo.script:4");
  ASSERT_EQ(Errors().size(), 1u);
  // With a start position of 0, rfind can match only at the beginning, so this checks for a
  // prefix: the origin passed to Execute, then the command, then the message.
  EXPECT_EQ(Errors()[0].rfind("demo.script:4: get: Probe has no field", 0), 0u) << Errors()[0];
}

TEST_F(ConsoleFixture, HostileInputGivesErrorLinesNeverACrash) {
  // Since next leads back to the same Probe, each of these steps is valid. Only the limit on the
  // number of parts can stop the path.
  std::string deep = "get Probe";
  for (int i = 0; i < 1000; ++i)
    deep += ".next";
  // At 20017 characters the line has to stay under kMaxLineLength, or the length check would
  // answer before the nesting check is reached.
  std::string nested = "set Probe.values " + std::string(10000, '[') + std::string(10000, ']');
  std::string withinLimit = "get Probe";
  // Probe and count are the other two parts, so the path has exactly kMaxPathParts: with a limit
  // of 32 that is 1 + 30 + 1. It must pass, which fixes the limit as inclusive.
  for (int i = 0; i < app::kMaxPathParts - 2; ++i)
    withinLimit += ".next";
  withinLimit += ".count";
  // The length is given because a plain C string would end at the embedded zero byte. "get
  // Probe.co" is 12 characters, the zero is the 13th and "unt" makes 16.
  const std::string nul("get Probe.co\0unt", 16);
  // In the row of control bytes the literal is split after \x1b because c is a hex digit and would
  // otherwise become part of the escape. The length of 4 again keeps the zero byte. Errors show
  // such bytes as escapes, so they do not reach the log raw.
  const struct {
    std::string line;
    const char* error;  // nullptr: no error
  } cases[] = {
      {std::string(app::Console::kMaxLineLength + 1, 'a'), "line longer than"},
      {"get Probe." + std::string(app::Console::kMaxLineLength - 20, 'x'), "has no field"},
      {deep + ".count", "more than 32 parts"},
      {withinLimit, nullptr},
      {nested, "nested deeper than"},
      {nul, "has no field \"co\\x00unt\""},
      {std::string("\x1b"
                   "c\x00\xff",
                   4),
       "unknown command \"\\x1bc\\x00\\xff\""},
      {"get \"abc\\", "unterminated quote"},
      {"set ProbeLabel.text \"\xff\xfe\"", nullptr},
      {"get ProbeLabel.text", nullptr},  // invalid UTF-8 prints with replacement characters
      {"\"\"", "unknown command"},
      {"]]]] }}", "unknown command"},
  };
  for (const auto& c : cases) {
    log.Clear();
    Run(c.line);
    const Lines errors = Errors();
    // Rows without an expected message must log nothing at all, which shows that the limits do not
    // reject input that is merely unusual.
    if (!c.error) {
      EXPECT_TRUE(errors.empty()) << c.line.substr(0, 60) << ": " << (errors.empty() ? "" : errors[0]);
      continue;
    }
    ASSERT_EQ(errors.size(), 1u) << c.line.substr(0, 60);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0].substr(0, 200);
    // One row has a field name nearly as long as the longest permitted line, so a message that
    // quoted it in full would exceed this bound.
    EXPECT_LT(errors[0].size(), 400u) << "messages quote user text shortened";
  }
  // An empty reference in the middle of a path is an error that names the empty part. Reading the
  // reference itself would print null, as in the set test.
  probe->label = nullptr;
  log.Clear();
  Run("get Probe.label.text");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("Probe.label is empty"), std::string::npos);
}

TEST_F(ConsoleFixture, BlankAndCommentLinesDoNothing) {
  // The commented commands would log errors if they were executed, so the empty log at the end
  // proves that they are skipped before any parsing of the command.
  for (const char* line : {"", "   ", "\t", "# get Probe.nope", "   # frobnicate", "\r"}) {
    app::ConsoleResult r;
    EXPECT_EQ(Run(line, &r), Lines{}) << line;
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.next, app::ConsoleResult::Next::Continue);
  }
  // This looks at lines of every level, not just errors: a blank line may not even log a warning.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ConsoleFixture, WaitAndQuitTellTheCallerWhatToDo) {
  app::ConsoleResult r;
  Run("wait 0.5", &r);
  EXPECT_EQ(r.next, app::ConsoleResult::Next::Wait);
  EXPECT_DOUBLE_EQ(r.waitSeconds, 0.5);
  // A wait of zero is still reported as Wait and not as Continue, so the caller handles it like
  // any other wait.
  Run("wait 0", &r);
  EXPECT_EQ(r.next, app::ConsoleResult::Next::Wait);
  EXPECT_DOUBLE_EQ(r.waitSeconds, 0);
  Run("quit", &r);
  EXPECT_EQ(r.next, app::ConsoleResult::Next::Quit);
  EXPECT_FALSE(app::QuitRequested()) << "the console leaves ending the run to its caller";
}

TEST_F(ConsoleFixture, ClickAndDragReachTheWidgetAtThePath) {
  Run("click Canvas/Play");
  // Quotes around a path without spaces change nothing, so both clicks count on the same button.
  Run("click \"Canvas/Play\"");
  EXPECT_EQ(play->clicks, 2);
  EXPECT_EQ(hidden->clicks, 0);

  // The button refuses by returning text from Click. The console turns non-empty text into an
  // error line with the path in front.
  play->interactable = false;
  Run("click Canvas/Play");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("\"Canvas/Play\": not interactable"), std::string::npos);
  // Restored so that the next refusal can come only from the component being disabled.
  play->interactable = true;

  play->SetEnabled(false);
  // The refusal logged above is still captured and would make the count two.
  log.Clear();
  Run("click Canvas/Play");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("button or toggle at \"Canvas/Play\" is disabled"), std::string::npos);

  Run("drag Canvas/Knob 12 -3.5");
  // Exact comparison works because 12 and -3.5 have exact float representations and the movement
  // starts at zero.
  EXPECT_EQ(knob->moved, glm::vec2(12.0f, -3.5f));
}

// Records each call as text so that one comparison covers values and order. std::to_string prints
// floats with six decimals, hence "Vertical=1.000000", and of the gyro rate only z is kept.
struct RecordingSink : app::InputSink {
  std::vector<std::string> calls;
  void SetAxis(std::string_view name, float v) override {
    calls.push_back(std::string(name) + "=" + std::to_string(v));
  }
  void SetKey(int code, bool down) override {
    calls.push_back(std::to_string(code) + (down ? " down" : " up"));
  }
  void SetGyroRate(const glm::vec3& r) override { calls.push_back("gyro " + std::to_string(r.z)); }
};

TEST_F(ConsoleFixture, InputLandsInTheStoreUntilAnInputServiceRegisters) {
  auto& store = app::ConsoleInput::Get();
  // No sink is registered yet, so these values go to the store. An axis that was never set, such
  // as Vertical, reads as 0.
  Run("input axis Horizontal -0.5");
  Run("input key 304 down");
  Run("input gyro 0.1 0.2 -0.3");
  EXPECT_FLOAT_EQ(store.Axis("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(store.Axis("Vertical"), 0.0f);
  EXPECT_TRUE(store.KeyDown(304));
  EXPECT_EQ(store.GyroRate(), glm::vec3(0.1f, 0.2f, -0.3f));
  Run("input key 304 up");
  EXPECT_FALSE(store.KeyDown(304));

  RecordingSink sink;
  app::SetInputSink(&sink);
  Run("input axis Vertical 1");
  Run("input key 32 down");
  Run("input gyro 0 0 2");
  // The sink is a local variable, so it has to be unregistered before the test returns or the
  // registered pointer would dangle.
  app::SetInputSink(nullptr);
  EXPECT_EQ(sink.calls, (Lines{"Vertical=1.000000", "32 down", "gyro 2.000000"}));
  EXPECT_FLOAT_EQ(store.Axis("Vertical"), 0.0f) << "a registered sink takes the input instead of the store";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ConsoleFixture, DumpSceneIsOneDocumentOfTheObjectTrees) {
  const Lines printed = Run("dump scene");
  ASSERT_EQ(printed.size(), 1u);
  ASSERT_EQ(printed[0].rfind("= ", 0), 0u);
  // Skips the two characters "= " that precede a printed value; what remains must parse as a
  // single JSON document.
  const Json doc = Json::parse(printed[0].substr(2));
  EXPECT_EQ(doc["activeScene"], "Main");
  // The fixture creates only Main. The world's own DontDestroyOnLoad scene is listed ahead of it,
  // so Main is at index 1.
  ASSERT_EQ(doc["scenes"].size(), 2u);
  EXPECT_EQ(doc["scenes"][0]["name"], "DontDestroyOnLoad");
  const Json& roots = doc["scenes"][1]["objects"];
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]["name"], "Canvas");
  // Children keep their creation order (Play, Hidden, Knob), and an inactive object is dumped with
  // its flag, not left out.
  EXPECT_EQ(roots[0]["children"][1]["name"], "Hidden");
  EXPECT_EQ(roots[0]["children"][1]["active"], false);
  const Json& jet = roots[1];
  EXPECT_EQ(jet["position"], Json::parse("[1.0, 2.0, 3.0]"));
  ASSERT_EQ(jet["components"].size(), 1u);
  EXPECT_EQ(jet["components"][0]["type"], "Probe");
  EXPECT_EQ(jet["components"][0]["enabled"], true);
  EXPECT_EQ(jet["components"][0]["fields"]["mood"], "Calm");
  EXPECT_EQ(jet["components"][0]["fields"]["label"], "Canvas/Play:ProbeLabel");

  // No frame runs between this call and the dump, so the object is still waiting for its
  // destruction. The root count must nevertheless drop from two to one.
  world.Destroy(*world.FindObject("Jet"));
  const Json after = Json::parse(Run("dump scene")[0].substr(2));
  EXPECT_EQ(after["scenes"][1]["objects"].size(), 1u) << "an object waiting to be destroyed is left out";
}

TEST_F(ConsoleFixture, DumpTargetsAndTheScreenshotHookComeFromTheirOwners) {
  // Registrations belong to the Console class and not to one console, so they outlive the fixture.
  // If they stayed, the row in the mistakes test that expects no provider for "save" could fail,
  // depending on test order.
  app::Console::RegisterDump("save", [] { return Json{{"cash", 100}}; });
  // A provider may take an error pointer. Filling it in makes the command fail and print nothing,
  // whatever value is returned.
  app::Console::RegisterDump("prefs", [](std::string* error) {
    *error = "the preference file is damaged";
    return Json();
  });
  EXPECT_EQ(Run("dump save"), Lines{"= {\"cash\":100}"});
  EXPECT_EQ(Run("dump prefs"), Lines{});
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("the preference file is damaged"), std::string::npos);
  app::Console::UnregisterDump("save");
  app::Console::UnregisterDump("prefs");
  log.Clear();
  // After unregistering, the same command is an error again.
  Run("dump save");
  EXPECT_EQ(Errors().size(), 1u);

  std::vector<std::string> shots;
  // An empty return value means success and other text becomes the error line. Both file names
  // reach the hook, so judging the extension is its job and not the console's.
  app::Console::SetScreenshotHook([&](const std::filesystem::path& file) {
    shots.push_back(file.string());
    return file.extension() == ".png" ? std::string() : std::string("expected a .png file");
  });
  log.Clear();
  Run("screenshot \"out dir/a.png\"");
  Run("screenshot a.bmp");
  // The hook holds a reference to the local list, so it must be cleared before the test returns.
  app::Console::SetScreenshotHook({});
  EXPECT_EQ(shots, (Lines{"out dir/a.png", "a.bmp"}));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("expected a .png file"), std::string::npos);
}

TEST_F(ConsoleFixture, StatsDescribeTheLastFramesUpToAWindow) {
  int frame = 0;
  // Odd frames report 4 draw calls and even frames 0, so ten frames average 5 * 4 / 10 = 2. A
  // figure taken from the last frame alone would be 0.
  world.AddStage(FrameStage::Render, [&] { app::ReportRenderCounts(++frame % 2 ? 4 : 0, 1000); });
  for (int i = 0; i < 10; ++i)
    world.RunFrame(1.0f / 60);
  Json s = Json::parse(Run("stats")[0].substr(2));
  EXPECT_EQ(s["frames"], 10);
  EXPECT_DOUBLE_EQ(s["drawCallsPerFrame"].get<double>(), 2.0);
  EXPECT_DOUBLE_EQ(s["trianglesPerFrame"].get<double>(), 1000.0);
  // Ten frames cover about 0.167 s, which holds 8 whole steps of 0.02 s, or 0.8 per frame against
  // the ideal 0.83. The tolerance is slightly more than one step spread over ten frames (0.1).
  EXPECT_NEAR(s["physicsStepsPerFrame"].get<double>(), 50.0 / 60.0, 0.11);  // 0.02 s steps
  // These depend on the machine's speed or on the build, so only their presence and sign can be
  // checked.
  for (const char* key :
       {"frameMsMedian", "frameMsP95", "updateMs", "physicsMs", "renderMs", "allocationsPerFrame"})
    EXPECT_GE(s[key].get<double>(), 0.0) << key;
  EXPECT_LE(s["frameMsMedian"].get<double>(), s["frameMsP95"].get<double>());
  EXPECT_FALSE(s["allocationsCounted"].get<bool>()) << "this test does not link the counting operator new";

  // With the ten frames above, 410 have now run. The reported count must stop at kWindow, which
  // shows that older frames drop out of the statistics.
  for (int i = 0; i < 400; ++i)
    world.RunFrame(1.0f / 60);
  s = Json::parse(Run("stats")[0].substr(2));
  EXPECT_EQ(s["frames"], app::FrameStats::kWindow);
}

}  // namespace
