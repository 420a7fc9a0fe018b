#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/event.h"

namespace platform {
class World;
}

// Regenerating values: an amount that gains one unit per interval up to a maximum, kept in
// "regen.json" in the data directory with the crash-safe write, so it refills while the game is
// closed. The game's fuel is the value "fule" (10 at most, one a minute).
//   platform::regen::Value& fuel = platform::regen::Get("fule");
//   if (fuel.Use(1)) ...;  fuel.Add(3);  fuel.GetAmount();  fuel.GetTimeLeft();
// Everything here runs on the main thread.
namespace platform::regen {

// Seconds since the Unix epoch. The real clock is the wall clock, since the refill must count the
// time the game was closed; tests put a fake one in.
using Clock = std::function<double()>;
// Replaces the clock; an empty function restores the wall clock.
void SetClock(Clock clock);
double Now();

struct Settings {
  int maximum = 10;               // units the value refills up to
  double intervalSeconds = 60.0;  // seconds per refilled unit (> 0)
};

class Value {
 public:
  Value(std::string name, Settings settings) : name_(std::move(name)), settings_(settings) {}
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;

  const std::string& Name() const { return name_; }
  // Units now, after counting the refill up to this moment.
  int GetAmount();
  int GetMaxAmount() const { return settings_.maximum; }
  // Seconds until the next unit; 0 while full.
  double GetTimeLeft();
  // Adds units, capped at the maximum. Negative counts are ignored.
  void Add(int units);
  // Spends units when there are that many; false (and nothing spent) otherwise.
  bool Use(int units);

  // Raised by the frame stage with the new amount, on the first frame after the value is first
  // read and on every frame its amount has changed since (a use, an add or a refill). Main thread.
  // Listeners may read, use and add (the change is reported next frame) but must not call
  // Configure or Reload. The values outlive every scene and world: a component listener unsubscribes
  // when disabled and reaches itself through a Ref, since a world torn down quietly skips OnDisable.
  Event<int, Value&> amountChanged;
  // Raised by the frame stage with the seconds left to the next unit (whole seconds, rounded up;
  // 0 once full), on the first frame and whenever that whole number changes. Same rules.
  Event<double, Value&> timeLeftChanged;

 private:
  friend struct Registry;
  friend void Configure(std::string_view name, Settings settings);
  friend void Reload();
  friend Value& Get(std::string_view name);
  friend class RegenSystem;
  void EnsureLoaded();
  void CatchUp(double now);
  void Store();
  void Notify();

  std::string name_;
  Settings settings_;
  bool loaded_ = false;
  int amount_ = 0;
  double since_ = 0;  // start of the interval now running towards the next unit
  int notifiedAmount_ = -1;
  long long notifiedSeconds_ = -1;
};

// The value of that name, created (and read from disk) on first use with its configured settings.
// The reference stays valid for the whole run.
Value& Get(std::string_view name);
// Sets a value's maximum and interval; takes effect at once, also for a value already in use.
void Configure(std::string_view name, Settings settings);

// Forgets what was read, so the next access reads "regen.json" again (a restart, or a new data
// directory in tests). Subscriptions stay.
void Reload();

// Raises the events of every value in use, once a frame, from the world's end-of-frame stage. A run
// makes one right after its World, as it does the audio system (without it the amounts still count
// and refill, but no event fires). One at a time; it must not outlive `world`. Its end drops every
// listener of every value, since they belong to the run that ends.
class RegenSystem {
 public:
  explicit RegenSystem(World& world);
  ~RegenSystem();
  RegenSystem(const RegenSystem&) = delete;
  RegenSystem& operator=(const RegenSystem&) = delete;
  // The stage's work; also callable directly.
  static void Update();

 private:
  World& world_;
  unsigned long long stage_ = 0;
};

}  // namespace platform::regen
