#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"

namespace platform {

using Json = nlohmann::ordered_json;

// Turns "@Path/To/Object" and "@Path:Type" texts of scene data into objects.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  // The object or component the text names, or nullptr with `error` set.
  virtual Object* Resolve(std::string_view text, std::string* error) const = 0;
};

// A field of a registered type: read and written as JSON by scene data and the console.
struct FieldInfo {
  std::string name;
  std::string typeName;  // for error messages: "int", "float", "Ref<Slider>", ...
  std::function<Json(const Component&)> get;
  // Empty string on success, else what was expected.
  std::function<std::string(Component&, const Json&, const ReferenceResolver&)> set;
  // For reference fields: the object it points at, so console paths can reach through it.
  std::function<Object*(const Component&)> reach;
  bool readOnly = false;
};

// An operation callable from scene-wired events and the console.
struct OperationInfo {
  std::string name;
  int arity = 0;
  // Empty string on success, else what went wrong with the arguments. `result` is null for void.
  std::function<std::string(Component&, std::span<const Json>, const ReferenceResolver&, Json& result)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::function<bool(const Component&)> isInstance;    // true for this type and subclasses
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view op) const;
};

// Every component type the scene data and the console may name.
class TypeRegistry {
 public:
  static TypeRegistry& Get();
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(const std::type_info& type) const;
  TypeInfo& Add(TypeInfo info);
  std::vector<const TypeInfo*> All() const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<std::unique_ptr<TypeInfo>> discarded_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace platform
