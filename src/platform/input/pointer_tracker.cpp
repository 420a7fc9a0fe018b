/*
 * Collects pointer reports into a pending list that BeginFrame turns into the frame's list, while
 * the current mouse and touch state is updated at once. Position and Pressed can therefore be
 * ahead of FrameEvents until the next BeginFrame. The arrays touches_ and fingers_ run in
 * parallel, valid up to touchCount_ and ordered by touch-down.
 */
#include "platform/input/pointer_tracker.h"

namespace platform::input {

PointerTracker::PointerTracker() {
  pending_.reserve(kMaxEventsPerFrame);
  frame_.reserve(kMaxEventsPerFrame);
}

void PointerTracker::Push(const PointerEvent& e) {
  if (e.phase == PointerPhase::Move) {
    // Searches backwards for this pointer's newest event. Down, Move, Move becomes Down, Move, but
    // after Down, Move, Up, Down a new Move is appended, so no motion crosses a press or release.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
      if (it->id != e.id) continue;
      if (it->phase == PointerPhase::Move) {
        it->position = e.position;
        return;
      }
      break;
    }
  }
  if (pending_.size() >= kMaxEventsPerFrame) {
    ++dropped_;
    return;
  }
  pending_.push_back(e);
}

void PointerTracker::MouseButton(bool down, glm::vec2 pixels) {
  mouse_ = pixels;
  // A repeated state adds no event, which also lets ReleaseAll call this with no button held.
  if (down == mouseDown_) return;
  mouseDown_ = down;
  Push({PointerEvent::kMouse, pixels, down ? PointerPhase::Down : PointerPhase::Up});
}

void PointerTracker::MouseMoved(glm::vec2 pixels) {
  mouse_ = pixels;
  if (mouseDown_) Push({PointerEvent::kMouse, pixels, PointerPhase::Move});
}

int PointerTracker::FindFinger(std::int64_t finger) const {
  for (int i = 0; i < touchCount_; ++i)
    if (fingers_[static_cast<std::size_t>(i)] == finger) return i;
  return -1;
}

void PointerTracker::FingerDown(std::int64_t finger, glm::vec2 pixels) {
  if (FindFinger(finger) >= 0) {
    FingerMoved(finger, pixels);  // a repeated down: treat as where it is now
    return;
  }
  if (touchCount_ >= kMaxTouches) return;
  // The lowest id no live finger holds, so ids stay small and a lifted finger's id is reused.
  auto taken = [&](int id) {
    for (int i = 0; i < touchCount_; ++i)
      if (touches_[static_cast<std::size_t>(i)].id == id) return true;
    return false;
  };
  int id = 0;
  // Ends at 9 or lower, since at most nine other fingers are live here. If ids 0 and 1 are down
  // and 0 lifts, the next finger gets id 0 but is stored after id 1.
  while (taken(id))
    ++id;
  const auto slot = static_cast<std::size_t>(touchCount_++);
  touches_[slot] = {id, pixels};
  fingers_[slot] = finger;
  Push({id, pixels, PointerPhase::Down});
}

void PointerTracker::FingerMoved(std::int64_t finger, glm::vec2 pixels) {
  const int i = FindFinger(finger);
  if (i < 0) return;
  Touch& t = touches_[static_cast<std::size_t>(i)];
  t.position = pixels;
  Push({t.id, pixels, PointerPhase::Move});
}

void PointerTracker::FingerUp(std::int64_t finger, glm::vec2 pixels) {
  const int i = FindFinger(finger);
  if (i < 0) return;
  // Copied before the shift below overwrites this entry.
  const int id = touches_[static_cast<std::size_t>(i)].id;
  // Keep the order in which fingers touched down: the first finger stays the pointer.
  for (int j = i; j + 1 < touchCount_; ++j) {
    touches_[static_cast<std::size_t>(j)] = touches_[static_cast<std::size_t>(j + 1)];
    fingers_[static_cast<std::size_t>(j)] = fingers_[static_cast<std::size_t>(j + 1)];
  }
  --touchCount_;
  Push({id, pixels, PointerPhase::Up});
}

void PointerTracker::ReleaseAll() {
  while (touchCount_ > 0)
    FingerUp(fingers_[0], touches_[0].position);
  MouseButton(false, mouse_);
}

void PointerTracker::BeginFrame() {
  // Swapping reuses both buffers' reserved storage. A span from FrameEvents is good only until the
  // next call.
  frame_.swap(pending_);
  pending_.clear();
}

glm::vec2 PointerTracker::Position() const {
  return touchCount_ > 0 ? touches_[0].position : mouse_;
}

}  // namespace platform::input
