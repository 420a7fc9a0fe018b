/*
 * Keeps string keys and their amounts in a vector, in insertion order. Find does the key
 * comparison for Add and Set, which append only after it finds nothing, and that keeps keys
 * unique.
 */
#include "state/save/string_int_dictionary.h"

#include <algorithm>

namespace game {

StringIntDictionary::StringIntDictionary(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries)
    Add(e.first, e.second);
}

// The pointer leads into the vector, so adding or removing an entry can invalidate it.
std::int32_t* StringIntDictionary::Find(std::string_view key) {
  for (Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

const std::int32_t* StringIntDictionary::Find(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

bool StringIntDictionary::Add(std::string key, std::int32_t value) {
  if (Contains(key)) return false;
  entries_.emplace_back(std::move(key), value);
  return true;
}

void StringIntDictionary::Set(std::string_view key, std::int32_t value) {
  if (std::int32_t* v = Find(key)) {
    *v = value;
    return;
  }
  entries_.emplace_back(std::string(key), value);
}

bool StringIntDictionary::Remove(std::string_view key) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
  if (it == entries_.end()) return false;
  // Later entries move up by one, so the remaining order is kept.
  entries_.erase(it);
  return true;
}

}  // namespace game
