/*
 * Feeds SDL's events into two sinks: keys, pads, tilt and sensor rate go to the shared
 * DeviceState, while left clicks, moves and fingers go to the PointerTracker. HandleEvent does the
 * routing, and small lookup functions turn SDL's numbering into the game's, dropping what has no
 * counterpart. Pads are opened by Start or by an added event and keep one slot index in both
 * `pads_` and the shared state until they are closed. The cursor lock and gyroscope follow wishes
 * passed in through ApplyWishes, with Escape able to lift the lock between two such calls.
 */
#include "platform/input/sdl_devices.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/key_code.h"

namespace platform::input {
namespace {

// Start and Stop must use the same mask, because SDL counts how often each subsystem was started
// and shuts it down when the count returns to zero.
constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR | SDL_INIT_EVENTS;

// Physical keys, so W A S D stay under the left hand on any keyboard layout.
int KeyCodeForScancode(SDL_Scancode s) {
  // Relies on SDL numbering the letter scancodes in a row: SDL_SCANCODE_D is 3 past A, giving 'd'.
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'a' + (s - SDL_SCANCODE_A);
  // SDL places 0 after 9, unlike ASCII, so 0 has its own case below.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return key::kF1 + (s - SDL_SCANCODE_F1);
  switch (s) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_BACKSPACE:
      return key::kBackspace;
    case SDL_SCANCODE_TAB:
      return key::kTab;
    case SDL_SCANCODE_RETURN:
      return key::kReturn;
    case SDL_SCANCODE_ESCAPE:
      return key::kEscape;
    case SDL_SCANCODE_SPACE:
      return key::kSpace;
    case SDL_SCANCODE_UP:
      return key::kUp;
    case SDL_SCANCODE_DOWN:
      return key::kDown;
    case SDL_SCANCODE_RIGHT:
      return key::kRight;
    case SDL_SCANCODE_LEFT:
      return key::kLeft;
    case SDL_SCANCODE_HOME:
      return key::kHome;
    case SDL_SCANCODE_END:
      return key::kEnd;
    case SDL_SCANCODE_PAGEUP:
      return key::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return key::kPageDown;
    case SDL_SCANCODE_RSHIFT:
      return key::kRightShift;
    case SDL_SCANCODE_LSHIFT:
      return key::kLeftShift;
    case SDL_SCANCODE_RCTRL:
      return key::kRightCtrl;
    case SDL_SCANCODE_LCTRL:
      return key::kLeftCtrl;
    case SDL_SCANCODE_RALT:
      return key::kRightAlt;
    case SDL_SCANCODE_LALT:
      return key::kLeftAlt;
    // Keys the game has no code for; SetKey drops them.
    default:
      return -1;
  }
}

// SDL buttons without a counterpart give nullopt. OpenPad relies on this when it walks through all
// of SDL's button numbers.
std::optional<GamepadButton> ButtonFor(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DPadRight;
    default:
      return std::nullopt;
  }
}

// Like ButtonFor, gives nullopt for an axis number that has no counterpart, which callers must
// check before indexing with it.
std::optional<GamepadAxis> AxisFor(Uint8 sdlAxis) {
  switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamepadAxis::RightTrigger;
    default:
      return std::nullopt;
  }
}

// SDL's sticks report +Y towards the player; ours point up.
float AxisValue(GamepadAxis axis, Sint16 raw) {
  // The raw range is lopsided: -32768 / 32767 falls just below -1, so it is clamped. Triggers
  // report 0 to 32767 and so end up in 0..1.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  return axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY ? -v : v;
}

// Records a key change as a held state plus a press mark that outlasts the release.
void SetKey(DeviceState& state, const SDL_KeyboardEvent& e) {
  const int code = KeyCodeForScancode(e.keysym.scancode);
  if (code < 0) return;
  const auto bit = static_cast<std::size_t>(code);
  const bool down = e.state == SDL_PRESSED;
  // Marks only the change from up to down. The release does not clear the mark, so a tap that
  // starts and ends between two frames still leaves its press behind.
  if (down && !state.keysHeld[bit]) state.keysPressed[bit] = true;
  state.keysHeld[bit] = down;
}

}  // namespace

// Keeps references to both objects, so they must outlive this one; Stop, run by the destructor,
// still writes to the device state.
SdlDevices::SdlDevices(DeviceState& state, PointerTracker& pointer) : state_(state), pointer_(pointer) {}

SdlDevices::~SdlDevices() {
  Stop();
}

bool SdlDevices::Start() {
  // A second call must not start the subsystems again, or the single quit in Stop would leave
  // SDL's count above zero.
  if (started_) return true;
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    log::Error(std::string("gamepads and the gyroscope are unavailable: ") + SDL_GetError());
    return false;
  }
  started_ = true;
  // Pads connected before start also send an added event, which OpenPad then skips.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) OpenPad(i);
  return true;
}

// Pads and the sensor are closed before their subsystems quit, since their handles belong to those
// subsystems.
void SdlDevices::Stop() {
  if (!started_) return;
  // ClosePad empties the very entry being visited. This is fine because the array never changes
  // size and the instance is passed by value.
  for (const Pad& p : pads_)
    if (p.controller) ClosePad(p.instance);
  CloseGyro();
  // The window may already have shut down video by now, in which case there is no mouse mode left
  // to restore.
  if (relativeMouseApplied_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(SDL_FALSE);
  relativeMouseApplied_ = false;
  SDL_QuitSubSystem(kSubsystems);
  started_ = false;
}

// Finds a pad by its instance id, which stays the same while it is connected. The result indexes
// both `pads_` and `state_.gamepads`.
int SdlDevices::PadSlot(std::int32_t instance) const {
  for (std::size_t i = 0; i < pads_.size(); ++i)
    if (pads_[i].controller && pads_[i].instance == instance) return static_cast<int>(i);
  return -1;
}

// Open pads need not sit next to each other: after the first of two is unplugged, slot 1 alone is
// in use and the count is 1.
int SdlDevices::ConnectedGamepads() const {
  return static_cast<int>(
      std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.controller; }));
}

void SdlDevices::OpenPad(int deviceIndex) {
  // A device index can shift as pads come and go, so it is used only to open the pad; the instance
  // id is what gets stored.
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // Stops on an invalid index, and on a pad that is already open, which would otherwise take a
  // second slot.
  if (instance < 0 || PadSlot(instance) >= 0) return;
  // Takes the lowest free slot, so a pad plugged in after slot 0 was freed goes there while the
  // pad in slot 1 keeps its place.
  auto free = std::find_if(pads_.begin(), pads_.end(), [](const Pad& p) { return !p.controller; });
  if (free == pads_.end()) {
    log::Info("gamepad ignored: " + std::to_string(DeviceState::kMaxGamepads) + " are already connected");
    return;
  }
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    log::Error(std::string("cannot open gamepad: ") + SDL_GetError());
    return;
  }
  *free = {gc, instance};
  GamepadState& pad = state_.gamepads[static_cast<std::size_t>(free - pads_.begin())];
  // Clears whatever the slot held before the current readings are filled in.
  pad = GamepadState{};
  pad.connected = true;
  // A pad may be held when it is plugged in; events report only later changes.
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    if (auto axis = AxisFor(static_cast<Uint8>(a)))
      pad.axes[static_cast<std::size_t>(*axis)] =
          AxisValue(*axis, SDL_GameControllerGetAxis(gc, static_cast<SDL_GameControllerAxis>(a)));
  // Buttons already down are written straight into `held`, whereas later changes go through
  // SetButton.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (auto button = ButtonFor(static_cast<Uint8>(b)))
      pad.held[static_cast<std::size_t>(*button)] =
          SDL_GameControllerGetButton(gc, static_cast<SDL_GameControllerButton>(b)) != 0;
  // SDL may return null for the name, and building a std::string from null is undefined.
  const char* name = SDL_GameControllerName(gc);
  log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlDevices::ClosePad(std::int32_t instance) {
  const int slot = PadSlot(instance);
  // A pad that was ignored because the slots were full also sends a removed event; it has no slot,
  // so nothing happens.
  if (slot < 0) return;
  Pad& p = pads_[static_cast<std::size_t>(slot)];
  // The name is read before closing, since the string belongs to the open controller.
  const char* name = SDL_GameControllerName(p.controller);
  log::Info(std::string("gamepad disconnected: ") + (name ? name : "unnamed"));
  SDL_GameControllerClose(p.controller);
  p = Pad{};
  // Without this reset, a stick pushed at the moment of unplugging would go on reading as pushed.
  state_.gamepads[static_cast<std::size_t>(slot)] = GamepadState{};
}

void SdlDevices::OpenGyro() {
  if (!started_ || gyro_) return;
  // Settles for the first gyroscope that opens; one that fails to open is passed over and the
  // search goes on.
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_GYRO) continue;
    gyro_ = SDL_SensorOpen(i);
    if (gyro_) {
      gyroInstance_ = SDL_SensorGetInstanceID(gyro_);
      return;
    }
  }
}

void SdlDevices::CloseGyro() {
  if (gyro_) SDL_SensorClose(gyro_);
  gyro_ = nullptr;
  gyroInstance_ = -1;
  // Zeroes the rate, as no further update will arrive to replace the last reading.
  state_.sensorRate = glm::vec3(0);
}

void SdlDevices::ApplyWishes(bool cursorLocked, bool gyroEnabled) {
  // Acts only when the wish changes, so calling this every frame does not search the sensors each
  // time.
  if (gyroEnabled != gyroWanted_) {
    gyroWanted_ = gyroEnabled;
    if (gyroEnabled)
      OpenGyro();
    else
      CloseGyro();
  }
  // Overwrites the lock on every call, which is why Escape must also change the lock held by Input
  // and not just this member.
  cursorLocked_ = cursorLocked;
  // The window owns video; until it exists the wish waits.
  if (cursorLocked != relativeMouseApplied_ && SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_SetRelativeMouseMode(cursorLocked ? SDL_TRUE : SDL_FALSE);
    relativeMouseApplied_ = cursorLocked;  // not retried every frame where the platform refuses
  }
}

// Both the applied lock and the game's current wish must be on. A new wish therefore takes effect
// at the next ApplyWishes, while a withdrawn one counts at once.
bool SdlDevices::Locked() const {
  // A lock the game has just given up no longer holds the events that arrive before it is lifted, so
  // a click on a panel that came up in the last frame is not lost.
  return cursorLocked_ && Input::CursorLocked();
}

void SdlDevices::SetWindowSize(int width, int height) {
  // Ignores an empty size and keeps the last good one, since scaling by zero would put every touch
  // at the corner.
  if (width > 0 && height > 0) {
    windowWidth_ = width;
    windowHeight_ = height;
  }
}

void SdlDevices::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A locked cursor would leave a desktop player no way to click the HUD; Escape frees it, and
      // that press is spent on it, so it does not also go back or pause.
      if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && cursorLocked_) {
        // Lifts the lock here for the events that follow in this batch; the mouse mode itself
        // changes in the next ApplyWishes.
        cursorLocked_ = false;
        Input::SetCursorLocked(false);
        break;
      }
      // Auto-repeat is skipped. After a focus loss has cleared `keysHeld`, a repeat would
      // otherwise look like a fresh press.
      if (!e.key.repeat) SetKey(state_, e.key);
      break;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // a finger SDL also reports as the mouse
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Tracked whether or not the cursor is locked, so a release during a lock is not missed.
      if (e.button.button == SDL_BUTTON_RIGHT) rightButtonHeld_ = down;
      if (e.button.button == SDL_BUTTON_LEFT && !Locked())
        pointer_.MouseButton(down, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Turning the stand-in device: while the cursor is locked, or the right button is held.
      if (Locked() || rightButtonHeld_)
        state_.mouseTiltPixels +=
            glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      // With the cursor free and the right button held, one motion both tilts and moves the
      // pointer.
      if (!Locked()) pointer_.MouseMoved({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse that SDL also reports as a finger
      // SDL gives finger positions as fractions of the window: 0.5 across a width of 1280 becomes
      // pixel 640.
      const glm::vec2 px(e.tfinger.x * static_cast<float>(windowWidth_),
                         e.tfinger.y * static_cast<float>(windowHeight_));
      const auto finger = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        pointer_.FingerDown(finger, px);
      else if (e.type == SDL_FINGERMOTION)
        pointer_.FingerMoved(finger, px);
      else
        pointer_.FingerUp(finger, px);
      break;
    }

    case SDL_CONTROLLERDEVICEADDED:
      // For an added event `which` is a device index, but for the removed event below it is an
      // instance id, matching what OpenPad and ClosePad expect.
      if (started_) OpenPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (started_) ClosePad(e.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // Events from a pad without a slot give -1 and are dropped, as are axes with no counterpart.
      const int slot = PadSlot(e.caxis.which);
      auto axis = AxisFor(e.caxis.axis);
      if (slot >= 0 && axis)
        state_.gamepads[static_cast<std::size_t>(slot)].axes[static_cast<std::size_t>(*axis)] =
            AxisValue(*axis, e.caxis.value);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const int slot = PadSlot(e.cbutton.which);
      auto button = ButtonFor(e.cbutton.button);
      if (slot >= 0 && button)
        state_.gamepads[static_cast<std::size_t>(slot)].SetButton(*button,
                                                                  e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }

    case SDL_SENSORUPDATE:
      // Other sensors can send updates too, so only the opened gyroscope's readings are taken.
      if (gyro_ && e.sensor.which == gyroInstance_)
        state_.sensorRate = glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]);
      break;

    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetWindowSize(e.window.data1, e.window.data2);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window has focus are never reported to us.
        state_.keysHeld.reset();
        rightButtonHeld_ = false;
        // The release of a drag may go to another window, so every pointer is ended here with an
        // Up event.
        pointer_.ReleaseAll();
      }
      break;

    default:
      break;
  }
}

}  // namespace platform::input
