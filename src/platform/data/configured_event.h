#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/data/field_codec.h"

namespace platform {

// An event whose listeners come from scene data: each binding names a target object, a component
// type on it (or "SceneObject" for the object itself), an operation and an optional constant argument.
// Code may add listeners too. Invoke runs the bindings in order, then the code listeners.
class ConfiguredEvent {
 public:
  struct Binding {
    Ref<SceneObject> target;
    std::string type;
    std::string operation;
    Json argument;  // null: the operation takes no argument
  };

  std::vector<Binding> bindings;

  Event<>::Token AddListener(std::function<void()> fn) { return listeners_.Subscribe(std::move(fn)); }
  void RemoveListener(Event<>::Token token) { listeners_.Unsubscribe(token); }
  void RemoveAllListeners() { listeners_.Clear(); }
  void Invoke();
  bool Empty() const { return bindings.empty() && !listeners_.HasListeners(); }

 private:
  void RunBindings(const std::vector<Binding>& current);

  Event<> listeners_;
};

template <>
struct Codec<ConfiguredEvent> {
  static constexpr const char* kName = "event";
  static Json ToJson(const ConfiguredEvent& e);
  // [{"target": "@Path", "type": "Type", "op": "Operation", "arg": value}, ...]
  static std::string FromJson(const Json& j, ConfiguredEvent& out, const ReferenceResolver& r);
};

}  // namespace platform
