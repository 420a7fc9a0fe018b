#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/data/field_codec.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"

// How render values read from scene data.
namespace platform {

template <>
struct EnumNames<render::DepthTextureMode> {
  static constexpr const char* names[] = {"None", "Depth", "DepthNormals"};
};
template <>
struct EnumNames<render::LightType> {
  static constexpr const char* names[] = {"Directional", "Point"};
};
template <>
struct EnumNames<render::SimulationSpace> {
  static constexpr const char* names[] = {"Local", "World"};
};

// A material: a shader name, or {"shader", "color", "emissive", "texture", "transparent",
// "floats": {name: number}, "vectors": {name: [4]}, "textures": {name: file}}; null for none.
// Equal descriptions share one material (marked shared), so equal meshes draw together.
template <>
struct Codec<std::shared_ptr<render::Material>> {
  static constexpr const char* kName = "material";
  static Json ToJson(const std::shared_ptr<render::Material>& m) {
    if (!m) return nullptr;
    return Json{{"shader", m->ShaderName()}};
  }
  static std::string FromJson(const Json& j, std::shared_ptr<render::Material>& out,
                              const ReferenceResolver& r);
};

// A procedural mesh: {"shape": "box" | "cylinder" | "cone" | "sphere" | "wing" | "torus" | "balloon" |
// "plane", its sizes (see mesh_builders.h: "size", "radius", "height", "span", "rootChord", "tipChord",
// "thickness", "sweep", "tubeRadius", "segments"), "color": [r, g, b, a] 0..255}; null for none.
// Equal descriptions share one mesh, so their renderers draw together.
template <>
struct Codec<std::shared_ptr<render::Mesh>> {
  static constexpr const char* kName = "mesh";
  static Json ToJson(const std::shared_ptr<render::Mesh>& m) {
    if (!m) return nullptr;
    return Json{{"triangles", m->TriangleCount()}};
  }
  static std::string FromJson(const Json& j, std::shared_ptr<render::Mesh>& out, const ReferenceResolver& r);
};

// A texture by file name below content/textures; null for none.
template <>
struct Codec<std::shared_ptr<render::Texture>> {
  static constexpr const char* kName = "texture";
  static Json ToJson(const std::shared_ptr<render::Texture>& t) {
    if (!t) return nullptr;
    return t->Name();
  }
  static std::string FromJson(const Json& j, std::shared_ptr<render::Texture>& out,
                              const ReferenceResolver&) {
    if (j.is_null()) {
      out.reset();
      return {};
    }
    if (!j.is_string()) return "expected a texture file name or null";
    out = render::Texture::Load(j.get<std::string>());
    return {};
  }
};

// A terrain ground layer: {"texture": file or omitted, "color": [r, g, b, a] 0..1, "tileSize": metres}.
template <>
struct Codec<render::TerrainLayer> {
  static constexpr const char* kName = "terrain layer";
  static Json ToJson(const render::TerrainLayer& l) {
    return Json{
        {"texture", l.texture}, {"color", Codec<glm::vec4>::ToJson(l.color)}, {"tileSize", l.tileSize}};
  }
  static std::string FromJson(const Json& j, render::TerrainLayer& out, const ReferenceResolver& r) {
    if (!j.is_object()) return "expected {\"texture\", \"color\", \"tileSize\"}";
    render::TerrainLayer l;
    std::string err;
    if (j.contains("texture") && !(err = Codec<std::string>::FromJson(j["texture"], l.texture, r)).empty())
      return "texture: " + err;
    if (j.contains("color") && !(err = Codec<glm::vec4>::FromJson(j["color"], l.color, r)).empty())
      return "color: " + err;
    if (j.contains("tileSize") && !(err = Codec<float>::FromJson(j["tileSize"], l.tileSize, r)).empty())
      return "tileSize: " + err;
    out = std::move(l);
    return {};
  }
};

// A kind of tree or detail object: {"mesh": mesh, "material": material}.
template <>
struct Codec<render::TerrainPrototype> {
  static constexpr const char* kName = "terrain prototype";
  static Json ToJson(const render::TerrainPrototype& p) {
    return Json{{"mesh", Codec<std::shared_ptr<render::Mesh>>::ToJson(p.mesh)},
                {"material", Codec<std::shared_ptr<render::Material>>::ToJson(p.material)}};
  }
  static std::string FromJson(const Json& j, render::TerrainPrototype& out, const ReferenceResolver& r) {
    if (!j.is_object() || !j.contains("mesh") || !j.contains("material"))
      return "expected {\"mesh\", \"material\"}";
    render::TerrainPrototype p;
    std::string err;
    if (!(err = Codec<std::shared_ptr<render::Mesh>>::FromJson(j["mesh"], p.mesh, r)).empty())
      return "mesh: " + err;
    if (!(err = Codec<std::shared_ptr<render::Material>>::FromJson(j["material"], p.material, r)).empty())
      return "material: " + err;
    out = std::move(p);
    return {};
  }
};

// A placed tree or detail object, compact because a terrain holds thousands:
// [x, y, z, widthScale, heightScale, rotation, prototype] with x, y, z as fractions of the terrain size.
template <>
struct Codec<render::TerrainInstance> {
  static constexpr const char* kName = "terrain instance";
  static Json ToJson(const render::TerrainInstance& i) {
    return Json::array({i.position.x, i.position.y, i.position.z, i.widthScale, i.heightScale, i.rotation,
                        i.prototypeIndex});
  }
  static std::string FromJson(const Json& j, render::TerrainInstance& out, const ReferenceResolver&) {
    constexpr const char* kExpected = "expected [x, y, z, widthScale, heightScale, rotation, prototype]";
    if (!j.is_array() || j.size() != 7) return kExpected;
    float v[6];
    for (std::size_t k = 0; k < 6; ++k) {
      if (!j[k].is_number() || !std::isfinite(j[k].get<float>())) return kExpected;
      v[k] = j[k].get<float>();
    }
    if (!j[6].is_number_integer() || j[6].get<std::int64_t>() < 0 || j[6].get<std::int64_t>() > 1 << 20)
      return "prototype: expected an index of at least 0";
    out.position = {v[0], v[1], v[2]};
    out.widthScale = v[3];
    out.heightScale = v[4];
    out.rotation = v[5];
    out.prototypeIndex = j[6].get<int>();
    return {};
  }
};

}  // namespace platform
