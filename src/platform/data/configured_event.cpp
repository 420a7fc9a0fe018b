/*
 * Runs the wiring of an event that came from scene data, and converts that wiring to and from
 * JSON. Loading resolves each target and, for component bindings, checks type, operation and
 * argument count against the type registry. Running looks the names up again and picks the
 * component on the target at that moment. A failure while running is logged and skips one binding,
 * whereas a failure while loading rejects the whole list.
 */
#include "platform/data/configured_event.h"

#include <span>

#include "platform/core/log.h"
#include "platform/data/scene_loader.h"

namespace platform {

void ConfiguredEvent::Invoke() {
  // Moved aside, not copied (a copy allocates every press): a binding's operation may rewire this very
  // event, and then the new wiring wins over the one being run.
  std::vector<Binding> current = std::move(bindings);
  bindings.clear();
  RunBindings(current);
  // Still empty means no operation put new bindings in, so the old list returns for the next call.
  // Until then, an Invoke of this same event from inside a binding finds no bindings and runs just
  // the code listeners.
  if (bindings.empty()) bindings = std::move(current);
  listeners_.Invoke();
}

void ConfiguredEvent::RunBindings(const std::vector<Binding>& current) {
  for (const Binding& b : current) {
    SceneObject* target = b.target.Get();
    if (!target) continue;  // its object died with its scene
    // Handled before the registry lookup because the object itself is not one of its own
    // components.
    if (b.type == "SceneObject") {
      if (b.operation == "SetActive" && b.argument.is_boolean())
        target->SetActive(b.argument.get<bool>());
      else
        log::Error("event binding on " + target->Path() + ": SceneObject has only SetActive(bool)");
      continue;
    }
    const TypeInfo* type = TypeRegistry::Get().Find(b.type);
    Component* comp = nullptr;
    // The first match in component order wins, and a binding that names a base class also matches
    // a component derived from it.
    if (type)
      for (const auto& c : target->Components())
        if (type->isInstance(*c)) {
          comp = c.get();
          break;
        }
    const OperationInfo* op = type ? type->FindOperation(b.operation) : nullptr;
    if (!comp || !op) {
      log::Error("event binding on " + target->Path() + ": no " + b.type + "." + b.operation);
      continue;
    }
    Json result;
    // The span points into the binding without copying, which holds because the caller's list
    // outlives the call even if the operation rewires the event.
    const std::span<const Json> args =
        b.argument.is_null() ? std::span<const Json>() : std::span<const Json>(&b.argument, 1);
    if (std::string err = op->call(*comp, args, WorldResolver(), result); !err.empty())
      log::Error("event binding " + b.type + "." + b.operation + " on " + target->Path() + ": " + err);
  }
}

Json Codec<ConfiguredEvent>::ToJson(const ConfiguredEvent& e) {
  Json a = Json::array();
  for (const auto& b : e.bindings) {
    Json j;
    j["target"] = b.target ? Json(b.target->Path()) : Json(nullptr);
    j["type"] = b.type;
    j["op"] = b.operation;
    if (!b.argument.is_null()) j["arg"] = b.argument;
    a.push_back(std::move(j));
  }
  return a;
}

std::string Codec<ConfiguredEvent>::FromJson(const Json& j, ConfiguredEvent& out,
                                             const ReferenceResolver& r) {
  if (!j.is_array()) return "expected an array of bindings";
  std::vector<ConfiguredEvent::Binding> bindings;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& b = j[i];
    const std::string at = "[" + std::to_string(i) + "]: ";
    if (!b.is_object()) return at + "expected {\"target\", \"type\", \"op\"}";
    ConfiguredEvent::Binding binding;
    if (auto err = Codec<Ref<SceneObject>>::FromJson(b.value("target", Json()), binding.target, r);
        !err.empty())
      return at + "target: " + err;
    if (!binding.target) return at + "target: expected a reference \"@Path\"";
    if (!b.contains("type") || !b["type"].is_string()) return at + "type: expected a component type name";
    if (!b.contains("op") || !b["op"].is_string()) return at + "op: expected an operation name";
    binding.type = b["type"].get<std::string>();
    binding.operation = b["op"].get<std::string>();
    if (binding.type != "SceneObject") {
      const TypeInfo* type = TypeRegistry::Get().Find(binding.type);
      if (!type) return at + "type: unknown component type \"" + binding.type + "\"";
      const OperationInfo* op = type->FindOperation(binding.operation);
      if (!op) return at + "op: \"" + binding.type + "\" has no operation \"" + binding.operation + "\"";
      const int given = b.contains("arg") ? 1 : 0;
      if (op->arity != given)
        return at + "op: " + binding.operation + " takes " + std::to_string(op->arity) + " argument(s)";
    }
    if (b.contains("arg")) binding.argument = b["arg"];
    bindings.push_back(std::move(binding));
  }
  // Assigned only after every entry has passed, so an error leaves the previous bindings intact.
  // Listeners added by code are not touched.
  out.bindings = std::move(bindings);
  return {};
}

}  // namespace platform
