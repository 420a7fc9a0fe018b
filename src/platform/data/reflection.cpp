/*
 * Keeps the records through which scene data and the console reach component types, by name or by
 * C++ type. A type enters through Add, and the caller then fills the record it gets back with
 * fields and operations. Member lookups start at one record and climb its base chain. The registry
 * is a single shared instance that drops no record while the program runs, so pointers to records
 * can be held.
 */
#include "platform/data/reflection.h"

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/data/field_codec.h"

namespace platform {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // Goes from the type itself up to its bases, so a derived field hides an inherited one of the
  // same name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->operations)
      if (o.name == op) return &o;
  return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  // Registering a type twice (each test registers the game's types) keeps the first record; the
  // builder of a repeat fills a record nobody looks up.
  if (byName_.count(info.name)) {
    discarded_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    return *discarded_.back();
  }
  // Each record has its own allocation, so the returned reference and the pointers in both maps
  // survive growth of types_.
  types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
  TypeInfo* t = types_.back().get();
  byName_[t->name] = t;
  byType_[t->type] = t;
  return *t;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_)
    out.push_back(t.get());
  return out;
}

Component* World::FindComponentOfType(const TypeInfo& type) const {
  for (Component* c : live_)
    if (c && type.isInstance(*c)) return c;
  return nullptr;
}

const TypeInfo* FindTypeInfo(const std::type_info& type) {
  return TypeRegistry::Get().Find(type);
}

std::string DisplayPath(const Object* object) {
  if (!object) return {};
  if (auto* so = dynamic_cast<const SceneObject*>(object)) return so->Path();
  if (auto* c = dynamic_cast<const Component*>(object)) {
    // An owner at A/B with a component type named Slider gives "A/B:Slider".
    std::string p = c->Owner().Path();
    if (c->Type()) p += ":" + c->Type()->name;
    return p;
  }
  return {};
}

}  // namespace platform
