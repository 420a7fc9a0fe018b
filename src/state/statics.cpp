/*
 * Loads the "Statics" resource on first use, keeps one copy until it is released, and answers two
 * unrelated questions about connectivity and time display. The held pointer and the failure flag
 * form three states: untried, loaded and failed. Only Release() leads back to untried, so a failed
 * load is not retried before it.
 */
#include "state/statics.h"

#include <cmath>
#include <cstdio>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/data/json_fields.h"
#include "platform/data/resources.h"

namespace game {

namespace {
std::unique_ptr<Statics>& Held() {
  static std::unique_ptr<Statics> held;
  return held;
}
// Set when loading failed, so a broken file is read and reported once; Release() clears it.
bool& StaticsLoadFailed() {
  static bool failed = false;
  return failed;
}
}  // namespace

const Statics* Statics::Instance() {
  auto& held = Held();
  if (held) return held.get();
  if (StaticsLoadFailed()) return nullptr;
  std::string err;
  const platform::Json* doc = platform::resources::Load(kResourceName, &err);
  // The fields are read into a separate object that is moved into place only when Done() accepts
  // them, so a half-read asset is never handed out.
  if (doc) {
    auto s = std::make_unique<Statics>();
    platform::JsonFields f(*doc, std::string(kResourceName) + ": $", &err);
    f.Get("cash", s->cash).Get("gold", s->gold).Get("spins", s->spins);
    if (f.Done()) held = std::move(s);
  }
  platform::resources::Release(kResourceName);
  if (!held) {
    StaticsLoadFailed() = true;
    platform::log::Error("There is no statics Instance in the Resources (" + err + ")");
  }
  return held.get();
}

void Statics::Release() {
  Held().reset();
  StaticsLoadFailed() = false;
}

bool Statics::IsOnline() {
  using platform::app::Reachability;
  const Reachability r = platform::app::InternetReachability();
  return r == Reachability::ViaCarrierDataNetwork || r == Reachability::ViaLocalAreaNetwork;
}

std::string Statics::FlaotToTimeFormat(float time) {
  // As a time span: rounded to whole milliseconds, then the minutes and seconds components.
  const double t = static_cast<double>(time);
  if (!std::isfinite(t)) return "00:00";
  // Half a millisecond is added away from zero before truncating: 59.9996 becomes 60000 ms and
  // prints "01:00".
  const double ms = std::trunc(t * 1000.0 + (t >= 0 ? 0.5 : -0.5));
  // Checked before the cast, because converting a double beyond the range of long long is
  // undefined.
  if (std::abs(ms) > 9.2e18) return "00:00";
  const long long totalSeconds = static_cast<long long>(ms) / 1000;
  const long long minutes = (totalSeconds / 60) % 60;
  const long long seconds = totalSeconds % 60;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, seconds);
  return buf;
}

}  // namespace game
