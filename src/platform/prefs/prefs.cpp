#include "platform/prefs/prefs.h"

#include <nlohmann/json.hpp>

#include "platform/app/app_services.h"
#include "platform/app/file_io.h"
#include "platform/core/log.h"

namespace platform::prefs {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kFileName = "prefs.json";
constexpr std::size_t kMaxBytes = 4u << 20;

struct Store {
  bool loaded = false;
  bool dirty = false;
  bool reportedWriteFailure = false;
  Json values = Json::object();
};

Store& S() {
  static Store s;
  return s;
}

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
  Json parsed = text ? Json::parse(*text, nullptr, false) : Json();
  if (!text || parsed.is_discarded() || !parsed.is_object()) {
    log::Error("preferences in " + path.string() + " are unreadable" + (err.empty() ? "" : " (" + err + ")") +
               "; starting with defaults and keeping the old file as prefs.json.damaged");
    std::filesystem::rename(path, path.string() + ".damaged", ec);
    return s;
  }
  s.values = std::move(parsed);
  return s;
}

const Json* Find(std::string_view key) {
  Store& s = Loaded();
  auto it = s.values.find(std::string(key));
  return it == s.values.end() ? nullptr : &*it;
}

void Put(std::string_view key, Json v) {
  Store& s = Loaded();
  s.values[std::string(key)] = std::move(v);
  s.dirty = true;
}

}  // namespace

int GetInt(std::string_view key, int fallback) {
  const Json* v = Find(key);
  return v && v->is_number_integer() ? v->get<int>() : fallback;
}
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
  if (s.values.erase(std::string(key)) > 0) s.dirty = true;
}
void DeleteAll() {
  Store& s = Loaded();
  s.values = Json::object();
  s.dirty = true;
}

void Save() {
  Store& s = S();
  if (!s.loaded || !s.dirty) return;
  const std::string err = files::WriteAtomically(app::DataDirectory() / kFileName, s.values.dump(1));
  if (!err.empty()) {
    // Say it once: a full or read-only disk would otherwise repeat this every frame.
    if (!s.reportedWriteFailure) log::Error("cannot save preferences: " + err);
    s.reportedWriteFailure = true;
    s.dirty = false;  // retried with the next change rather than every frame
    return;
  }
  s.dirty = false;
  s.reportedWriteFailure = false;
}

void FlushIfChanged() {
  if (S().dirty) Save();
}

void Reload() {
  S() = Store{};
}

std::string DumpJson() {
  return Loaded().values.dump();
}

}  // namespace platform::prefs
