/*
 * Turns the console commands tap, key, pad, touch and swipe into made-up input. A handler checks
 * its arguments, builds a list of frames holding actions and gives it to Schedule, which applies
 * the first frame at once if nothing is in progress and queues the rest. OnEndOfFrame then applies
 * one queued frame per game frame, so a press and its release fall in different frames. Keys,
 * mouse and fingers go out as SDL events, while pad controls are set on a virtual joystick
 * attached on first use. Handlers return an empty string on success, else the error text.
 */
#include "platform/input/input_injector.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include <SDL.h>

#include "platform/app/console.h"
#include "platform/app/shown_text.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_service.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"

namespace platform::input {
namespace {

// A finger of the `touch` command comes from this made-up touch device.
constexpr SDL_TouchID kTouchDevice = 1;
// Also the highest index used in fingersDown_, so that container must hold at least 256 flags.
constexpr int kMaxFingerId = 255;
// `swipe` uses a finger of its own, so it never clashes with one that `touch` holds down.
constexpr SDL_FingerID kSwipeFinger = kMaxFingerId + 1;
constexpr int kSwipeSteps = 8;

// name is null in the entries FindKey works out by arithmetic; only entries of the table below can
// be compared by name.
struct NamedKey {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
};

constexpr NamedKey kNamedKeys[] = {
    {"return", SDL_SCANCODE_RETURN, SDLK_RETURN},
    {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
    {"space", SDL_SCANCODE_SPACE, SDLK_SPACE},
    {"tab", SDL_SCANCODE_TAB, SDLK_TAB},
    {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
    {"up", SDL_SCANCODE_UP, SDLK_UP},
    {"down", SDL_SCANCODE_DOWN, SDLK_DOWN},
    {"left", SDL_SCANCODE_LEFT, SDLK_LEFT},
    {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    {"lshift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT},
    {"rshift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT},
    {"lctrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL},
    {"rctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL},
    {"lalt", SDL_SCANCODE_LALT, SDLK_LALT},
    {"ralt", SDL_SCANCODE_RALT, SDLK_RALT},
    {"pageup", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP},
    {"pagedown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN},
    {"home", SDL_SCANCODE_HOME, SDLK_HOME},
    {"end", SDL_SCANCODE_END, SDLK_END},
};

// The key a name stands for: a..z, 0..9, f1..f12 and the names above.
std::optional<NamedKey> FindKey(std::string_view name) {
  // Letters have consecutive scancodes, and their keycodes are the lower-case characters
  // themselves: "c" gives SDL_SCANCODE_A + 2 and 'c'.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return NamedKey{nullptr, static_cast<SDL_Scancode>(SDL_SCANCODE_A + (name[0] - 'a')), name[0]};
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '9')
    return NamedKey{nullptr, static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (name[0] - '1')), name[0]};
  // SDL numbers the digit scancodes 1 to 9 and then 0, so "0" cannot be an offset from
  // SDL_SCANCODE_1 like the others.
  if (name == "0") return NamedKey{nullptr, SDL_SCANCODE_0, '0'};
  // A lone "f" has already been taken as the letter. "f5" gives n = 5 and SDL_SCANCODE_F1 + 4,
  // while "f13" or "f1x" falls through to the table and ends as unknown.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 12)
      return NamedKey{nullptr, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (n - 1)),
                      static_cast<SDL_Keycode>(SDLK_F1 + (n - 1))};
  }
  for (const NamedKey& k : kNamedKeys)
    if (name == k.name) return k;
  return std::nullopt;
}

struct PadControl {
  const char* name;
  int index;  // SDL's button or axis number, which the virtual pad's mapping keeps
};

constexpr PadControl kPadButtons[] = {
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},
    {"y", SDL_CONTROLLER_BUTTON_Y},
    {"back", SDL_CONTROLLER_BUTTON_BACK},
    {"guide", SDL_CONTROLLER_BUTTON_GUIDE},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"leftstick", SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {"rightstick", SDL_CONTROLLER_BUTTON_RIGHTSTICK},
    {"leftshoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"rightshoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"dpup", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"dpdown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"dpleft", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"dpright", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};
constexpr PadControl kPadAxes[] = {
    {"leftx", SDL_CONTROLLER_AXIS_LEFTX},
    {"lefty", SDL_CONTROLLER_AXIS_LEFTY},
    {"rightx", SDL_CONTROLLER_AXIS_RIGHTX},
    {"righty", SDL_CONTROLLER_AXIS_RIGHTY},
    {"lefttrigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
    {"righttrigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
};

// The result points into the table, so it stays valid as long as the table does; nullptr when the
// name is not in it.
const PadControl* FindControl(std::span<const PadControl> table, std::string_view name) {
  for (const PadControl& c : table)
    if (name == c.name) return &c;
  return nullptr;
}

std::string Names(std::span<const PadControl> table) {
  std::string out;
  for (const PadControl& c : table)
    out += (out.empty() ? "" : ", ") + std::string(c.name);
  return out;
}

bool ParseNumber(const std::string& text, double& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars accepts a minus sign but no plus, so a leading plus is stepped over here.
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, out);
  // The whole text must be used up, which refuses "12px"; isfinite refuses "inf" and "nan", which
  // from_chars reads as numbers.
  return ec == std::errc() && end == last && std::isfinite(out);
}

// out is written before the range is tested: "300" with a limit of 255 leaves 300 in it and
// returns false. Use it only after true.
bool ParseWhole(const std::string& text, int lo, int hi, int& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

// Down, up or press (down, then up one frame later); -1 when the word is none of them.
enum class Motion { Down, Up, Press };
std::optional<Motion> ParseMotion(std::string_view word) {
  if (word == "down") return Motion::Down;
  if (word == "up") return Motion::Up;
  if (word == "press") return Motion::Press;
  return std::nullopt;
}

std::string Shown(std::string_view text) {
  return app::ShownText(text);
}

// A point of the screen as the mouse reports it: whole pixels.
bool OnScreen(int x, int y) {
  const glm::vec2 s = ui::ScreenSize();
  // The far edges are outside: on a screen 800 wide the last column is 799.
  return x >= 0 && y >= 0 && static_cast<float>(x) < s.x && static_cast<float>(y) < s.y;
}

std::string ScreenText() {
  const glm::vec2 s = ui::ScreenSize();
  return std::to_string(static_cast<int>(s.x)) + "x" + std::to_string(static_cast<int>(s.y));
}

}  // namespace

// The stage and the command handlers capture this, so the object must stay where it is until the
// destructor has removed them.
InputInjector::InputInjector(World& world, InputService& service) : world_(world), service_(service) {
  stage_ = world_.AddStage(FrameStage::EndOfFrame, [this] { OnEndOfFrame(); });
  using Args = std::span<const std::string>;
  using Print = app::Console::Print;
  app::Console::RegisterCommand("tap", [this](Args a, const Print&) { return Tap(a); });
  app::Console::RegisterCommand("key", [this](Args a, const Print&) { return Key(a); });
  app::Console::RegisterCommand("pad", [this](Args a, const Print&) { return Pad(a); });
  app::Console::RegisterCommand("touch", [this](Args a, const Print&) { return Touch(a); });
  app::Console::RegisterCommand("swipe", [this](Args a, const Print&) { return Swipe(a); });
}

// Handlers and stage go first, so nothing can call back into an object being taken down. The pad
// is closed and detached next, while SDL is still up, and the event subsystem is left last.
InputInjector::~InputInjector() {
  for (const char* name : {"tap", "key", "pad", "touch", "swipe"})
    app::Console::UnregisterCommand(name);
  world_.RemoveStage(stage_);
  if (pad_) {
    const int index = PadDeviceIndex();
    SDL_JoystickClose(pad_);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
  // Quits only what StartEvents itself started; a subsystem that was already running is left to
  // its owner.
  if (ownsEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// SDL's device indices shift as pads come and go, while the instance ID stays the same. The index
// is therefore searched for each time and not stored; -1 means no pad, or one SDL no longer lists.
int InputInjector::PadDeviceIndex() const {
  if (!pad_) return -1;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == padInstance_) return i;
  return -1;
}

// Runs when a command first needs SDL, so a run without such commands never starts the subsystem
// here. Success is remembered; after a failure the next command tries again.
bool InputInjector::StartEvents(std::string& error) {
  if (eventsStarted_) return true;
  if (!SDL_WasInit(SDL_INIT_EVENTS)) {
    // A headless run keeps its own Ctrl+C: SDL would turn it into a quit event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL reads the signal handler hint while it starts, so the hint has to be set before this
    // call.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
      error = std::string("SDL's event queue is unavailable: ") + SDL_GetError();
      return false;
    }
    ownsEvents_ = true;
  }
  eventsStarted_ = true;
  return true;
}

void InputInjector::Deliver(const SDL_Event& e) {
  service_.HandleEvent(e);
}

void InputInjector::Apply(const Action& a) {
  switch (a.kind) {
    case Action::Kind::Event: {
      // SDL_PushEvent wants a pointer it may write through and copies the event into its queue, so
      // a local copy is enough.
      SDL_Event e = a.event;
      SDL_PushEvent(&e);
      break;
    }
    case Action::Kind::PadButton:
      if (pad_) SDL_JoystickSetVirtualButton(pad_, a.control, static_cast<Uint8>(a.value));
      break;
    case Action::Kind::PadAxis:
      if (pad_) SDL_JoystickSetVirtualAxis(pad_, a.control, a.value);
      break;
  }
}

// Spreads the frames over this moment and the coming ends of frame. From idle, a press applies its
// "down" now, puts its "up" in pending_[0] and sets busyFrames_ to 2. The next end of frame sends
// the "up" and leaves busyFrames_ at 1, so another press given then puts its "down" in pending_[0]
// and never shares a moment with that "up".
void InputInjector::Schedule(std::span<const Frame> frames) {
  // A command given while a tap or press is in progress starts once it is over.
  const std::size_t start = busyFrames_;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::size_t at = start + i;
    if (at == 0) {
      for (const Action& a : frames[i])
        Apply(a);
      continue;
    }
    // Slot at - 1 is applied after that many more ends of frame, so the queue is padded with empty
    // frames to keep the distance.
    while (pending_.size() < at)
      pending_.emplace_back();
    Frame& slot = pending_[at - 1];
    // Appended, not assigned: single-frame commands given during one busy spell share a slot and
    // run in the order given.
    slot.insert(slot.end(), frames[i].begin(), frames[i].end());
  }
  // A single frame does not extend the busy time, so several "key ... down" commands can take
  // effect together. Longer ones count one frame more than they queue, which gives their last
  // action a frame to itself.
  if (frames.size() > 1) busyFrames_ = start + frames.size();
}

void InputInjector::OnEndOfFrame() {
  // Counts down even when nothing is queued, since busyFrames_ outlasts the queue by one frame
  // after a press.
  if (busyFrames_ > 0) --busyFrames_;
  if (pending_.empty()) return;
  for (const Action& a : pending_.front())
    Apply(a);
  pending_.pop_front();
}

// Fields not set here stay zero. clicks is 1, so two taps in a row are still two single clicks.
SDL_Event InputInjector::MouseButton(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Two arguments are a pixel position and one is an object path. Everything is checked before SDL
// is started or anything queued, so a refused tap has no effect on input.
std::string InputInjector::Tap(std::span<const std::string> args) {
  int x = 0, y = 0;
  if (args.size() == 2) {
    double fx = 0, fy = 0;
    if (!ParseNumber(args[0], fx) || !ParseNumber(args[1], fy))
      return "expected tap PATH | tap X Y (pixels from the top left)";
    // floor takes 10.9 to pixel 10 and -0.5 to -1, which OnScreen refuses; plain truncation would
    // turn -0.5 into 0 and accept it.
    x = static_cast<int>(std::floor(fx));
    y = static_cast<int>(std::floor(fy));
    if (!OnScreen(x, y))
      return "tap " + Shown(args[0]) + " " + Shown(args[1]) + ": outside the screen (" + ScreenText() + ")";
  } else if (args.size() == 1) {
    if (std::string error = WidgetCentre("tap", args[0], x, y); !error.empty()) return error;
  } else {
    return "expected tap PATH | tap X Y (pixels from the top left)";
  }
  std::string error;
  if (!StartEvents(error)) return error;
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = x;
  move.motion.y = y;
  // The motion comes before the button in the same frame, so the pointer is already at the spot
  // when the press arrives.
  Frame down{Action{Action::Kind::Event, move}, Action{Action::Kind::Event, MouseButton(true, x, y)}};
  Frame up{Action{Action::Kind::Event, MouseButton(false, x, y)}};
  const Frame frames[] = {std::move(down), std::move(up)};
  Schedule(frames);
  return {};
}

// Finds the pixel at the middle of a widget and makes sure a tap there would reach it. The checks
// run from cheap to costly: the object exists, is active, has a layout, is on the screen and is
// not covered. x and y may be written even when an error comes back, so callers use them only
// after an empty string.
std::string InputInjector::WidgetCentre(std::string_view command, const std::string& path, int& x, int& y) {
  const std::string what = std::string(command) + " " + Shown(path) + ": ";
  SceneObject* target = world_.FindObject(path);
  if (!target) return what + "no object at that path";
  if (!target->ActiveInHierarchy()) return what + "not shown (inactive)";
  ui::UiSystem* ui = ui::UiSystem::Current();
  if (!ui) return what + "this run has no UI";
  // Layout must run before the rectangle is read and before the raycast, as both are used at once
  // below.
  ui->Layout();
  const ui::RectLayout* layout = ui::FindLayout(*target);
  if (!layout || !layout->LaidOut()) return what + "not shown (not under a live canvas)";
  // The rectangle is x, y, width, height. One at (100, 50) sized 31 by 20 has its middle at
  // (115.5, 60), which floors to pixel (115, 60).
  const glm::vec4 r = layout->ScreenRect();
  x = static_cast<int>(std::floor(r.x + r.z * 0.5f));
  y = static_cast<int>(std::floor(r.y + r.w * 0.5f));
  const std::string centre = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  // An empty rectangle is refused as well, even if its position lies on the screen.
  if (!(r.z > 0 && r.w > 0) || !OnScreen(x, y))
    return what + "not shown (its centre " + centre + " is off the " + ScreenText() + " screen)";
  SceneObject* hit = ui->Raycast(glm::vec2(static_cast<float>(x), static_cast<float>(y))).object;
  if (!hit) return what + "nothing at its centre " + centre + " takes a tap";
  // The widget itself, a part of it, or the object it is a part of is what a finger there reaches.
  if (!hit->IsDescendantOf(*target) && !target->IsDescendantOf(*hit))
    return what + "its centre " + centre + " is covered by " + hit->Path();
  return {};
}

// Drags one finger from the middle of a widget by DX, DY. The start must be a spot the widget can
// be touched at; the end is free and may lie on another widget or past the edge.
std::string InputInjector::Swipe(std::span<const std::string> args) {
  const std::string usage = "expected swipe PATH DX DY (pixels, +y down)";
  double dx = 0, dy = 0;
  if (args.size() != 3 || !ParseNumber(args[1], dx) || !ParseNumber(args[2], dy)) return usage;
  int x = 0, y = 0;
  if (std::string error = WidgetCentre("swipe", args[0], x, y); !error.empty()) return error;
  std::string error;
  if (!StartEvents(error)) return error;
  const glm::vec2 screen = ui::ScreenSize();
  // Builds the frame for the share t of the way, 0 at the start and 1 at the end. SDL wants finger
  // positions as fractions of the screen, hence the division by its size.
  auto finger = [&](Uint32 type, double t) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = kTouchDevice;
    e.tfinger.fingerId = kSwipeFinger;
    // The end may lie off the screen: a finger leaves at the edge, as SDL reports it.
    e.tfinger.x = std::clamp(static_cast<float>((x + dx * t) / screen.x), 0.0f, 1.0f);
    // On a screen 600 high, a finger from y = 300 with DY = 600 is at the bottom edge when t = 0.5
    // and stays there for the rest of the swipe.
    e.tfinger.y = std::clamp(static_cast<float>((y + dy * t) / screen.y), 0.0f, 1.0f);
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    return Frame{Action{Action::Kind::Event, e}};
  };
  // Down, a steady move over a few frames (as a finger's flick reports it), then up where it ended.
  std::array<Frame, kSwipeSteps + 2> frames;
  frames[0] = finger(SDL_FINGERDOWN, 0);
  // t runs from 1/8 to 8/8, so DX = 80 moves 10 pixels per frame and the last motion is already at
  // the end point.
  for (int i = 1; i <= kSwipeSteps; ++i)
    frames[static_cast<std::size_t>(i)] = finger(SDL_FINGERMOTION, static_cast<double>(i) / kSwipeSteps);
  frames[kSwipeSteps + 1] = finger(SDL_FINGERUP, 1);
  // Ten frames in all: one down, eight moves and one up. A command given meanwhile waits for them.
  Schedule(frames);
  return {};
}

// Without a second word the key is pressed and let go. A key sent "down" gets no "up" from here
// until the command asks for one, and which keys are down is not recorded, unlike fingers.
std::string InputInjector::Key(std::span<const std::string> args) {
  if (args.empty() || args.size() > 2) return "expected key NAME [down|up|press]";
  const std::optional<NamedKey> k = FindKey(args[0]);
  if (!k)
    return "no key named \"" + Shown(args[0]) +
           "\" (keys: a..z, 0..9, f1..f12, return, escape, space, tab, backspace, up, down, left, right, "
           "lshift, rshift, lctrl, rctrl, lalt, ralt, pageup, pagedown)";
  // With one argument the motion is always Press, so the error below reads args[1] only when it
  // exists.
  const std::optional<Motion> motion = args.size() == 2 ? ParseMotion(args[1]) : Motion::Press;
  if (!motion) return "expected down, up or press, got " + Shown(args[1]);
  std::string error;
  if (!StartEvents(error)) return error;
  auto event = [&](bool down) {
    // The zeroed event has no modifiers and no repeat mark: "key a" after "key lshift down" does
    // not carry shift in its own event, and a second "down" looks like a fresh press.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = k->scancode;
    e.key.keysym.sym = k->keycode;
    return Action{Action::Kind::Event, e};
  };
  if (*motion == Motion::Press) {
    const Frame frames[] = {Frame{event(true)}, Frame{event(false)}};
    Schedule(frames);
  } else {
    const Frame frames[] = {Frame{event(*motion == Motion::Down)}};
    Schedule(frames);
  }
  return {};
}

// Returns the device index, or -1 on failure. A pad already attached is reused, so at most one
// exists at a time.
int InputInjector::AttachPad() {
  if (pad_) return PadDeviceIndex();
  std::string error;
  if (!StartEvents(error) || !service_.StartDevices()) return -1;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  // The table holds SDL's buttons 0 to 14, so its length of 15 covers the highest number a command
  // can set.
  desc.nbuttons = static_cast<Uint16>(std::size(kPadButtons));
  desc.name = "Skylark virtual gamepad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return -1;
  pad_ = SDL_JoystickOpen(index);
  if (!pad_) {
    // Without this the device would stay listed with no handle to drive it, and the next try would
    // add a second one.
    SDL_JoystickDetachVirtual(index);
    return -1;
  }
  padInstance_ = SDL_JoystickInstanceID(pad_);
  return index;
}

std::string InputInjector::Pad(std::span<const std::string> args) {
  const std::string usage = "expected pad BUTTON down|up|press | pad AXIS VALUE";
  if (args.size() != 2) return usage;
  // No name is in both tables, so at most one of the two pointers is set, and the code below tells
  // button from axis by button alone.
  const PadControl* button = FindControl(kPadButtons, args[0]);
  const PadControl* axis = FindControl(kPadAxes, args[0]);
  if (!button && !axis)
    return "no gamepad button or axis named \"" + Shown(args[0]) + "\" (buttons: " + Names(kPadButtons) +
           "; axes: " + Names(kPadAxes) + ")";
  std::optional<Motion> motion;
  std::int16_t raw = 0;
  if (button) {
    motion = ParseMotion(args[1]);
    if (!motion) return "expected down, up or press, got " + Shown(args[1]);
  } else {
    const bool trigger =
        axis->index == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis->index == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    double v = 0;
    // The lower limit depends on the control: -0.5 is fine for a stick and refused for a trigger.
    if (!ParseNumber(args[1], v) || v < (trigger ? 0 : -1) || v > 1)
      return std::string("expected ") +
             (trigger ? "a trigger value from 0 to 1" : "a stick value from -1 to 1") + ", got " +
             Shown(args[1]);
    // The virtual pad's triggers span the whole joystick range, their rest at the bottom.
    const double scaled = trigger ? -32768.0 + v * 65535.0 : (v < 0 ? v * 32768.0 : v * 32767.0);
    // A trigger at 0 gives -32768 and at 1 gives 32767. A stick at -1 gives -32768 and at 1 gives
    // 32767; its two halves use different factors because 16 bits reach one step further down than
    // up, and so 0 stays exactly 0.
    raw = static_cast<std::int16_t>(std::lround(std::clamp(scaled, -32768.0, 32767.0)));
  }
  // Noted before AttachPad sets pad_, as the frame list below depends on it.
  const bool attaching = !pad_;
  if (attaching && AttachPad() < 0) return std::string("cannot attach a virtual gamepad: ") + SDL_GetError();
  // Makes the action for either kind of control; down matters only to a button, since an axis
  // takes the value worked out above.
  auto set = [&](bool down) {
    Action a;
    a.kind = button ? Action::Kind::PadButton : Action::Kind::PadAxis;
    a.control = button ? button->index : axis->index;
    a.value = button ? static_cast<std::int16_t>(down ? 1 : 0) : raw;
    return a;
  };
  // The pad's arrival takes the next frame; its first change comes the frame after, as on a real pad.
  std::vector<Frame> frames;
  // With this empty frame in front, a first "pad a press" sends nothing now, the "down" at the end
  // of this frame and the "up" at the end of the next.
  if (attaching) frames.emplace_back();
  if (button && *motion == Motion::Press) {
    frames.push_back(Frame{set(true)});
    frames.push_back(Frame{set(false)});
  } else {
    // One change and no way back: a button stays down, and an axis keeps its value, until a later
    // command alters it.
    frames.push_back(Frame{set(button ? *motion == Motion::Down : true)});
  }
  Schedule(frames);
  return {};
}

// Each call is one step of a finger, and the caller gives the steps in order. fingersDown_
// enforces it: "down" needs a finger that is up, "move" and "up" need one that is down.
std::string InputInjector::Touch(std::span<const std::string> args) {
  const std::string usage = "expected touch down|move|up ID X Y";
  if (args.size() != 4) return usage;
  const std::string& phase = args[0];
  if (phase != "down" && phase != "move" && phase != "up") return usage;
  int id = 0;
  // The limits keep id a valid index into fingersDown_ and apart from the finger swipe uses.
  if (!ParseWhole(args[1], 0, kMaxFingerId, id))
    return "expected a finger ID from 0 to " + std::to_string(kMaxFingerId) + ", got " + Shown(args[1]);
  double fx = 0, fy = 0;
  if (!ParseNumber(args[2], fx) || !ParseNumber(args[3], fy)) return usage + " (X Y in pixels)";
  const int x = static_cast<int>(std::floor(fx));
  const int y = static_cast<int>(std::floor(fy));
  if (!OnScreen(x, y))
    return "touch at " + Shown(args[2]) + " " + Shown(args[3]) + ": outside the screen (" + ScreenText() +
           ")";
  // A reference, so the write further down changes the stored flag; the returns before it leave
  // the flag as it was.
  bool& down = fingersDown_[static_cast<std::size_t>(id)];
  if (phase == "down" && down) return "finger " + std::to_string(id) + " is already down";
  if (phase != "down" && !down) return "finger " + std::to_string(id) + " is not down";
  std::string error;
  if (!StartEvents(error)) return error;
  const glm::vec2 screen = ui::ScreenSize();
  SDL_Event e{};
  e.type = phase == "down" ? SDL_FINGERDOWN : phase == "move" ? SDL_FINGERMOTION : SDL_FINGERUP;
  e.tfinger.touchId = kTouchDevice;
  e.tfinger.fingerId = id;
  // Pixel 400 on a screen 800 wide becomes 0.5.
  e.tfinger.x = static_cast<float>(x) / screen.x;
  e.tfinger.y = static_cast<float>(y) / screen.y;
  e.tfinger.pressure = phase == "up" ? 0.0f : 1.0f;
  // Set when the step is scheduled, not when it is applied, so "down" and "move" given one after
  // the other both pass even while they wait behind another command.
  down = phase != "up";
  const Frame frames[] = {Frame{Action{Action::Kind::Event, e}}};
  Schedule(frames);
  return {};
}

}  // namespace platform::input
