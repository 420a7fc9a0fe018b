#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace platform::app {

// Where the console's `input` commands go. The input service registers one when it starts.
// Calls come on the main thread, between frames, one per console command; a sink must not run
// console commands from inside them.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void SetAxis(std::string_view name, float value) = 0;  // -1..1
  virtual void SetKey(int code, bool down) = 0;
  virtual void SetGyroRate(const glm::vec3& radiansPerSecond) = 0;
};

// Input fed by the console as a player would: axis values by name, keys held down, the gyroscope's
// rotation rate. Values hold until changed. Until an input service registers its own sink, commands
// land here, and the input service may read them each frame and merge them with the devices.
class ConsoleInput : public InputSink {
 public:
  static ConsoleInput& Get();

  float Axis(std::string_view name) const;  // 0 when never set
  bool KeyDown(int code) const;
  glm::vec3 GyroRate() const { return gyro_; }  // radians per second
  void Reset();

  void SetAxis(std::string_view name, float value) override;
  void SetKey(int code, bool down) override;
  void SetGyroRate(const glm::vec3& radiansPerSecond) override { gyro_ = radiansPerSecond; }

 private:
  std::map<std::string, float, std::less<>> axes_;
  std::set<int> keysDown_;
  glm::vec3 gyro_{0.0f};
};

// The sink console commands go to: the registered one, else ConsoleInput::Get().
InputSink& CurrentInputSink();
// Registers the input service's sink (nullptr: back to ConsoleInput). It must outlive the registration.
void SetInputSink(InputSink* sink);

}  // namespace platform::app
