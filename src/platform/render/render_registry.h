#pragma once

#include <algorithm>
#include <vector>

namespace platform::render {

// The live drawable components of one kind, so the renderer finds them without searching the scene.
// A component adds itself when enabled and removes itself when disabled or freed.
template <class T>
class RenderRegistry {
 public:
  static const std::vector<T*>& Items() { return items_; }
  static void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) != items_.end()) return;
    // Room for a level's worth from the start, so one enabled mid-flight (a checkpoint's particles)
    // does not allocate.
    if (items_.capacity() == 0) items_.reserve(kInitialCapacity);
    items_.push_back(item);
  }
  static void Remove(T* item) { std::erase(items_, item); }

 private:
  static constexpr std::size_t kInitialCapacity = 256;
  static inline std::vector<T*> items_;
};

}  // namespace platform::render
