/*
 * Keeps named amounts that refill by one unit per interval, up to a maximum, and stores them in a
 * JSON file. Each Value holds an amount and the time its next unit is counted from; no timer runs,
 * since CatchUp works out the units due whenever the value is read or changed. Registry owns the
 * values and the file's contents, and a gain, a use or a clock correction rewrites the file at
 * once. RegenSystem calls Notify on the values at the end of each frame to tell listeners what
 * changed.
 */
#include "platform/regen/regen.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/file_io.h"

namespace platform::regen {

using Json = nlohmann::ordered_json;

struct Registry {
  static constexpr const char* kFileName = "regen.json";
  static constexpr std::size_t kMaxBytes = 64u << 10;

  // Held by pointer so that references handed out by Get stay valid when the vector grows.
  std::vector<std::unique_ptr<Value>> values;
  Clock clock;
  bool docLoaded = false;
  bool reportedWriteFailure = false;
  Json doc = Json::object();  // the file's contents, entries of values not in use included

  static Registry& Get() {
    static Registry r;
    return r;
  }
  static std::filesystem::path Path() { return app::DataDirectory() / kFileName; }

  Value* Find(std::string_view name) {
    for (auto& v : values)
      if (v->name_ == name) return v.get();
    return nullptr;
  }

  // docLoaded is set first, so a missing or unreadable file is handled once and the document stays
  // an empty object until Reload.
  void LoadDoc() {
    if (docLoaded) return;
    docLoaded = true;
    doc = Json::object();
    const auto path = Path();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::string err;
    auto text = files::ReadWhole(path, kMaxBytes, &err);
    Json parsed = text ? Json::parse(*text, nullptr, false) : Json();
    if (!text || parsed.is_discarded() || !parsed.is_object()) {
      const auto aside = files::MoveAside(path, ".damaged");
      log::Error("regenerating values in " + path.string() + " are unreadable" +
                 (err.empty() ? "" : " (" + err + ")") + "; starting them full and " +
                 (aside.empty() ? std::string("the old file could not be moved aside")
                                : "keeping the old file as " + aside.filename().string()));
      return;
    }
    doc = std::move(parsed);
  }

  void Write() {
    const std::string reason = files::WriteAtomically(Path(), doc.dump(1));
    if (reason.empty()) {
      reportedWriteFailure = false;
      return;
    }
    // One line per run of failures: a full disk would otherwise log every use.
    if (!reportedWriteFailure) log::Error("cannot write " + Path().string() + ": " + reason);
    reportedWriteFailure = true;
  }
};

namespace {

// Debug builds stop at the asserts; with asserts compiled out, a negative maximum becomes 0 and an
// unusable interval becomes 60 seconds.
Settings Checked(Settings s) {
  assert(s.maximum >= 0 && "a regenerating value needs a maximum of 0 or more");
  assert(s.intervalSeconds > 0 && std::isfinite(s.intervalSeconds) && "the refill interval must be > 0");
  if (s.maximum < 0) s.maximum = 0;
  // The negated comparison also catches NaN, which fails every ordered comparison.
  if (!(s.intervalSeconds > 0) || !std::isfinite(s.intervalSeconds)) s.intervalSeconds = 60.0;
  return s;
}

}  // namespace

void SetClock(Clock clock) {
  Registry::Get().clock = std::move(clock);
}

// Seconds since the system clock's epoch unless a clock is set. Wall time, unlike time since
// start, lets a stored value refill while the program is not running.
double Now() {
  const Registry& r = Registry::Get();
  if (r.clock) return r.clock();
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Value::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  Registry& r = Registry::Get();
  r.LoadDoc();
  const double now = Now();
  // Full is the state kept when the file has no entry or a damaged one, so it is set before the
  // lookup.
  amount_ = settings_.maximum;
  since_ = now;
  auto it = r.doc.find(name_);
  if (it == r.doc.end()) return;  // never stored: a new value starts full
  const Json& e = *it;
  const char* problem = nullptr;
  // The order of the checks matters: indexing a const Json object with a key it lacks is not
  // allowed, so contains comes before each read.
  if (!e.is_object())
    problem = "not a record";
  else if (!e.contains("amount") || !e["amount"].is_number_integer() || e["amount"].get<long long>() < 0)
    problem = "amount is not a whole number of 0 or more";
  else if (!e.contains("since") || !e["since"].is_number() || !std::isfinite(e["since"].get<double>()))
    problem = "since is not a time";
  if (problem) {
    log::Error("regenerating value \"" + name_ + "\" in " + Registry::Path().string() + " is damaged (" +
               problem + "); starting it full");
    Store();
    return;
  }
  // The limit is applied before narrowing to int: a stored 12 with a maximum of 5 loads as 5.
  amount_ = static_cast<int>(std::min<long long>(e["amount"].get<long long>(), settings_.maximum));
  since_ = e["since"].get<double>();
  CatchUp(now);
}

// Turns the time passed since since_ into units. Afterwards the amount is at most the maximum, and
// since_ is not later than now.
void Value::CatchUp(double now) {
  if (amount_ >= settings_.maximum) {
    amount_ = settings_.maximum;
    since_ = now;  // a full value starts counting only when it is used
    return;
  }
  if (now < since_) {
    // The clock went back: count from now rather than hand out or hold back units.
    since_ = now;
    Store();
    return;
  }
  // With an interval of 60, since_ at 100 and now at 250, floor(150 / 60) gives 2 units. since_
  // then moves to 220, not 250, so the 30 seconds already waited count towards the next unit.
  const double units = std::floor((now - since_) / settings_.intervalSeconds);
  if (units < 1) return;
  // Compared as doubles before the cast below, so a very long absence fills the value instead of
  // overflowing int.
  if (units >= static_cast<double>(settings_.maximum - amount_)) {
    amount_ = settings_.maximum;
    since_ = now;
  } else {
    amount_ += static_cast<int>(units);
    since_ += units * settings_.intervalSeconds;
  }
  Store();
}

void Value::Store() {
  Registry& r = Registry::Get();
  r.doc[name_] = Json{{"amount", amount_}, {"since", since_}};
  r.Write();
}

int Value::GetAmount() {
  EnsureLoaded();
  CatchUp(Now());
  return amount_;
}

// One reading of the clock serves both the catch-up and the subtraction. With an interval of 60,
// since_ at 220 and now at 250, 30 seconds are left.
double Value::GetTimeLeft() {
  EnsureLoaded();
  const double now = Now();
  CatchUp(now);
  if (amount_ >= settings_.maximum) return 0;
  return std::clamp(settings_.intervalSeconds - (now - since_), 0.0, settings_.intervalSeconds);
}

// Anything above the maximum is lost. since_ is left alone, so a value still short of full keeps
// its progress towards the next unit.
void Value::Add(int units) {
  if (units <= 0) return;
  EnsureLoaded();
  CatchUp(Now());
  const int before = amount_;
  amount_ = static_cast<int>(std::min<long long>(static_cast<long long>(amount_) + units, settings_.maximum));
  if (amount_ != before) Store();
}

// All or nothing: when too few units are left, none are taken. Zero units succeed without a write,
// and a negative count is refused.
bool Value::Use(int units) {
  if (units < 0) return false;
  EnsureLoaded();
  const double now = Now();
  CatchUp(now);
  if (amount_ < units) return false;
  if (units == 0) return true;
  if (amount_ >= settings_.maximum) since_ = now;  // the refill starts with the first unit spent
  amount_ -= units;
  Store();
  return true;
}

// Values nobody has loaded yet stay silent. Each last-sent figure is stored before its listeners
// run, and the time left is read after the amount listeners, which may have changed the value.
void Value::Notify() {
  if (!loaded_) return;
  const int amount = GetAmount();
  if (amount != notifiedAmount_) {
    notifiedAmount_ = amount;
    amountChanged.Invoke(amount, *this);
  }
  const double left = GetTimeLeft();
  // Rounded up, so 29.2 seconds left is sent as 30 and listeners hear of whole-second changes, not
  // of every frame.
  const auto seconds = static_cast<long long>(std::ceil(left));
  if (seconds != notifiedSeconds_) {
    notifiedSeconds_ = seconds;
    timeLeftChanged.Invoke(static_cast<double>(seconds), *this);
  }
}

// Creates an unknown name with default settings and loads it at once. Call Configure first where
// the maximum matters, because loading cuts the stored amount down to the maximum in force at that
// moment.
Value& Get(std::string_view name) {
  Registry& r = Registry::Get();
  Value* v = r.Find(name);
  if (!v) {
    r.values.push_back(std::make_unique<Value>(std::string(name), Settings{}));
    v = r.values.back().get();
  }
  v->EnsureLoaded();
  return *v;
}

// An existing value keeps its amount, though a loaded one above a lowered maximum is cut to it: 5
// becomes 3 when the maximum drops to 3. A new value is not loaded until it is used.
void Configure(std::string_view name, Settings settings) {
  Registry& r = Registry::Get();
  settings = Checked(settings);
  if (Value* v = r.Find(name)) {
    v->settings_ = settings;
    if (v->loaded_) v->CatchUp(Now());
    return;
  }
  r.values.push_back(std::make_unique<Value>(std::string(name), settings));
}

// The Value objects stay, so references to them remain valid. Real amounts and seconds are never
// negative, so -1 makes the first Notify after the next load send both.
void Reload() {
  Registry& r = Registry::Get();
  r.docLoaded = false;
  r.reportedWriteFailure = false;
  r.doc = Json::object();
  for (auto& v : r.values) {
    v->loaded_ = false;
    v->notifiedAmount_ = -1;
    v->notifiedSeconds_ = -1;
  }
}

RegenSystem::RegenSystem(World& world) : world_(world) {
  stage_ = world_.AddStage(FrameStage::EndOfFrame, [] { Update(); });
}

RegenSystem::~RegenSystem() {
  world_.RemoveStage(stage_);
  // The listeners belong to the run that ends here; a world torn down quietly skips the disable
  // hooks that would unsubscribe them, and the next run must not call into its freed components.
  for (auto& v : Registry::Get().values) {
    v->amountChanged.Clear();
    v->timeLeftChanged.Clear();
  }
}

// The size is read again on each pass, so a value created by a listener is notified in the same
// frame.
void RegenSystem::Update() {
  Registry& r = Registry::Get();
  // By index: a listener may create another value.
  for (std::size_t i = 0; i < r.values.size(); ++i)
    r.values[i]->Notify();
}

}  // namespace platform::regen
