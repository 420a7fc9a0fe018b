#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/core/time.h"

namespace platform {

// A timed sequence: a coroutine owned by a component, resumed by the frame loop after the frame hooks.
//   Sequence Blink() { for (;;) { co_await Wait(0.5f); Toggle(); } }
// Waits are in scaled game time unless named otherwise; a nested sequence can be awaited and runs to
// its end before the caller goes on. Deactivating or destroying the owner ends the sequence.
class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, NextFrame, GameTime, RealTime, Predicate };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t frame = 0;  // frame of the last suspension: nothing resumes in the frame it waited
    std::function<bool()> predicate;
    Handle child;  // the nested sequence this one waits for

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  // Runs the sequence up to its first wait (as starting it does). Returns true when it has ended.
  bool Begin();
  // Resumes it if what it waits for has happened. Returns true when it has ended.
  bool Tick();

  // Awaiting a sequence from another one starts it at once and waits for its end.
  bool await_ready() { return Begin(); }
  void await_suspend(Handle parent) { parent.promise().child = handle_; }
  void await_resume() {}

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  static bool Step(Handle h);
  static bool Ready(promise_type& p);
  Handle handle_;
};

// co_await Wait(seconds): resume once that much scaled game time has passed.
struct Wait {
  explicit Wait(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const { return false; }
  void await_suspend(Sequence::Handle h) const {
    h.promise().wait = Sequence::WaitKind::GameTime;
    h.promise().frame = Time::FrameCount();
    h.promise().until = Time::GameTime() + static_cast<double>(seconds);
  }
  void await_resume() const {}
};

// co_await WaitRealtime(seconds): unscaled time, for waits that must run while the game is paused.
struct WaitRealtime {
  explicit WaitRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const { return false; }
  void await_suspend(Sequence::Handle h) const {
    h.promise().wait = Sequence::WaitKind::RealTime;
    h.promise().frame = Time::FrameCount();
    h.promise().until = Time::UnscaledTime() + static_cast<double>(seconds);
  }
  void await_resume() const {}
};

// co_await NextFrame(): resume on the next frame.
struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Sequence::Handle h) const {
    h.promise().wait = Sequence::WaitKind::NextFrame;
    h.promise().frame = Time::FrameCount();
  }
  void await_resume() const {}
};

// co_await WaitUntil(pred): resume on the first frame where pred() holds (checked once a frame).
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Sequence::Handle h) {
    h.promise().wait = Sequence::WaitKind::Predicate;
    h.promise().frame = Time::FrameCount();
    h.promise().predicate = std::move(predicate);
  }
  void await_resume() const {}
};

}  // namespace platform
