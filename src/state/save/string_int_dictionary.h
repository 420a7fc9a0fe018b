#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The wallet's map from key to a signed 32-bit amount. Keys are unique and case-sensitive, and entries
// keep the order in which they were added: that order is the order of the pairs in the save file.
// Lookups are linear, which is the fastest choice for the handful of keys a wallet holds.
class StringIntDictionary {
 public:
  using Entry = std::pair<std::string, std::int32_t>;

  StringIntDictionary() = default;
  // Later duplicates of a key are ignored, as Add does.
  StringIntDictionary(std::initializer_list<Entry> entries);

  std::int32_t* Find(std::string_view key);
  const std::int32_t* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  // Appends a new key; returns false and changes nothing when the key is already present.
  bool Add(std::string key, std::int32_t value);
  // Sets the amount under `key`, appending the key when it is missing.
  void Set(std::string_view key, std::int32_t value);
  bool Remove(std::string_view key);
  void Clear() { entries_.clear(); }

  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  friend bool operator==(const StringIntDictionary&, const StringIntDictionary&) = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace game
