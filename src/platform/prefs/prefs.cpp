/*
 * Keeps preferences in one in-memory JSON object that is read from disk on first use and written
 * back as a whole. Getters go through Find and setters through Put, and both reach the store
 * through Loaded, so neither can run ahead of the file. Changes only mark the store dirty;
 * FlushIfChanged or Save does the writing.
 */
#include "platform/prefs/prefs.h"

#include <nlohmann/json.hpp>

#include "platform/app/app_services.h"
#include "platform/app/save_reporter.h"
#include "platform/core/log.h"
#include "platform/io/file_io.h"

namespace platform::prefs {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kFileName = "prefs.json";
// 4 MiB, the size limit handed to the read.
constexpr std::size_t kMaxBytes = 4u << 20;

struct Store {
  bool loaded = false;
  bool dirty = false;
  // After a failed write the changes stay pending, but the frame loop retries only once something
  // changes again, so a full disk costs no write attempt per frame.
  bool writeFailed = false;
  bool changedSinceFailure = false;
  files::SaveReporter reporter{"preferences"};
  Json values = Json::object();
};

Store& S() {
  static Store s;
  return s;
}

// loaded is set before the file is touched, so a missing or damaged file is dealt with once and
// later calls go on with the empty object.
Store& Loaded() {
  Store& s = S();
  if (s.loaded) return s;
  s.loaded = true;
  s.values = Json::object();
  const auto path = app::DataDirectory() / kFileName;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return s;
  std::string err;
  auto text = files::ReadWhole(path, kMaxBytes, &err);
  // With exceptions switched off, bad JSON comes back as a discarded value instead of throwing.
  // Valid JSON that is not an object, such as a list, is refused as well.
  Json parsed = text ? Json::parse(*text, nullptr, false) : Json();
  if (!text || parsed.is_discarded() || !parsed.is_object()) {
    // Numbered like damaged saves, so a second damaged file never replaces the first.
    const auto aside = files::MoveAside(path, ".damaged");
    log::Error("preferences in " + path.string() + " are unreadable" + (err.empty() ? "" : " (" + err + ")") +
               "; starting with defaults and " +
               (aside.empty() ? std::string("the old file could not be moved aside")
                              : "keeping the old file as " + aside.filename().string()));
    return s;
  }
  s.values = std::move(parsed);
  return s;
}

void Touch(Store& s) {
  s.dirty = true;
  s.changedSinceFailure = true;
}

// The pointer refers into the store and may dangle after the next Put or erase, so callers copy
// the value out at once.
const Json* Find(std::string_view key) {
  Store& s = Loaded();
  auto it = s.values.find(std::string(key));
  return it == s.values.end() ? nullptr : &*it;
}

void Put(std::string_view key, Json v) {
  Store& s = Loaded();
  s.values[std::string(key)] = std::move(v);
  Touch(s);
}

}  // namespace

int GetInt(std::string_view key, int fallback) {
  const Json* v = Find(key);
  return v && v->is_number_integer() ? v->get<int>() : fallback;
}
// Whole numbers are accepted too, so a value stored by SetInt can be read here; GetInt does not
// take a value stored as a float.
float GetFloat(std::string_view key, float fallback) {
  const Json* v = Find(key);
  return v && v->is_number() ? v->get<float>() : fallback;
}
std::string GetString(std::string_view key, std::string_view fallback) {
  const Json* v = Find(key);
  return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}
void SetInt(std::string_view key, int value) {
  Put(key, value);
}
void SetFloat(std::string_view key, float value) {
  Put(key, value);
}
void SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}
bool HasKey(std::string_view key) {
  return Find(key) != nullptr;
}
void DeleteKey(std::string_view key) {
  Store& s = Loaded();
  if (s.values.erase(std::string(key)) > 0) Touch(s);
}
// Loading first matters: otherwise Save would skip the unloaded store, and the next read would
// bring the old entries back.
void DeleteAll() {
  Store& s = Loaded();
  s.values = Json::object();
  Touch(s);
}

void Save() {
  Store& s = S();
  if (!s.loaded || !s.dirty) return;
  const auto path = app::DataDirectory() / kFileName;
  files::WriteFailure failure;
  if (!files::WriteAtomically(path, s.values.dump(1), true, &failure).empty()) {
    s.reporter.Failed(failure);
    s.writeFailed = true;
    // dirty stays set, so a direct Save tries again at once, while FlushIfChanged waits for the
    // next Touch.
    s.changedSinceFailure = false;
    return;
  }
  s.dirty = false;
  s.writeFailed = false;
  s.reporter.Succeeded(path);
}

void FlushIfChanged() {
  const Store& s = S();
  if (s.dirty && (!s.writeFailed || s.changedSinceFailure)) Save();
}

// Changes not yet written are dropped along with the rest of the store.
void Reload() {
  S() = Store{};
}

std::string DumpJson() {
  return Loaded().values.dump();
}

}  // namespace platform::prefs
