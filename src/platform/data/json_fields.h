#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/field_codec.h"

namespace platform {

// Reads the fields of one JSON object into plain structs with clear errors: a missing key keeps the
// struct's default, a key of the wrong type or an unknown key is an error naming its JSON path.
//   JsonFields f(json, "$.jets[2]", &error);
//   f.Get("jetName", jet.jetName).Get("jetPrice", jet.jetPrice);
//   if (!f.Done()) return false;
class JsonFields {
 public:
  JsonFields(const Json& object, std::string path, std::string* error);

  template <class T>
  JsonFields& Get(const char* key, T& out) {
    if (!ok_) return *this;
    asked_.push_back(key);
    auto it = object_.find(key);
    if (it == object_.end()) return *this;
    if (std::string err = Codec<T>::FromJson(*it, out, NoReferences()); !err.empty())
      Fail(path_ + "." + key + ": " + err);
    return *this;
  }
  // As Get, for a number that must lie in lo..hi: one outside is an error naming the range, and `out`
  // keeps its value.
  template <class T>
  JsonFields& GetInRange(const char* key, T& out, T lo, T hi) {
    T value = out;
    Get(key, value);
    if (!ok_) return *this;
    if (std::string err = RangeFault(value, lo, hi); !err.empty())
      Fail(path_ + "." + key + ": " + err);
    else
      out = value;
    return *this;
  }
  // A nested value read by `read(json, path, error)`.
  template <class Fn>
  JsonFields& With(const char* key, Fn read) {
    if (!ok_) return *this;
    asked_.push_back(key);
    auto it = object_.find(key);
    if (it == object_.end()) return *this;
    std::string err;
    if (!read(*it, path_ + "." + key, &err)) Fail(err);
    return *this;
  }
  // True when every read succeeded and the object had no key that was not asked for.
  bool Done();
  const std::string& Path() const { return path_; }

 private:
  static const ReferenceResolver& NoReferences();
  void Fail(std::string why);

  const Json& object_;
  std::string path_;
  std::string* error_;
  std::vector<std::string_view> asked_;
  bool ok_ = true;
};

// Reads an array of objects with `readOne(json, path, error)` into `out`.
template <class T, class Fn>
bool ReadArray(const Json& j, const std::string& path, std::string* error, std::vector<T>& out, Fn readOne) {
  if (!j.is_array()) {
    *error = path + ": expected an array";
    return false;
  }
  std::vector<T> items(j.size());
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!readOne(j[i], path + "[" + std::to_string(i) + "]", error, items[i])) return false;
  out = std::move(items);
  return true;
}

}  // namespace platform
