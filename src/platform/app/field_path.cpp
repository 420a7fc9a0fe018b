/*
 * Turns a dotted text path into a read, a write or an operation call on the live world. GetPath,
 * SetPath and CallPath each run a Walker: Start splits the path and finds the first component,
 * then Step moves a Cursor part by part through components and objects until it may end in a JSON
 * value. That value is a copy, so a change reaches the world only when SetPath hands the edited
 * copy to the cursor's write callback. Errors travel as returned strings, and an empty string
 * means success.
 */
#include "platform/app/field_path.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <vector>

#include "platform/app/shown_text.h"
#include "platform/core/scene_object.h"
#include "platform/data/field_codec.h"
#include "platform/data/scene_loader.h"

namespace platform::app {
namespace {

// This text, the list in IsObjectPart and the branches of StepObject name the same parts, so a new
// part has to be added in all three.
constexpr const char* kObjectParts = "name, active, activeInHierarchy, tag, layer, position, worldPosition";

bool IsObjectPart(std::string_view part) {
  for (std::string_view p :
       {"name", "active", "activeInHierarchy", "tag", "layer", "position", "worldPosition"})
    if (part == p) return true;
  return false;
}

// User text echoed in messages, kept short so hostile input cannot make huge lines.
std::string Quoted(std::string_view text) {
  return "\"" + ShownText(text) + "\"";
}

// The typeid lookup is the fallback for a component whose Type() is null. The result can still be
// null for an unregistered type, so callers test it or fall back to the type they searched by.
const TypeInfo* TypeOf(const Component& c) {
  return c.Type() ? c.Type() : FindTypeInfo(typeid(c));
}

// The effective fields of a type, base class fields first.
std::vector<const FieldInfo*> AllFields(const TypeInfo& type) {
  std::vector<const TypeInfo*> chain;
  // Collected from derived to base, then walked in reverse below to put base fields first. The
  // limit of 16 levels also ends the loop if the base pointers ever formed a cycle.
  for (const TypeInfo* t = &type; t && chain.size() < 16; t = t->base)
    chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // A field is kept only if looking up its name from the derived type returns this same entry.
  // When a base and a derived type both declare a name, the record so shows the one that a path
  // would reach.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const FieldInfo& f : (*it)->fields)
      if (type.FindField(f.name) == &f) out.push_back(&f);
  return out;
}

std::string NameList(const TypeInfo& type, bool operations) {
  std::string out;
  for (const TypeInfo* t = &type; t; t = t->base) {
    if (operations) {
      for (const OperationInfo& o : t->operations)
        out += (out.empty() ? "" : ", ") + o.name;
    } else {
      for (const FieldInfo& f : t->fields)
        out += (out.empty() ? "" : ", ") + f.name;
    }
  }
  return out.empty() ? "none" : out;
}

Json ComponentRecord(const Component& c, const TypeInfo& type) {
  Json j = Json::object();
  for (const FieldInfo* f : AllFields(type))
    j[f->name] = f->get(c);
  return j;
}

Json ObjectRecord(const SceneObject& o) {
  Json j;
  j["name"] = o.Name();
  j["active"] = o.ActiveSelf();
  j["activeInHierarchy"] = o.ActiveInHierarchy();
  j["tag"] = o.Tag();
  j["layer"] = o.Layer();
  j["position"] = Codec<glm::vec3>::ToJson(o.GetTransform().localPosition);
  Json comps = Json::array();
  for (const auto& c : o.Components())
    if (!c->DestroyPending()) {
      // An unregistered type is listed as null, so the array still has an entry for that
      // component.
      const TypeInfo* t = TypeOf(*c);
      comps.push_back(t ? Json(t->name) : Json(nullptr));
    }
  j["components"] = std::move(comps);
  return j;
}

// Where a walk along a path has got to.
struct Cursor {
  // The kind decides which members count: component and type for Component, object for Object, and
  // root, at and write for Value. Members of another kind may hold leftovers, so test kind before
  // using them.
  enum class Kind { Component, Object, Value };
  Kind kind = Kind::Component;
  Component* component = nullptr;
  const TypeInfo* type = nullptr;
  SceneObject* object = nullptr;
  // A value: a field's whole value, the part of it reached so far, and how to write the whole back.
  Json root;
  // Empty means the whole of root. With root [1,2,3] and a further part "1", it becomes /1 and
  // selects the 2.
  Json::json_pointer at;
  std::function<std::string(const Json&)> write;  // empty: read-only
  std::string where;                              // the path walked so far, for messages
};

class Walker {
 public:
  explicit Walker(World& world) : world_(world) {}

  // Splits the path and finds its starting component.
  std::string Start(std::string_view path, Cursor& cur, std::vector<std::string_view>& parts) {
    if (path.empty()) return "expected TYPE.FIELD or PATH:TYPE.FIELD";
    std::string_view objectPath;
    std::string_view rest = path;
    const bool byPath = path.rfind(':') != std::string_view::npos;
    if (byPath) {
      // Splitting at the last colon lets the object path contain colons itself. "A/B:Slider.value"
      // gives the object path "A/B" and the rest "Slider.value".
      const auto colon = path.rfind(':');
      objectPath = path.substr(0, colon);
      rest = path.substr(colon + 1);
      if (objectPath.empty()) return "expected an object path before ':'";
    }
    while (true) {
      // Tested before a part is added, so 32 parts pass and a 33rd is refused. The parts are views
      // into the caller's path, whose text must stay alive during the walk.
      if (static_cast<int>(parts.size()) >= kMaxPathParts)
        return "the path has more than " + std::to_string(kMaxPathParts) + " parts";
      const auto dot = rest.find('.');
      const std::string_view part = rest.substr(0, dot);
      if (part.empty()) return "empty name in the path " + Quoted(path);
      parts.push_back(part);
      if (dot == std::string_view::npos) break;
      rest = rest.substr(dot + 1);
    }
    const TypeInfo* type = TypeRegistry::Get().Find(parts[0]);
    if (!type) return "no component type named " + Quoted(parts[0]);
    Component* c = nullptr;
    if (byPath) {
      SceneObject* o = world_.FindObject(objectPath);
      if (!o) return "no object at " + Quoted(objectPath);
      // Takes the first match in the object's component order. Unlike the search by type alone,
      // this does not ask for an enabled component, so a disabled one can be reached through its
      // object.
      for (const auto& comp : o->Components())
        if (!comp->DestroyPending() && type->isInstance(*comp)) {
          c = comp.get();
          break;
        }
      if (!c) return Quoted(objectPath) + " has no " + type->name;
      cur.where = std::string(objectPath) + ":" + type->name;
    } else {
      c = world_.FindComponentOfType(*type);
      if (!c) return "no live, enabled " + type->name;
      cur.where = type->name;
    }
    cur.kind = Cursor::Kind::Component;
    cur.component = c;
    // The component may be of a type derived from the one named in the path. Using its own type
    // makes the derived fields and operations reachable too.
    cur.type = TypeOf(*c) ? TypeOf(*c) : type;
    return {};
  }

  // Moves one part along. A reference is followed only when more parts come after it (`last` false);
  // as the last part it is read or written itself.
  std::string Step(Cursor& cur, std::string_view part, bool last) {
    std::string err;
    switch (cur.kind) {
      case Cursor::Kind::Component:
        err = StepComponent(cur, part, last);
        break;
      case Cursor::Kind::Object:
        err = StepObject(cur, part);
        break;
      case Cursor::Kind::Value:
        err = StepValue(cur, part);
        break;
    }
    // Extended only after success, so an error message names the place where the failed step
    // began.
    if (err.empty()) cur.where += "." + std::string(part);
    return err;
  }

  const WorldResolver& Resolver() const { return resolver_; }

 private:
  std::string StepComponent(Cursor& cur, std::string_view part, bool last) {
    Component* c = cur.component;
    const FieldInfo* f = cur.type->FindField(part);
    if (!f) {
      if (part == "enabled") {
        // The callback runs after the walk, so it holds a Ref and tests it instead of keeping the
        // raw pointer.
        ToValue(cur, c->Enabled(), [ref = Ref<Component>(c)](const Json& j) -> std::string {
          if (!j.is_boolean()) return "expected true or false";
          if (!ref) return "the component is gone";
          ref->SetEnabled(j.get<bool>());
          return {};
        });
        return {};
      }
      // The component's object answers for its own parts and its other components.
      if (IsObjectPart(part) || TypeRegistry::Get().Find(part)) {
        // Moving to the owner uses up no path part: the same part is passed on to StepObject, so
        // "Slider.position" reads the position of the object that holds the Slider.
        cur.kind = Cursor::Kind::Object;
        cur.object = &c->Owner();
        cur.component = nullptr;
        cur.type = nullptr;
        return StepObject(cur, part);
      }
      return cur.type->name + " has no field " + Quoted(part) + " (fields: " + NameList(*cur.type, false) +
             ")";
    }
    // A field without reach becomes a value even when parts remain, and StepValue then looks for
    // them inside its JSON.
    if (!last && f->reach) {
      Object* target = f->reach(*c);
      if (!target) return cur.where + "." + std::string(part) + " is empty";
      if (auto* comp = dynamic_cast<Component*>(target)) {
        const TypeInfo* t = TypeOf(*comp);
        if (!t) return cur.where + "." + std::string(part) + " points at a component of an unregistered type";
        cur.component = comp;
        cur.type = t;
        return {};
      }
      if (auto* obj = dynamic_cast<SceneObject*>(target)) {
        cur.kind = Cursor::Kind::Object;
        cur.object = obj;
        cur.component = nullptr;
        cur.type = nullptr;
        return {};
      }
      return cur.where + "." + std::string(part) + " points at something the console cannot enter";
    }
    if (f->readOnly) {
      ToValue(cur, f->get(*c), {});
    } else {
      ToValue(cur, f->get(*c), [this, ref = Ref<Component>(c), f](const Json& j) -> std::string {
        if (!ref) return "the component is gone";
        return f->set(*ref, j, resolver_);
      });
    }
    return {};
  }

  std::string StepObject(Cursor& cur, std::string_view part) {
    SceneObject* o = cur.object;
    Ref<SceneObject> ref(o);
    // This alias is bound to the member, so the callbacks that capture it by reference stay valid
    // after this function returns, for as long as the Walker lives.
    const WorldResolver& r = resolver_;
    if (part == "name") {
      ToValue(cur, o->Name(), [ref, &r](const Json& j) -> std::string {
        std::string v;
        if (auto e = Codec<std::string>::FromJson(j, v, r); !e.empty()) return e;
        if (v.empty() || v.find('/') != std::string::npos) return "expected a name without '/'";
        if (ref) ref->SetName(std::move(v));
        return {};
      });
    } else if (part == "active") {
      ToValue(cur, o->ActiveSelf(), [ref, &r](const Json& j) -> std::string {
        bool v = true;
        if (auto e = Codec<bool>::FromJson(j, v, r); !e.empty()) return e;
        if (ref) ref->SetActive(v);
        return {};
      });
    } else if (part == "activeInHierarchy") {
      ToValue(cur, o->ActiveInHierarchy(), {});
    } else if (part == "tag") {
      ToValue(cur, o->Tag(), [ref, &r](const Json& j) -> std::string {
        std::string v;
        if (auto e = Codec<std::string>::FromJson(j, v, r); !e.empty()) return e;
        if (ref) ref->SetTag(std::move(v));
        return {};
      });
    } else if (part == "layer") {
      ToValue(cur, o->Layer(), [ref, &r](const Json& j) -> std::string {
        int v = 0;
        if (auto e = Codec<int>::FromJson(j, v, r); !e.empty()) return e;
        if (v < 0 || v > 31) return "expected a layer from 0 to 31";
        if (ref) ref->SetLayer(v);
        return {};
      });
    } else if (part == "position" || part == "worldPosition") {
      // The callback captures the same flag that picks the getter, so a position read in one space
      // is written back in that space.
      const bool world = part == "worldPosition";
      const glm::vec3 p = world ? o->GetTransform().Position() : o->GetTransform().localPosition;
      ToValue(cur, Codec<glm::vec3>::ToJson(p), [ref, &r, world](const Json& j) -> std::string {
        glm::vec3 v;
        if (auto e = Codec<glm::vec3>::FromJson(j, v, r); !e.empty()) return e;
        if (!ref) return {};
        if (world)
          ref->GetTransform().SetPosition(v);
        else
          ref->GetTransform().localPosition = v;
        return {};
      });
    } else if (const TypeInfo* type = TypeRegistry::Get().Find(part)) {
      // The fixed part names were tested first, so a component type sharing one of those names is
      // not found by this branch.
      for (const auto& c : o->Components())
        if (!c->DestroyPending() && type->isInstance(*c)) {
          cur.kind = Cursor::Kind::Component;
          cur.component = c.get();
          cur.type = TypeOf(*c) ? TypeOf(*c) : type;
          cur.object = nullptr;
          return {};
        }
      return cur.where + " (" + o->Path() + ") has no " + type->name;
    } else {
      return cur.where + " is an object: it has " + kObjectParts + " and its components by type; not " +
             Quoted(part);
    }
    return {};
  }

  std::string StepValue(Cursor& cur, std::string_view part) {
    const Json& node = cur.root.at(cur.at);
    if (node.is_object()) {
      // Paths are split at dots, so a key that contains a dot cannot be reached.
      const std::string key(part);
      if (!node.contains(key)) return cur.where + " has no key " + Quoted(part);
      cur.at /= key;
      return {};
    }
    if (node.is_array()) {
      std::size_t index = 0;
      // The whole part must be digits: "2" passes, while "2x" and "-1" are refused. A number too
      // large for size_t fails here as well.
      const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
      if (ec != std::errc() || end != part.data() + part.size())
        return cur.where + " is an array: expected an index, not " + Quoted(part);
      if (index >= node.size())
        return cur.where + " has " + std::to_string(node.size()) + " element(s); no index " +
               std::string(part);
      cur.at /= index;
      return {};
    }
    return cur.where + " is " + std::string(node.is_null() ? "null" : node.type_name()) +
           ": it has no part " + Quoted(part);
  }

  static void ToValue(Cursor& cur, Json value, std::function<std::string(const Json&)> write) {
    cur.kind = Cursor::Kind::Value;
    cur.root = std::move(value);
    cur.at = Json::json_pointer();
    cur.write = std::move(write);
  }

  World& world_;
  WorldResolver resolver_;
};

}  // namespace

Json FieldRecord(const Component& component) {
  const TypeInfo* type = TypeOf(component);
  return type ? ComponentRecord(component, *type) : Json::object();
}

std::string GetPath(World& world, std::string_view path, Json& value) {
  Walker w(world);
  Cursor cur;
  std::vector<std::string_view> parts;
  if (auto err = w.Start(path, cur, parts); !err.empty()) return err;
  // Start has already used parts[0]. Flagging the last part makes "A.target" read the reference
  // itself, while "A.target.name" follows it and reads from what it points at.
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (auto err = w.Step(cur, parts[i], i + 1 == parts.size()); !err.empty()) return err;
  switch (cur.kind) {
    case Cursor::Kind::Component:
      value = ComponentRecord(*cur.component, *cur.type);
      break;
    case Cursor::Kind::Object:
      value = ObjectRecord(*cur.object);
      break;
    case Cursor::Kind::Value:
      value = cur.root.at(cur.at);
      break;
  }
  return {};
}

std::string SetPath(World& world, std::string_view path, const Json& value, std::string_view rawText) {
  Walker w(world);
  Cursor cur;
  std::vector<std::string_view> parts;
  if (auto err = w.Start(path, cur, parts); !err.empty()) return err;
  if (parts.size() < 2) return "name a field to set: " + cur.where + ".FIELD";
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (auto err = w.Step(cur, parts[i], i + 1 == parts.size()); !err.empty()) return err;
  // A path can end on a component or an object, for example when its last part is a component type
  // name, and neither can be assigned.
  if (cur.kind != Cursor::Kind::Value) return cur.where + " is not a value";
  if (!cur.write) return cur.where + " is read-only";
  // The callback takes the field's whole value, so one element is changed in a copy. Setting
  // element 1 of [1,2,3] to 5 writes [1,5,3].
  Json whole = cur.root;
  Json& slot = whole.at(cur.at);
  // Null is kept as null instead of becoming typed text, which leaves it to the callback to accept
  // or refuse it.
  if (slot.is_string() && !value.is_string() && !value.is_null())
    slot = std::string(rawText);
  else
    slot = value;
  if (auto err = cur.write(whole); !err.empty()) return cur.where + ": " + err;
  return {};
}

std::string CallPath(World& world, std::string_view path, std::span<const Json> args, Json& result) {
  Walker w(world);
  Cursor cur;
  std::vector<std::string_view> parts;
  if (auto err = w.Start(path, cur, parts); !err.empty()) return err;
  if (parts.size() < 2) return "name an operation to call: " + cur.where + ".OPERATION";
  // The last part is the operation's name, so the walk stops before it. Passing false for last
  // makes a reference just before the name get followed to the component that has the operation.
  for (std::size_t i = 1; i + 1 < parts.size(); ++i)
    if (auto err = w.Step(cur, parts[i], false); !err.empty()) return err;
  if (cur.kind != Cursor::Kind::Component)
    return cur.where + " is not a component: operations belong to components";
  const std::string_view name = parts.back();
  const OperationInfo* op = cur.type->FindOperation(name);
  if (!op)
    return cur.type->name + " has no operation " + Quoted(name) +
           " (operations: " + NameList(*cur.type, true) + ")";
  // Cleared before the call so that a value left by an earlier call cannot pass for this one's
  // result.
  result = nullptr;
  if (auto err = op->call(*cur.component, args, w.Resolver(), result); !err.empty())
    return cur.where + "." + std::string(name) + ": " + err;
  return {};
}

}  // namespace platform::app
