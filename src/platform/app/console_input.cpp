/*
 * Holds the input state that console commands set, and the pointer that picks where those commands
 * go: a registered sink, or the process-wide ConsoleInput while the pointer is null.
 */
#include "platform/app/console_input.h"

namespace platform::app {
namespace {

InputSink* gSink = nullptr;

}  // namespace

ConsoleInput& ConsoleInput::Get() {
  static ConsoleInput input;
  return input;
}

float ConsoleInput::Axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool ConsoleInput::KeyDown(int code) const {
  return keysDown_.count(code) > 0;
}

void ConsoleInput::Reset() {
  axes_.clear();
  keysDown_.clear();
  gyro_ = glm::vec3(0.0f);
}

void ConsoleInput::SetAxis(std::string_view name, float value) {
  // The map's transparent comparator lets find take a string_view, so a std::string is built only
  // for a name's first value.
  auto it = axes_.find(name);
  if (it == axes_.end())
    axes_.emplace(std::string(name), value);
  else
    it->second = value;
}

void ConsoleInput::SetKey(int code, bool down) {
  if (down)
    keysDown_.insert(code);
  else
    keysDown_.erase(code);
}

InputSink& CurrentInputSink() {
  return gSink ? *gSink : ConsoleInput::Get();
}
void SetInputSink(InputSink* sink) {
  gSink = sink;
}

}  // namespace platform::app
