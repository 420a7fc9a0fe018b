/*
 * Builds a JSON tree of the loaded scenes by walking each scene's roots and recursing through
 * their children, writing transforms with the field codecs and component values with FieldRecord.
 */
#include "platform/app/scene_dump.h"

#include "platform/app/field_path.h"
#include "platform/core/scene_object.h"
#include "platform/data/field_codec.h"

namespace platform::app {
namespace {

Json DumpObject(const SceneObject& o) {
  Json j;
  j["name"] = o.Name();
  j["active"] = o.ActiveSelf();
  j["tag"] = o.Tag();
  j["layer"] = o.Layer();
  const Transform& t = o.GetTransform();
  j["position"] = Codec<glm::vec3>::ToJson(t.localPosition);
  j["rotation"] = Codec<glm::quat>::ToJson(t.localRotation);
  j["scale"] = Codec<glm::vec3>::ToJson(t.localScale);
  // Made as an array up front, so an object without components gives an empty list, not null.
  Json comps = Json::array();
  for (const auto& c : o.Components()) {
    if (c->DestroyPending()) continue;
    Json cj;
    // A component without its own type record is looked up by its dynamic type; if that finds
    // nothing, "type" is null but the fields are still written.
    const TypeInfo* type = c->Type() ? c->Type() : FindTypeInfo(DynamicType(*c));
    cj["type"] = type ? Json(type->name) : Json(nullptr);
    cj["enabled"] = c->Enabled();
    cj["fields"] = FieldRecord(*c);
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  // Skipping a child leaves out its whole subtree, since the recursion never enters it.
  Json kids = Json::array();
  for (const auto& child : o.Children())
    if (!child->DestroyPending()) kids.push_back(DumpObject(*child));
  j["children"] = std::move(kids);
  return j;
}

Json DumpScene(const Scene& s) {
  Json j;
  j["name"] = s.Name();
  Json roots = Json::array();
  for (const auto& r : s.Roots())
    if (!r->DestroyPending()) roots.push_back(DumpObject(*r));
  j["objects"] = std::move(roots);
  return j;
}

}  // namespace

Json DumpScenes(World& world) {
  Json j;
  // With no active scene the key stays, holding null.
  j["activeScene"] = world.ActiveScene() ? Json(world.ActiveScene()->Name()) : Json(nullptr);
  Json scenes = Json::array();
  scenes.push_back(DumpScene(world.PersistentScene()));
  for (const auto& s : world.LoadedScenes())
    scenes.push_back(DumpScene(*s));
  j["scenes"] = std::move(scenes);
  return j;
}

}  // namespace platform::app
