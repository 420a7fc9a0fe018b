#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace game {

// A small open-addressing hash map for the save codecs' id tables: no allocation per entry, and
// Clear keeps the memory, so a codec that is reused from one save to the next allocates nothing.
// Keys and values must be cheap to copy and default-constructible.
template <class K, class V, class Hash>
class FlatMap {
 public:
  // The value under `key`, inserting `value` first if the key is new; `second` tells which.
  std::pair<V*, bool> TryEmplace(const K& key, const V& value) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    std::size_t i = Index(key);
    while (slots_[i].stamp == stamp_) {
      if (slots_[i].key == key) return {&slots_[i].value, false};
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = {key, value, stamp_};
    ++size_;
    return {&slots_[i].value, true};
  }

  const V* Find(const K& key) const {
    if (slots_.empty()) return nullptr;
    std::size_t i = Index(key);
    while (slots_[i].stamp == stamp_) {
      if (slots_[i].key == key) return &slots_[i].value;
      i = (i + 1) & (slots_.size() - 1);
    }
    return nullptr;
  }

  // Makes room for `n` entries without growing.
  void Reserve(std::size_t n) {
    std::size_t want = 64;
    while (want < 2 * n + 2)
      want *= 2;
    if (want > slots_.size()) {
      std::vector<Slot> old = std::move(slots_);
      std::uint32_t oldStamp = stamp_;
      slots_.assign(want, Slot{});
      stamp_ = 1;
      size_ = 0;
      for (const Slot& s : old)
        if (s.stamp == oldStamp) TryEmplace(s.key, s.value);
    }
  }

  void Clear() {
    size_ = 0;
    if (++stamp_ == 0) {  // after 2^32 clears every slot is reset once
      for (Slot& s : slots_)
        s.stamp = 0;
      stamp_ = 1;
    }
  }

  std::size_t Size() const { return size_; }

 private:
  struct Slot {
    K key{};
    V value{};
    std::uint32_t stamp = 0;
  };

  std::size_t Index(const K& key) const {
    auto h = static_cast<std::uint64_t>(Hash()(key));
    h ^= h >> 33;  // spread aligned pointers and small ids over the table
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
  }

  void Grow() { Reserve(slots_.size()); }

  std::vector<Slot> slots_;
  std::uint32_t stamp_ = 1;
  std::size_t size_ = 0;
};

}  // namespace game
