#pragma once

#include <memory>
#include <string>

#include "platform/data/field_codec.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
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

}  // namespace platform
