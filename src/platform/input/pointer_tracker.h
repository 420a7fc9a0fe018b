#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/input/pointer_event.h"

namespace platform::input {

// Turns mouse and finger reports into the per-frame pointer events and the touch list the UI reads.
// Moves of one pointer between two frames are merged into its latest Move, so a frame holds every
// press and release but at most one Move per pointer after each of them.
class PointerTracker {
 public:
  static constexpr int kMaxTouches = 10;
  static constexpr std::size_t kMaxEventsPerFrame = 256;

  PointerTracker();

  void MouseButton(bool down, glm::vec2 pixels);           // the left button
  void MouseMoved(glm::vec2 pixels);                       // a Move event only while the button is held
  void FingerDown(std::int64_t finger, glm::vec2 pixels);  // ignored when all slots are taken
  void FingerMoved(std::int64_t finger, glm::vec2 pixels);
  void FingerUp(std::int64_t finger, glm::vec2 pixels);
  // Releases every pointer (the window lost focus, or input stopped), with Up events.
  void ReleaseAll();

  // Makes the events reported since the last call this frame's events.
  void BeginFrame();
  std::span<const PointerEvent> FrameEvents() const { return frame_; }
  std::span<const Touch> Touches() const { return {touches_.data(), static_cast<std::size_t>(touchCount_)}; }
  // The first finger's position while one is down, else the mouse's.
  glm::vec2 Position() const;
  bool Pressed() const { return mouseDown_ || touchCount_ > 0; }
  // Events lost to a full frame since start (a flood of presses; moves are merged instead).
  std::uint64_t DroppedEvents() const { return dropped_; }

 private:
  void Push(const PointerEvent& e);
  int FindFinger(std::int64_t finger) const;  // index in touches_, or -1

  std::vector<PointerEvent> pending_;
  std::vector<PointerEvent> frame_;
  std::array<Touch, kMaxTouches> touches_{};
  std::array<std::int64_t, kMaxTouches> fingers_{};
  int touchCount_ = 0;
  glm::vec2 mouse_{0};
  bool mouseDown_ = false;
  std::uint64_t dropped_ = 0;
};

}  // namespace platform::input
