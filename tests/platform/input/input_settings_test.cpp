/*
 * Checks how input.json shapes what the game reads: defaults when it is absent, overrides when it
 * is good, and one error plus a kept copy when it is broken. Each test writes the file first and
 * then calls Start(), which loads it; key events and a frame show the bindings in force. Some
 * tests also send the settings through ToJson() and FromJson() to show that what is written can be
 * read again. A test that starts the service twice drops the old one in between.
 */
#include "platform/input/input_settings.h"

#include <nlohmann/json.hpp>

#include "platform/input/key_code.h"

#include "input_fixture.h"

using namespace platform;
using namespace platform::input;
using input_test::InputFixture;

namespace {

using SettingsTest = InputFixture;

TEST_F(SettingsTest, AMissingFileIsWrittenWithTheDefaultsAndReadsBackTheSame) {
  log::Capture capture;
  Start();
  ASSERT_TRUE(std::filesystem::exists(dir / "input.json"));
  EXPECT_EQ(capture.Count(log::Level::Error), 0);
  const auto doc = nlohmann::ordered_json::parse(ReadFile(dir / "input.json"));
  // The comparison is exact: a float 0.2 widened to double would be written as 0.20000000298 and
  // fail here.
  EXPECT_EQ(doc["stickDeadZone"], 0.2) << "written as a person would write it";
  std::string error;
  auto reread = InputSettings::FromJson(doc, &error);
  ASSERT_TRUE(reread) << error;
  // Both sides are compared as JSON, so each setting that is written takes part without being
  // listed here.
  EXPECT_EQ(reread->ToJson(), InputSettings::Defaults().ToJson());
}

TEST_F(SettingsTest, InversionAndSensitivityComeFromTheFile) {
  WriteSettings(R"({"invertPitch": true, "axisSensitivity": 0.5, "tiltSensitivity": 2})");
  // Kept before Start() so that the end of the test can show the file was left byte for byte as it
  // was.
  const std::string written = ReadFile(dir / "input.json");
  Start();
  Input::SetGyroEnabled(true);
  Key(SDL_SCANCODE_UP, true);
  Key(SDL_SCANCODE_RIGHT, true);
  // With a tilt sensitivity of 2 this becomes (2, 2, 1), and the inverted pitch then turns x into
  // -2. On the keys, Up gives 1 * 0.5 = 0.5, inverted to -0.5, while Right stays at 0.5.
  service->SetGyroRate({1.0f, 1.0f, 0.5f});
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f) << "pitch inverted and scaled";
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f) << "roll scaled, not inverted";
  EXPECT_EQ(Input::GyroRotationRate(), glm::vec3(-2.0f, 2.0f, 1.0f)) << "rate about x inverted";
  EXPECT_EQ(ReadFile(dir / "input.json"), written) << "a good file is never rewritten";
}

TEST_F(SettingsTest, AFileEntryReplacesOnlyTheDefaultOfItsNameOrCode) {
  // Code 304 is the one the game asks for as kLeftShift. The entry changes which physical key
  // produces it, so Space now gives the code and the Shift key does not.
  WriteSettings(R"({"keys": [{"code": 304, "keys": ["Space"]}],
                    "axes": {"Vertical": {"positiveKeys": ["I"], "negativeKeys": ["K"]}}})");
  Start();
  Key(SDL_SCANCODE_LSHIFT, true);
  Key(SDL_SCANCODE_W, true);
  Key(SDL_SCANCODE_D, true);
  Frame();
  EXPECT_FALSE(Input::GetKey(key::kLeftShift)) << "left Shift no longer gives turbo";
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f) << "W is no longer bound";
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "Horizontal keeps its defaults";
  Key(SDL_SCANCODE_SPACE, true);
  Key(SDL_SCANCODE_I, true);
  Frame();
  EXPECT_TRUE(Input::GetKey(key::kLeftShift));
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
}

TEST_F(SettingsTest, ABrokenFileIsOneErrorLineDefaultsAndKeptAside) {
  // The first two texts fail in the JSON parser. The others are valid JSON and are refused for
  // their content, with the path to the faulty entry, list index included. The misspelt names must
  // stay misspelt, since they are the unknown names being tested.
  const struct Case {
    const char* text;
    const char* fault;  // part of the error line
  } cases[] = {
      {R"({"invertPitch": tru)", "parse error"},
      {R"({"stickDeadZone": 1e999})", "number overflow"},
      {R"([1, 2])", "expected an object"},
      {R"({"invertPitch": "yes"})", "at invertPitch: expected true or false"},
      {R"({"invertPtich": true})", "at invertPtich: unknown field"},
      {R"({"stickDeadZone": 1.5})", "at stickDeadZone: expected a number from 0 to 0.95"},
      {R"({"axisSensitivity": 0})", "at axisSensitivity: expected a number above 0"},
      {R"({"axes": {"Horizontal": {"positiveKeys": ["Rigth"]}}})",
       "at axes.Horizontal.positiveKeys[0]: unknown key name \"Rigth\""},
      {R"({"keys": [{"code": 304, "buttons": ["Z"]}]})", "at keys[0].buttons[0]: unknown gamepad button"},
      {R"({"keys": [{"code": 9999}]})", "at keys[0].code: expected a key code from 0 to 511"},
      {R"({"actions": {"Jump": {"keys": ["J"]}}})",
       "at actions.Jump: unknown action (the actions are Submit"},
      {R"({"actions": {"Gear": {"pad": ["Y"]}}})", "at actions.Gear.pad: unknown field"},
      {R"({"axes": {"Throttle": {"negativeGamepadAxis": "Trigger"}}})",
       "at axes.Throttle.negativeGamepadAxis: unknown gamepad axis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // With an earlier copy still there the next one would get another name, and the check below
    // would read the text of the previous case.
    std::filesystem::remove(dir / "input.json.broken");
    WriteSettings(c.text);
    log::Capture capture;
    Start();
    ASSERT_EQ(capture.Count(log::Level::Error), 1);
    // The count above guarantees there is a line to take, and the error must also be the last
    // thing logged.
    const std::string& line = capture.Lines().back().text;
    EXPECT_NE(line.find((dir / "input.json").string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    EXPECT_EQ(ReadFile(dir / "input.json.broken"), c.text) << "the player's file is kept as it was";
    EXPECT_EQ(service->Settings().ToJson(), InputSettings::Defaults().ToJson());
    Key(SDL_SCANCODE_W, true);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f) << "the defaults are in force";
    // Start() builds the new service before the assignment destroys the old one, so without this
    // two of them would exist at once.
    service.reset();
  }
}

// Every key of menus and levels can be moved in input.json; an entry replaces only the lists it names.
TEST_F(SettingsTest, ARebindingInTheFileMovesTheActionAndTheThrottle) {
  // Pause names only its keys, so its pad button has to remain, as checked after the loop. Submit
  // and Throttle name the lists that are to be replaced.
  WriteSettings(R"({"actions": {"Pause": {"keys": ["K"]}, "Submit": {"keys": ["Y"], "buttons": []}},
                   "axes": {"Throttle": {"positiveKeys": ["Home"], "negativeKeys": ["End"]}}})");
  log::Capture capture;
  Start();
  ASSERT_EQ(capture.Count(log::Level::Error), 0);
  Frame();
  // The rows with false press a key that the file's list for that action leaves out.
  const struct Case {
    SDL_Scancode key;
    Action action;
    bool fires;
  } cases[] = {
      {SDL_SCANCODE_K, Action::Pause, true},       {SDL_SCANCODE_P, Action::Pause, false},
      {SDL_SCANCODE_Y, Action::Submit, true},      {SDL_SCANCODE_RETURN, Action::Submit, false},
      {SDL_SCANCODE_ESCAPE, Action::Cancel, true},  // not in the file: the default stands
      {SDL_SCANCODE_G, Action::Gear, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    Key(c.key, true);
    Frame();
    EXPECT_EQ(Input::ActionPressed(c.action), c.fires);
    Frame();
    EXPECT_FALSE(Input::ActionPressed(c.action)) << "one frame per press, though still held";
    // Let go and stepped once more, so the next row starts with no key held.
    Key(c.key, false);
    Frame();
  }
  EXPECT_TRUE(service->Settings().Binding(Action::Pause).buttons.size() == 1) << "Start stays on the pad";

  // The throttle keys the file names; E is no longer one of them.
  Key(SDL_SCANCODE_E, true);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.0f);
  Key(SDL_SCANCODE_E, false);
  Frame();
  // The same address, not merely equal values: Input hands out the service's own settings.
  EXPECT_EQ(Input::Settings(), &service->Settings());
  // Written out and read again after rebinding, so a setting that differs from its default has to
  // survive too.
  const auto written = service->Settings().ToJson();
  EXPECT_EQ(written["actions"]["Pause"]["keys"], nlohmann::ordered_json::array({"K"}));
  std::string error;
  auto reread = InputSettings::FromJson(written, &error);
  ASSERT_TRUE(reread) << error;
  EXPECT_EQ(reread->ToJson(), written) << "what the settings write reads back the same";
}

TEST_F(SettingsTest, ASecondBrokenFileDoesNotReplaceTheFirstCopy) {
  // A bare word is not JSON, so both files in this test count as broken.
  WriteSettings("first");
  Start();
  service.reset();
  WriteSettings("second");
  // Opened after the first failure, so it holds only what the second start logs.
  log::Capture capture;
  Start();
  EXPECT_TRUE(capture.Contains(log::Level::Error, "input.json.broken-2"));
  EXPECT_EQ(ReadFile(dir / "input.json.broken"), "first");
  EXPECT_EQ(ReadFile(dir / "input.json.broken-2"), "second");
  // The text "second" would not be accepted as JSON, so this passes only if the broken file was
  // replaced.
  EXPECT_TRUE(nlohmann::json::accept(ReadFile(dir / "input.json"))) << "defaults written in its place";
}

}  // namespace
