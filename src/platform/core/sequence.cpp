/*
 * Advances coroutines one wait at a time. Tick enters Step, which goes down to the innermost
 * awaited sequence and resumes it only when Ready agrees; once a child ends, its parent resumes in
 * the same tick. An escaping exception is logged and ends that sequence only.
 */
#include "platform/core/sequence.h"

#include <exception>
#include <string>

#include "platform/core/log.h"

namespace platform {

void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error(std::string("sequence ended by an error: ") + e.what());
  } catch (...) {
    log::Error("sequence ended by an unknown error");
  }
}

bool Sequence::Begin() {
  if (!handle_ || handle_.done()) return true;
  handle_.resume();
  return handle_.done();
}

bool Sequence::Tick() {
  return !handle_ || Step(handle_);
}

bool Sequence::Ready(promise_type& p) {
  // A wait set in frame 10 cannot end before frame 11, even with zero seconds.
  if (p.wait != WaitKind::None && Time::FrameCount() <= p.frame) return false;
  switch (p.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return true;
    case WaitKind::GameTime:
      return Time::GameTime() >= p.until;
    case WaitKind::RealTime:
      return Time::UnscaledTime() >= p.until;
    case WaitKind::Predicate:
      return p.predicate && p.predicate();
  }
  return true;
}

bool Sequence::Step(Handle h) {
  if (h.done()) return true;
  promise_type& p = h.promise();
  if (p.child) {
    if (!Step(p.child)) return false;
    p.child = {};  // the child's frame belongs to the awaiting expression and dies when we resume
  } else if (!Ready(p)) {
    return false;
  }
  // Cleared before resuming, because the coroutine may set its next wait during resume.
  p.wait = WaitKind::None;
  p.predicate = nullptr;
  h.resume();
  return h.done();
}

}  // namespace platform
