/*
 * Stores input as text, one JSON object per line, and reads it back. The first line is a header
 * with the run's settings, and each later line is one frame with its duration, the screen size
 * when it changed, and its events. A recorder is opened, given events with AddEvent, and told to
 * write them out by EndFrame, which empties the list for the next frame. LoadRecording checks the
 * whole file and returns either a complete recording or an error with its line. WriteEvent and
 * ReadEvent must agree on the name, order and number of values for each kind of event.
 */
#include "platform/input/input_recording.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/io/file_io.h"

namespace platform::input {
namespace {

constexpr const char* kFormat = "skylark-input";
// The loader accepts exactly this number, so raise it when the layout of a line changes.
constexpr int kVersion = 1;
// Shared by AddEvent and LoadRecording, so the recorder does not write more events in a frame than
// the loader takes.
constexpr std::size_t kMaxEventsPerFrame = 4096;
constexpr std::size_t kMaxLineLength = 1 << 20;
// 256 << 20 is 268,435,456 bytes; the loader holds the whole file in memory.
constexpr std::size_t kMaxRecordingBytes = std::size_t{256} << 20;

// Appends printf-style text to a fixed buffer; false once it is full.
struct LineBuffer {
  // Holds one event. The longest, a finger with two 64-bit ids and five floats, stays far below
  // 512.
  char text[512];
  std::size_t used = 0;
  template <class... Args>
  void Add(const char* format, Args... args) {
    if (used >= sizeof(text)) return;
    // snprintf returns the length the text needed, not what it wrote, so the sum is capped to keep
    // `used` inside the buffer.
    const int n = std::snprintf(text + used, sizeof(text) - used, format, args...);
    if (n > 0) used = std::min(sizeof(text), used + static_cast<std::size_t>(n));
  }
};

// Each event becomes an array with its kind first and then numbers in a fixed order. Pressing A,
// for instance, gives ["key",1,4,97,0]: down, scancode, keycode, no repeat.
void WriteEvent(std::FILE* f, const SDL_Event& e) {
  LineBuffer b;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      b.Add("[\"key\",%d,%d,%d,%d]", e.type == SDL_KEYDOWN ? 1 : 0, static_cast<int>(e.key.keysym.scancode),
            static_cast<int>(e.key.keysym.sym), static_cast<int>(e.key.repeat));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The mouse id is reduced to a flag for touch-made clicks, which ReadEvent turns back into
      // SDL_TOUCH_MOUSEID. Any other mouse comes back as 0.
      b.Add("[\"button\",%d,%d,%d,%d,%d,%d]", e.type == SDL_MOUSEBUTTONDOWN ? 1 : 0,
            static_cast<int>(e.button.button), static_cast<int>(e.button.x), static_cast<int>(e.button.y),
            e.button.which == SDL_TOUCH_MOUSEID ? 1 : 0, static_cast<int>(e.button.clicks));
      break;
    case SDL_MOUSEMOTION:
      b.Add("[\"motion\",%d,%d,%d,%d,%d]", static_cast<int>(e.motion.x), static_cast<int>(e.motion.y),
            static_cast<int>(e.motion.xrel), static_cast<int>(e.motion.yrel),
            e.motion.which == SDL_TOUCH_MOUSEID ? 1 : 0);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      b.Add("[\"finger\",%d,%lld,%lld,%.9g,%.9g,%.9g,%.9g,%.9g]",
            e.type == SDL_FINGERDOWN     ? 0
            : e.type == SDL_FINGERMOTION ? 1
                                         : 2,
            static_cast<long long>(e.tfinger.touchId), static_cast<long long>(e.tfinger.fingerId),
            static_cast<double>(e.tfinger.x), static_cast<double>(e.tfinger.y),
            static_cast<double>(e.tfinger.dx), static_cast<double>(e.tfinger.dy),
            static_cast<double>(e.tfinger.pressure));
      break;
    case SDL_CONTROLLERDEVICEADDED:
    // In SDL 2 `which` is a device index for an added pad but an instance id for a removed one; it
    // is stored as it stands.
    case SDL_CONTROLLERDEVICEREMOVED:
      b.Add("[\"%s\",%d]", e.type == SDL_CONTROLLERDEVICEADDED ? "padadded" : "padremoved",
            static_cast<int>(e.cdevice.which));
      break;
    case SDL_CONTROLLERAXISMOTION:
      b.Add("[\"padaxis\",%d,%d,%d]", static_cast<int>(e.caxis.which), static_cast<int>(e.caxis.axis),
            static_cast<int>(e.caxis.value));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      b.Add("[\"padbutton\",%d,%d,%d]", static_cast<int>(e.cbutton.which),
            e.type == SDL_CONTROLLERBUTTONDOWN ? 1 : 0, static_cast<int>(e.cbutton.button));
      break;
    case SDL_WINDOWEVENT:
      b.Add("[\"window\",%d,%d,%d]", static_cast<int>(e.window.event), static_cast<int>(e.window.data1),
            static_cast<int>(e.window.data2));
      break;
    case SDL_QUIT:
      b.Add("[\"quit\"]");
      break;
    default:
      // Every type IsRecordedEvent accepts needs a case above. One that ended up here would write
      // nothing, and EndFrame's commas around the gap would make the line invalid JSON.
      return;
  }
  std::fwrite(b.text, 1, b.used, f);
}

// Reads the event an array of the file stands for; false when it is none the writer makes.
bool ReadEvent(const nlohmann::json& a, SDL_Event& e) {
  if (!a.is_array() || a.empty() || !a[0].is_string()) return false;
  const std::string kind = a[0].get<std::string>();
  auto size = [&](std::size_t n) { return a.size() == n; };
  // Checking all values up front lets the conversions below run without a type error from the JSON
  // library.
  for (std::size_t i = 1; i < a.size(); ++i)
    if (!a[i].is_number()) return false;
  auto i = [&](std::size_t k) { return a[k].get<std::int64_t>(); };
  auto f = [&](std::size_t k) { return a[k].get<float>(); };
  // Clears the fields the file does not carry, such as timestamp and window id.
  e = SDL_Event{};
  // The size counts the kind itself, so "key" with four numbers is 5.
  if (kind == "key" && size(5)) {
    e.type = i(1) ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = i(1) ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(i(2));
    e.key.keysym.sym = static_cast<SDL_Keycode>(i(3));
    e.key.repeat = static_cast<Uint8>(i(4));
    // Rejects a scancode outside 0..SDL_NUM_SCANCODES-1, the range of SDL's keyboard state array.
    return e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES;
  }
  if (kind == "button" && size(7)) {
    e.type = i(1) ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.state = i(1) ? SDL_PRESSED : SDL_RELEASED;
    e.button.button = static_cast<Uint8>(i(2));
    e.button.x = static_cast<Sint32>(i(3));
    e.button.y = static_cast<Sint32>(i(4));
    e.button.which = i(5) ? SDL_TOUCH_MOUSEID : 0;
    e.button.clicks = static_cast<Uint8>(i(6));
    return true;
  }
  if (kind == "motion" && size(6)) {
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(i(1));
    e.motion.y = static_cast<Sint32>(i(2));
    e.motion.xrel = static_cast<Sint32>(i(3));
    e.motion.yrel = static_cast<Sint32>(i(4));
    e.motion.which = i(5) ? SDL_TOUCH_MOUSEID : 0;
    return true;
  }
  if (kind == "finger" && size(9)) {
    const std::int64_t phase = i(1);
    // A phase other than 0 or 1 becomes a finger up for the moment; the range check at the end
    // then rejects anything but 2.
    e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.touchId = i(2);
    e.tfinger.fingerId = i(3);
    e.tfinger.x = f(4);
    e.tfinger.y = f(5);
    e.tfinger.dx = f(6);
    e.tfinger.dy = f(7);
    e.tfinger.pressure = f(8);
    return phase >= 0 && phase <= 2;
  }
  if ((kind == "padadded" || kind == "padremoved") && size(2)) {
    e.type = kind == "padadded" ? SDL_CONTROLLERDEVICEADDED : SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = static_cast<Sint32>(i(1));
    return true;
  }
  if (kind == "padaxis" && size(4)) {
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = static_cast<SDL_JoystickID>(i(1));
    e.caxis.axis = static_cast<Uint8>(i(2));
    // Clamping turns 40000 into 32767, where a plain cast would wrap it to -25536.
    e.caxis.value = static_cast<Sint16>(std::clamp<std::int64_t>(i(3), -32768, 32767));
    return true;
  }
  if (kind == "padbutton" && size(4)) {
    e.type = i(2) ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = static_cast<SDL_JoystickID>(i(1));
    e.cbutton.state = i(2) ? SDL_PRESSED : SDL_RELEASED;
    e.cbutton.button = static_cast<Uint8>(i(3));
    return true;
  }
  if (kind == "window" && size(4)) {
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(i(1));
    e.window.data1 = static_cast<Sint32>(i(2));
    e.window.data2 = static_cast<Sint32>(i(3));
    return true;
  }
  if (kind == "quit" && size(1)) {
    e.type = SDL_QUIT;
    return true;
  }
  return false;
}

// Takes exactly two integers, each from 1 to 16384. A null, which the loader passes for a missing
// key, fails the array test.
bool ReadSize(const nlohmann::json& j, glm::ivec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) return false;
  out = {j[0].get<int>(), j[1].get<int>()};
  return out.x > 0 && out.y > 0 && out.x <= 16384 && out.y <= 16384;
}

}  // namespace

// Decides what AddEvent keeps. Of the window events, only a size change and a loss of focus pass.
bool IsRecordedEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      return e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    default:
      return false;
  }
}

bool InputRecorder::Open(const std::filesystem::path& file, const RecordingHeader& header,
                         std::string* error) {
  // Finishes a recording still in progress, so its stream is not leaked.
  Close();
  file_ = std::fopen(file.c_str(), "wb");
  if (!file_) {
    if (error) *error = "cannot write the recording " + file.string();
    return false;
  }
  path_ = file.string();
  nlohmann::json h = {{"format", kFormat},
                      {"version", kVersion},
                      {"seed", header.seed},
                      {"screen", {header.screen.x, header.screen.y}},
                      {"frameSeconds", header.frameSeconds},
                      {"wallClock", header.wallClock},
                      {"ads", header.adsOff ? "off" : "sim"}};
  // Optional settings are left out when unset, and the loader leaves the matching header fields
  // unset in turn.
  if (!header.scene.empty()) h["scene"] = header.scene;
  if (header.level) h["level"] = {header.level->first, header.level->second};
  if (header.jet) h["jet"] = *header.jet;
  const std::string line = h.dump() + "\n";
  // A failed write stays flagged on the stream, so the ferror test in EndFrame still finds it.
  std::fwrite(line.data(), 1, line.size(), file_);
  events_.reserve(256);
  // No real screen is 0 by 0, so the first EndFrame finds a difference and writes the size.
  screen_ = glm::ivec2(0);
  failed_ = false;
  return true;
}

InputRecorder::~InputRecorder() {
  Close();
}

// Ignores the event when no file is open, when its type is not recorded, or once the frame holds
// kMaxEventsPerFrame events.
void InputRecorder::AddEvent(const SDL_Event& e) {
  if (file_ && IsRecordedEvent(e) && events_.size() < kMaxEventsPerFrame) events_.push_back(e);
}

// Writes a line even for a frame without events, since its duration counts too: a 1/60 s frame is
// {"dt":0.0166666675}.
void InputRecorder::EndFrame(float seconds, glm::ivec2 screen) {
  if (!file_) return;
  // Nine significant digits read back as the very same float.
  std::fprintf(file_, "{\"dt\":%.9g", static_cast<double>(seconds));
  if (screen != screen_) {
    std::fprintf(file_, ",\"screen\":[%d,%d]", screen.x, screen.y);
    screen_ = screen;
  }
  if (!events_.empty()) {
    std::fputs(",\"events\":[", file_);
    for (std::size_t i = 0; i < events_.size(); ++i) {
      if (i > 0) std::fputc(',', file_);
      WriteEvent(file_, events_[i]);
    }
    std::fputc(']', file_);
  }
  std::fputs("}\n", file_);
  // Empties the list but keeps its storage for the next frame.
  events_.clear();
  // The stream's error flag stays set, so without `failed_` every later frame would log again.
  if (std::ferror(file_) && !failed_) {
    failed_ = true;
    log::Error("writing the recording " + path_ + " failed; it ends here");
  }
}

// Does nothing when no file is open, so calling it twice is harmless.
void InputRecorder::Close() {
  if (!file_) return;
  // fclose writes out what is still buffered, so a full disk may show up only here.
  if (std::fclose(file_) != 0 && !failed_) log::Error("writing the recording " + path_ + " failed");
  file_ = nullptr;
}

std::optional<Recording> LoadRecording(const std::filesystem::path& file, std::string* error) {
  auto fail = [&](std::size_t line, const std::string& what) {
    if (error) *error = file.string() + ":" + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  std::string why;
  const auto bytes = files::ReadWhole(file, kMaxRecordingBytes, &why);
  if (!bytes) return fail(0, "cannot read the recording (" + why + ")");
  Recording r;
  std::string text;
  std::size_t lineNumber = 0;
  for (std::size_t at = 0; at < bytes->size();) {
    // A last line without a newline makes find return npos, which the min turns into the file
    // size. For "a\nb" the ends are 1 and 3, and `at` then becomes 4 and stops the loop.
    const std::size_t end = std::min(bytes->find('\n', at), bytes->size());
    text.assign(*bytes, at, end - at);
    at = end + 1;
    ++lineNumber;
    if (text.size() > kMaxLineLength) return fail(lineNumber, "line too long");
    if (text.empty()) continue;
    // The false turns exceptions off: bad JSON comes back as a discarded value, tested next.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail(lineNumber, "not a JSON record");
    if (lineNumber == 1) {
      if (j.value("format", "") != kFormat) return fail(1, "not a skylark input recording");
      if (j.value("version", 0) != kVersion)
        return fail(1, "recording version " + j.value("version", nlohmann::json()).dump() + ", expected " +
                           std::to_string(kVersion));
      RecordingHeader& h = r.header;
      // The parser marks only whole numbers from 0 up as unsigned, so a negative or fractional
      // seed is refused.
      if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return fail(1, "expected a seed");
      h.seed = j["seed"].get<std::uint64_t>();
      if (!ReadSize(j.value("screen", nlohmann::json()), h.screen)) return fail(1, "expected screen [W, H]");
      const nlohmann::json dt = j.value("frameSeconds", nlohmann::json());
      if (!dt.is_number() || !(dt.get<double>() > 0 && dt.get<double>() <= 0.25))
        return fail(1, "expected frameSeconds above 0, at most 0.25");
      h.frameSeconds = dt.get<float>();
      // A missing value reads as "sim", so only an explicit "off" sets adsOff.
      h.adsOff = j.value("ads", "sim") == "off";
      const nlohmann::json wall = j.value("wallClock", nlohmann::json());
      if (!wall.is_number() || !std::isfinite(wall.get<double>()) || wall.get<double>() < 0)
        return fail(1, "expected wallClock, seconds since 1970");
      h.wallClock = wall.get<double>();
      if (j.contains("scene")) {
        if (!j["scene"].is_string()) return fail(1, "expected the scene as a name");
        h.scene = j["scene"].get<std::string>();
      }
      if (j.contains("level")) {
        glm::ivec2 l;
        // ReadSize serves here as a reader for a pair of positive integers, so chapter and level
        // share its limit of 16384.
        if (!ReadSize(j["level"], l)) return fail(1, "expected level [CHAPTER, LEVEL]");
        h.level = std::make_pair(l.x, l.y);
      }
      if (j.contains("jet")) {
        if (!j["jet"].is_number_integer() || j["jet"].get<int>() < 1) return fail(1, "expected a jet from 1");
        h.jet = j["jet"].get<int>();
      }
      // The header line adds no frame.
      continue;
    }
    RecordedFrame frame;
    const nlohmann::json dt = j.value("dt", nlohmann::json());
    // Looser than the header's frameSeconds: a single frame may last 0 seconds or longer than
    // 0.25.
    if (!dt.is_number() || !std::isfinite(dt.get<double>()) || dt.get<double>() < 0)
      return fail(lineNumber, "expected dt, seconds from 0");
    frame.seconds = dt.get<float>();
    if (j.contains("screen")) {
      glm::ivec2 s;
      if (!ReadSize(j["screen"], s)) return fail(lineNumber, "expected screen [W, H]");
      // Set only when the line has a size; otherwise it stays unset, meaning the recorder saw no
      // change.
      frame.screen = s;
    }
    if (j.contains("events")) {
      const nlohmann::json& events = j["events"];
      if (!events.is_array() || events.size() > kMaxEventsPerFrame)
        return fail(lineNumber, "expected events");
      frame.events.reserve(events.size());
      for (const nlohmann::json& a : events) {
        SDL_Event e;
        // One unreadable event fails the whole file, as skipping it would change the input that
        // follows. The quoted text is cut to 80 characters.
        if (!ReadEvent(a, e)) return fail(lineNumber, "not an event: " + a.dump().substr(0, 80));
        frame.events.push_back(e);
      }
    }
    r.frames.push_back(std::move(frame));
  }
  // Reached with no lines only when the file has no bytes. A header alone is accepted and gives a
  // recording without frames.
  if (lineNumber == 0) return fail(0, "the recording is empty");
  return r;
}

}  // namespace platform::input
