#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace platform {

// Generation-checked identity of an engine object. Index 0 is never used, so a zero id is "none".
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

// Base of everything a Ref can point at (scene objects and components). Registers itself in a slot
// table so that weak references can tell, without touching freed memory, that it is gone.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  // The live object with this id, or nullptr once it was destroyed.
  static Object* Resolve(ObjectId id);
  // Number of live objects: used by leak checks in tests and the soak run.
  static std::uint32_t LiveCount();

 private:
  ObjectId id_;
};

// A weak reference that reads empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const {
    T* t = Get();
    assert(t && "dereferenced an empty Ref");
    return t;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace platform
