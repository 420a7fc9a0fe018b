/*
 * Converts InputSettings to and from JSON and holds the default bindings. FromJson starts from
 * Defaults and lays the document's fields over them; the Read functions check each part and throw
 * BadField at the first value that does not fit, which FromJson turns into an error text and
 * nullopt, so a partly read result never gets out. ToJson writes the same field names that the
 * readers accept, so a change to a name or a field has to be made on both sides, and in the
 * CheckFields lists as well.
 */
#include "platform/input/input_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "platform/input/key_code.h"

namespace platform::input {
namespace {

using Json = nlohmann::ordered_json;

// Counts the merged list, including the five axes that Defaults adds, so a file can bring in
// eleven new names.
constexpr std::size_t kMaxAxes = 16;
// Checked against the length of the file's own list, before it is merged with the defaults.
constexpr std::size_t kMaxKeyBindings = 64;
constexpr std::size_t kMaxInputsPerList = 8;
// In bytes, so a name with non-ASCII letters reaches the limit with fewer characters.
constexpr std::size_t kMaxNameLength = 32;

// A field that does not fit; the parser stops at the first one.
struct BadField {
  // Where the value stands in the document, such as axes.Horizontal.positiveKeys[1].
  std::string path;
  // What is wrong with it, worded to follow "at <path>: ".
  std::string what;
};

// Refuses names outside `known`, so a misspelt field is reported instead of quietly leaving a
// default in force. An empty path means the top level and keeps a leading dot out of the message.
// `obj` must already be known to be an object: asking an array's iterator for a key throws the
// JSON library's own exception, which FromJson does not catch.
void CheckFields(const Json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      throw BadField{path.empty() ? it.key() : path + "." + it.key(), "unknown field"};
}

// Hands the same value back, so the check can be used inside an expression; the reference lives as
// long as `v`.
const Json& Object(const Json& v, const std::string& path) {
  if (!v.is_object()) throw BadField{path, "expected an object"};
  return v;
}

std::string ShortText(const Json& v) {
  std::string s = v.dump();
  // 37 characters and the three dots make 40, the longest text passed through uncut.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

// Reads a list of key names into codes, in the file's order. An empty list is valid and gives an
// empty result, which is how a file removes the keys of a binding. One unknown name refuses the
// whole document, with its index in the path.
std::vector<int> KeyList(const Json& v, const std::string& path) {
  if (!v.is_array()) throw BadField{path, "expected a list of key names"};
  if (v.size() > kMaxInputsPerList)
    throw BadField{path, "more than " + std::to_string(kMaxInputsPerList) + " keys"};
  std::vector<int> out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::string at = path + "[" + std::to_string(i) + "]";
    if (!v[i].is_string()) throw BadField{at, "expected a key name, got " + ShortText(v[i])};
    auto code = KeyCodeFromName(v[i].get<std::string>());
    if (!code) throw BadField{at, "unknown key name " + ShortText(v[i])};
    out.push_back(*code);
  }
  return out;
}

// The same rules as KeyList, for gamepad buttons: order kept, an empty list allowed, the first bad
// entry thrown.
std::vector<GamepadButton> ButtonList(const Json& v, const std::string& path) {
  if (!v.is_array()) throw BadField{path, "expected a list of gamepad button names"};
  if (v.size() > kMaxInputsPerList)
    throw BadField{path, "more than " + std::to_string(kMaxInputsPerList) + " buttons"};
  std::vector<GamepadButton> out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::string at = path + "[" + std::to_string(i) + "]";
    if (!v[i].is_string()) throw BadField{at, "expected a gamepad button name, got " + ShortText(v[i])};
    auto b = GamepadButtonFromName(v[i].get<std::string>());
    if (!b) throw BadField{at, "unknown gamepad button " + ShortText(v[i])};
    out.push_back(*b);
  }
  return out;
}

// %g drops trailing zeros, so a limit reads as 10 in a message and not as 10.000000.
std::string Decimal(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}

// Accepts whole numbers as well as fractions. `hi` belongs to the range; `lo` does only when
// loOpen is false. With 0, 10 and loOpen true, 10 passes and 0 is refused with "expected a number
// above 0 to 10, got 0".
float Number(const Json& v, const std::string& path, float lo, float hi, bool loOpen) {
  if (!v.is_number()) throw BadField{path, "expected a number, got " + ShortText(v)};
  const double d = v.get<double>();
  // Written as negated comparisons, so that NaN, which compares false with everything, counts as
  // too low.
  const bool low = loOpen ? !(d > lo) : !(d >= lo);
  if (!std::isfinite(d) || low || d > hi)
    throw BadField{path, "expected a number " + std::string(loOpen ? "above " : "from ") + Decimal(lo) +
                             " to " + Decimal(hi) + ", got " + ShortText(v)};
  return static_cast<float>(d);
}

bool Bool(const Json& v, const std::string& path) {
  if (!v.is_boolean()) throw BadField{path, "expected true or false, got " + ShortText(v)};
  return v.get<bool>();
}

std::optional<GamepadAxis> PadAxis(const Json& a, const std::string& path) {
  // null is the way to write "no gamepad axis"; any other value that is not a string falls through
  // to the unknown axis error.
  if (a.is_null()) return std::nullopt;
  auto parsed = a.is_string() ? GamepadAxisFromName(a.get<std::string>()) : std::nullopt;
  if (!parsed) throw BadField{path, "unknown gamepad axis " + ShortText(a)};
  return parsed;
}

// Fields that are absent leave `axis` as it came in. ReadAxes passes an entry holding only a name,
// so for a file's axis they end up empty.
void ReadAxis(const Json& v, const std::string& path, AxisBinding& axis) {
  Object(v, path);
  CheckFields(v, path,
              {"negativeKeys", "positiveKeys", "negativeButtons", "positiveButtons", "gamepadAxis",
               "negativeGamepadAxis"});
  if (v.contains("negativeKeys")) axis.negativeKeys = KeyList(v["negativeKeys"], path + ".negativeKeys");
  if (v.contains("positiveKeys")) axis.positiveKeys = KeyList(v["positiveKeys"], path + ".positiveKeys");
  if (v.contains("negativeButtons"))
    axis.negativeButtons = ButtonList(v["negativeButtons"], path + ".negativeButtons");
  if (v.contains("positiveButtons"))
    axis.positiveButtons = ButtonList(v["positiveButtons"], path + ".positiveButtons");
  if (v.contains("gamepadAxis")) axis.gamepadAxis = PadAxis(v["gamepadAxis"], path + ".gamepadAxis");
  if (v.contains("negativeGamepadAxis"))
    axis.negativeGamepadAxis = PadAxis(v["negativeGamepadAxis"], path + ".negativeGamepadAxis");
}

// Unlike an axis, a binding is changed in place: a list that is absent keeps its default. An entry
// for Pause that gives only keys still has the Start button; an empty buttons list takes it away.
void ReadBinding(const Json& v, const std::string& path, ActionBinding& b) {
  Object(v, path);
  CheckFields(v, path, {"keys", "buttons"});
  if (v.contains("keys")) b.keys = KeyList(v["keys"], path + ".keys");
  if (v.contains("buttons")) b.buttons = ButtonList(v["buttons"], path + ".buttons");
}

// The set of actions is fixed, so an unknown name is an error that lists the valid ones, whereas
// an unknown axis name adds an axis.
void ReadActions(const Json& v, InputSettings& s) {
  Object(v, "actions");
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string path = "actions." + it.key();
    const auto action = ActionFromName(it.key());
    if (!action) {
      std::string known;
      for (int i = 0; i < kActionCount; ++i)
        known += (i ? ", " : "") + std::string(ActionName(static_cast<Action>(i)));
      throw BadField{path, "unknown action (the actions are " + known + ")"};
    }
    ReadBinding(it.value(), path, s.actions[static_cast<std::size_t>(*action)]);
  }
}

void ReadAxes(const Json& v, InputSettings& s) {
  Object(v, "axes");
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string path = "axes." + it.key();
    if (it.key().empty() || it.key().size() > kMaxNameLength)
      throw BadField{path, "axis name empty or too long"};
    // Names are compared exactly, so "horizontal" adds a new axis beside "Horizontal".
    auto existing =
        std::find_if(s.axes.begin(), s.axes.end(), [&](const AxisBinding& a) { return a.name == it.key(); });
    if (existing == s.axes.end()) {
      // Only a new name can exceed the limit; replacing an axis does not change the count.
      if (s.axes.size() >= kMaxAxes) throw BadField{path, "more than " + std::to_string(kMaxAxes) + " axes"};
      s.axes.push_back(AxisBinding{it.key(), {}, {}, {}, {}, std::nullopt, std::nullopt});
      // push_back invalidates the end iterator and may move the storage, so the iterator is taken
      // afresh.
      existing = s.axes.end() - 1;
    } else {
      *existing = AxisBinding{it.key(), {},           {},          {},
                              {},       std::nullopt, std::nullopt};  // a file's entry replaces the default
    }
    ReadAxis(it.value(), path, *existing);
  }
}

void ReadKeys(const Json& v, InputSettings& s) {
  if (!v.is_array()) throw BadField{"keys", "expected a list of key bindings"};
  if (v.size() > kMaxKeyBindings)
    throw BadField{"keys", "more than " + std::to_string(kMaxKeyBindings) + " bindings"};
  // Holds the codes from this file only. Repeating a code within the file is an error, while
  // naming a default's code is allowed and replaces that binding.
  std::vector<int> seen;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::string path = "keys[" + std::to_string(i) + "]";
    const Json& e = Object(v[i], path);
    CheckFields(e, path, {"code", "keys", "buttons"});
    // A number written with a fraction, even 304.0, is not an integer to the JSON library and is
    // refused.
    if (!e.contains("code") || !e["code"].is_number_integer())
      throw BadField{path + ".code", "expected a whole key code"};
    // Read as 64 bits so the range check sees the real value; in 32 bits 4294967297 would wrap to
    // 1 and pass.
    const auto code = e["code"].get<std::int64_t>();
    if (code < 0 || code >= kKeyCodeCount)
      throw BadField{path + ".code", "expected a key code from 0 to " + std::to_string(kKeyCodeCount - 1)};
    if (std::find(seen.begin(), seen.end(), code) != seen.end())
      throw BadField{path + ".code", "bound twice"};
    seen.push_back(static_cast<int>(code));
    // Starts empty, so a list missing from the entry stays empty and is not filled from the
    // default with the same code.
    KeyBinding b{static_cast<int>(code), {}, {}};
    if (e.contains("keys")) b.keys = KeyList(e["keys"], path + ".keys");
    if (e.contains("buttons")) b.buttons = ButtonList(e["buttons"], path + ".buttons");
    auto existing =
        std::find_if(s.keys.begin(), s.keys.end(), [&](const KeyBinding& k) { return k.code == b.code; });
    if (existing != s.keys.end())
      *existing = std::move(b);
    else
      s.keys.push_back(std::move(b));
  }
}

Json KeyNames(const std::vector<int>& codes) {
  Json out = Json::array();
  for (int c : codes)
    out.push_back(std::string(KeyName(c)));
  return out;
}

// Floats as the short decimal a person would write (0.2, not 0.20000000298...).
Json Tidy(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(f));
  // Parsed back to a double so that the document holds a number, not a string.
  return Json(std::strtod(buf, nullptr));
}

Json ButtonNames(const std::vector<GamepadButton>& buttons) {
  Json out = Json::array();
  for (GamepadButton b : buttons)
    out.push_back(std::string(GamepadButtonName(b)));
  return out;
}

// No axis becomes null, which PadAxis reads back as no axis.
Json PadAxisName(const std::optional<GamepadAxis>& a) {
  return a ? Json(std::string(GamepadAxisName(*a))) : Json();
}

// The JSON library makes an object from a braced list when each element is a pair that starts with
// a string.
Json BindingJson(const ActionBinding& b) {
  return {{"keys", KeyNames(b.keys)}, {"buttons", ButtonNames(b.buttons)}};
}

// Indexed by the value of Action, so the order must follow the enum; the assert below checks only
// the count. These are also the keys under "actions" in the file, so renaming one makes files with
// the old name fail to load.
constexpr std::string_view kActionNames[] = {"Submit", "Cancel", "Pause", "Gear", "Spray", "NextWidget"};
static_assert(std::size(kActionNames) == static_cast<std::size_t>(kActionCount));

}  // namespace

// An out-of-range value gives an empty view; a negative one becomes a huge index in the cast and
// ends up there too.
std::string_view ActionName(Action action) {
  const auto i = static_cast<std::size_t>(action);
  return i < std::size(kActionNames) ? kActionNames[i] : std::string_view();
}

std::optional<Action> ActionFromName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kActionNames); ++i)
    if (kActionNames[i] == name) return static_cast<Action>(i);
  return std::nullopt;
}

// Axes may share inputs: the left arrow drives both "Horizontal" and the menu's horizontal axis.
// Each call builds a new value, which FromJson then changes freely.
InputSettings InputSettings::Defaults() {
  using B = GamepadButton;
  InputSettings s;
  s.axes.push_back({"Horizontal",
                    {key::kLeft, key::kA},
                    {key::kRight, key::kD},
                    {B::DPadLeft},
                    {B::DPadRight},
                    GamepadAxis::LeftX,
                    std::nullopt});
  s.axes.push_back({"Vertical",
                    {key::kDown, key::kS},
                    {key::kUp, key::kW},
                    {B::DPadDown},
                    {B::DPadUp},
                    GamepadAxis::LeftY,
                    std::nullopt});
  // SDL's triggers read from zero upwards, so one alone cannot give both directions; the right one
  // is bound as the positive side and the left one as the negative.
  s.axes.push_back({kThrottleAxis,
                    {key::kQ, key::kPageDown},
                    {key::kE, key::kPageUp},
                    {},
                    {},
                    GamepadAxis::RightTrigger,
                    GamepadAxis::LeftTrigger});
  // The menu axes take the arrow keys but not the letters that "Horizontal" and "Vertical" also
  // accept.
  s.axes.push_back({kMenuHorizontalAxis,
                    {key::kLeft},
                    {key::kRight},
                    {B::DPadLeft},
                    {B::DPadRight},
                    GamepadAxis::LeftX,
                    std::nullopt});
  s.axes.push_back({kMenuVerticalAxis,
                    {key::kDown},
                    {key::kUp},
                    {B::DPadDown},
                    {B::DPadUp},
                    GamepadAxis::LeftY,
                    std::nullopt});
  // Besides its own key, the code for left Shift is bound to two gamepad buttons; A is also bound
  // to Submit below.
  s.keys.push_back({key::kLeftShift, {key::kLeftShift}, {B::A, B::RightShoulder}});
  s.recenter = {{key::kR}, {B::Back}};
  auto bind = [&s](Action a, std::vector<int> keys, std::vector<GamepadButton> buttons) {
    s.actions[static_cast<std::size_t>(a)] = {std::move(keys), std::move(buttons)};
  };
  bind(Action::Submit, {key::kReturn, key::kSpace}, {B::A});
  bind(Action::Cancel, {key::kEscape, key::kBackspace}, {B::B});
  bind(Action::Pause, {key::kP}, {B::Start});
  bind(Action::Gear, {key::kG}, {B::Y});
  bind(Action::Spray, {key::kF}, {B::X});
  bind(Action::NextWidget, {key::kTab}, {});
  return s;
}

// All or nothing: one bad field gives nullopt, not the defaults with some changes. `error` may be
// null and is written only on failure. A number as the gamepadAxis of "Horizontal", say 5, gives
// "at axes.Horizontal.gamepadAxis: unknown gamepad axis 5".
std::optional<InputSettings> InputSettings::FromJson(const Json& doc, std::string* error) {
  InputSettings s = Defaults();
  try {
    Object(doc, "(top level)");
    // Runs before any field is read, so of several mistakes an unknown top-level name is reported
    // first; the rest come up in the order of the reads below, not in the file's order.
    CheckFields(doc, "",
                {"axes", "keys", "recenter", "actions", "stickDeadZone", "axisSensitivity", "tiltSensitivity",
                 "invertPitch", "mouseTiltRadiansPerPixel", "stickTiltRadiansPerSecond"});
    if (doc.contains("axes")) ReadAxes(doc["axes"], s);
    if (doc.contains("keys")) ReadKeys(doc["keys"], s);
    if (doc.contains("recenter")) ReadBinding(doc["recenter"], "recenter", s.recenter);
    if (doc.contains("actions")) ReadActions(doc["actions"], s);
    if (doc.contains("stickDeadZone"))
      s.stickDeadZone = Number(doc["stickDeadZone"], "stickDeadZone", 0, 0.95f, false);
    if (doc.contains("axisSensitivity"))
      s.axisSensitivity = Number(doc["axisSensitivity"], "axisSensitivity", 0, 10, true);
    if (doc.contains("tiltSensitivity"))
      s.tiltSensitivity = Number(doc["tiltSensitivity"], "tiltSensitivity", 0, 10, true);
    if (doc.contains("invertPitch")) s.invertPitch = Bool(doc["invertPitch"], "invertPitch");
    if (doc.contains("mouseTiltRadiansPerPixel"))
      s.mouseTiltRadiansPerPixel =
          Number(doc["mouseTiltRadiansPerPixel"], "mouseTiltRadiansPerPixel", 0, 1, true);
    if (doc.contains("stickTiltRadiansPerSecond"))
      s.stickTiltRadiansPerSecond =
          Number(doc["stickTiltRadiansPerSecond"], "stickTiltRadiansPerSecond", 0, 50, true);
  } catch (const BadField& bad) {
    // Only BadField ends here; any other exception passes on to the caller.
    if (error) *error = "at " + bad.path + ": " + bad.what;
    return std::nullopt;
  }
  return s;
}

// Writes all settings, defaults included, so later changes to Defaults do not alter bindings that
// a saved file already names. The fields come out in the order they are added here, as
// ordered_json keeps insertion order.
Json InputSettings::ToJson() const {
  Json doc = Json::object();
  Json axesDoc = Json::object();
  for (const AxisBinding& a : axes) {
    Json e = Json::object();
    e["negativeKeys"] = KeyNames(a.negativeKeys);
    e["positiveKeys"] = KeyNames(a.positiveKeys);
    e["negativeButtons"] = ButtonNames(a.negativeButtons);
    e["positiveButtons"] = ButtonNames(a.positiveButtons);
    e["gamepadAxis"] = PadAxisName(a.gamepadAxis);
    // Left out when unset; ReadAxes clears an axis before reading it, so the absent field comes
    // back as none.
    if (a.negativeGamepadAxis) e["negativeGamepadAxis"] = PadAxisName(a.negativeGamepadAxis);
    // The name is the key, so two axes with the same name would leave only the later one; ReadAxes
    // keeps names unique.
    axesDoc[a.name] = std::move(e);
  }
  doc["axes"] = std::move(axesDoc);
  Json keysDoc = Json::array();
  for (const KeyBinding& k : keys)
    keysDoc.push_back({{"code", k.code}, {"keys", KeyNames(k.keys)}, {"buttons", ButtonNames(k.buttons)}});
  doc["keys"] = std::move(keysDoc);
  doc["recenter"] = BindingJson(recenter);
  Json actionsDoc = Json::object();
  // Actions with an empty list are written too, as ReadBinding would otherwise bring the default
  // back.
  for (int i = 0; i < kActionCount; ++i)
    actionsDoc[std::string(ActionName(static_cast<Action>(i)))] =
        BindingJson(actions[static_cast<std::size_t>(i)]);
  doc["actions"] = std::move(actionsDoc);
  doc["stickDeadZone"] = Tidy(stickDeadZone);
  doc["axisSensitivity"] = Tidy(axisSensitivity);
  doc["tiltSensitivity"] = Tidy(tiltSensitivity);
  doc["invertPitch"] = invertPitch;
  doc["mouseTiltRadiansPerPixel"] = Tidy(mouseTiltRadiansPerPixel);
  doc["stickTiltRadiansPerSecond"] = Tidy(stickTiltRadiansPerSecond);
  return doc;
}

// Returns null for an unknown name. The pointer goes into `axes`, so adding or removing an axis
// can leave it dangling.
const AxisBinding* InputSettings::FindAxis(std::string_view name) const {
  for (const AxisBinding& a : axes)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace platform::input
