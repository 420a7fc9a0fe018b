/*
 * Turns scene-data descriptions into live materials and meshes, and tells the reflection registry
 * which component fields, properties and operations go by which names. Both FromJson functions
 * take the same path: null clears the output, a description seen before returns the object still
 * alive for it, and anything else is parsed or built, remembered and handed out. The two caches
 * are function-local maps of weak references, so they share objects without keeping them alive.
 * Failures travel back as text, with an empty string meaning success, and nested errors get the
 * offending key put in front.
 */
#include "platform/render/register_render_types.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/render/blob_shadow.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_codecs.h"
#include "platform/render/render_settings.h"
#include "platform/render/terrain.h"
#include "platform/render/trail_renderer.h"

namespace platform {

namespace {

// Builds a new material on each call; sharing and marking are left to the caller. The object form
// fills a local material and moves it into `out` only at the end, so a bad value halfway through
// leaves `out` as it was.
std::string MaterialFromJson(const Json& j, std::shared_ptr<render::Material>& out,
                             const ReferenceResolver& r) {
  // The short form: a bare string is the shader name, and everything else keeps the Material's own
  // defaults.
  if (j.is_string()) {
    out = std::make_shared<render::Material>(j.get<std::string>());
    return {};
  }
  if (!j.is_object() || !j.contains("shader") || !j["shader"].is_string())
    return "expected a shader name or an object with \"shader\"";
  auto m = std::make_shared<render::Material>(j["shader"].get<std::string>());
  std::string err;
  // This pattern repeats below: `contains` short-circuits, so an absent key keeps the material's
  // default, and a present one is decoded straight into the member while its error lands in `err`.
  // A failure reads like "color: ..." with the codec's own message after the prefix.
  if (j.contains("color") && !(err = Codec<glm::vec4>::FromJson(j["color"], m->color, r)).empty())
    return "color: " + err;
  if (j.contains("emissive") && !(err = Codec<glm::vec3>::FromJson(j["emissive"], m->emissive, r)).empty())
    return "emissive: " + err;
  // Only the name is stored here, whereas each entry of "textures" further down goes through
  // Texture::Load during parsing.
  if (j.contains("texture") && !(err = Codec<std::string>::FromJson(j["texture"], m->textureName, r)).empty())
    return "texture: " + err;
  if (j.contains("transparent") &&
      !(err = Codec<bool>::FromJson(j["transparent"], m->transparent, r)).empty())
    return "transparent: " + err;
  if (j.contains("floats")) {
    // The explicit check matters because items() also walks arrays, using indices as names:
    // without it [1, 2] would set floats called "0" and "1".
    if (!j["floats"].is_object()) return "floats: expected an object";
    for (const auto& [name, v] : j["floats"].items()) {
      if (!v.is_number()) return "floats." + name + ": expected a number";
      m->SetFloat(name, v.get<float>());
    }
  }
  if (j.contains("vectors")) {
    if (!j["vectors"].is_object()) return "vectors: expected an object";
    for (const auto& [name, v] : j["vectors"].items()) {
      // Left without a value on purpose: it is read only after the codec has reported success.
      glm::vec4 value;
      if (!(err = Codec<glm::vec4>::FromJson(v, value, r)).empty()) return "vectors." + name + ": " + err;
      m->SetVector(name, value);
    }
  }
  if (j.contains("textures")) {
    if (!j["textures"].is_object()) return "textures: expected an object";
    for (const auto& [name, v] : j["textures"].items()) {
      if (!v.is_string()) return "textures." + name + ": expected a file name";
      m->SetTexture(name, render::Texture::Load(v.get<std::string>()));
    }
  }
  out = std::move(m);
  return {};
}

// Equal scene-data descriptions share one live object: hands it out when one still lives.
template <class T>
bool TakeShared(const std::unordered_map<std::string, std::weak_ptr<T>>& cache, const std::string& key,
                std::shared_ptr<T>& out) {
  // lock() both tests the object and takes ownership, so it can't be freed between the check and
  // the hand-over. An expired entry counts as a miss; the caller then builds afresh and overwrites
  // it under the same key.
  if (auto it = cache.find(key); it != cache.end())
    if (auto live = it->second.lock()) {
      out = std::move(live);
      return true;
    }
  return false;
}

}  // namespace

std::string Codec<std::shared_ptr<render::Material>>::FromJson(const Json& j,
                                                               std::shared_ptr<render::Material>& out,
                                                               const ReferenceResolver& r) {
  if (j.is_null()) {
    out.reset();
    return {};
  }
  // Equal descriptions share one material, so equal meshes batch into one draw; whoever changes it at
  // run time takes a copy first (MeshRenderer::OwnMaterial).
  static std::unordered_map<std::string, std::weak_ptr<render::Material>> shared;
  // Sharing goes by the dumped text, not by meaning: "x" and {"shader": "x"} describe the same
  // material but give different keys, and so two objects.
  const std::string key = j.dump();
  if (TakeShared(shared, key, out)) return {};
  std::shared_ptr<render::Material> m;
  // Returning before the cache is touched means a failed description is never remembered, and
  // `out` keeps its earlier value.
  if (std::string err = MaterialFromJson(j, m, r); !err.empty()) return err;
  // Marked before anyone can receive it, so every material that comes out of the cache already
  // carries the mark.
  m->MarkShared();
  // Must come before the move below: after it `m` is empty, and the cache would hold a reference
  // to nothing.
  shared[key] = m;
  out = std::move(m);
  return {};
}

std::string Codec<std::shared_ptr<render::Mesh>>::FromJson(const Json& j, std::shared_ptr<render::Mesh>& out,
                                                           const ReferenceResolver& r) {
  if (j.is_null()) {
    out.reset();
    return {};
  }
  if (!j.is_object() || !j.contains("shape") || !j["shape"].is_string())
    return "expected an object with \"shape\" (box, cylinder, cone, sphere, wing, torus, balloon, plane)";
  static std::unordered_map<std::string, std::weak_ptr<render::Mesh>> shared;
  const std::string key = j.dump();
  if (TakeShared(shared, key, out)) return {};
  std::string err;
  // A lambda can't return from the enclosing function, so a bad value is noted in `err` (the first
  // one wins) and the fallback is used to carry on. For example, a sphere with radius -1 is built
  // with 0.5 and then dropped at the `err` check after the shape chain.
  auto number = [&](const char* name, float fallback) {
    if (!j.contains(name)) return fallback;
    if (!j[name].is_number() || !std::isfinite(j[name].get<float>()) || j[name].get<float>() < 0) {
      if (err.empty()) err = std::string(name) + ": expected a number of at least 0";
      return fallback;
    }
    return j[name].get<float>();
  };
  // Clamped while still a float, so the conversion to int stays in range. 0 becomes 3, 1000
  // becomes 256, and a fraction such as 16.9 is cut to 16.
  const int segments = static_cast<int>(std::clamp(number("segments", 16.0f), 3.0f, 256.0f));
  const std::string shape = j["shape"].get<std::string>();
  render::Mesh m;
  if (shape == "box") {
    glm::vec3 size(1.0f);
    if (j.contains("size") && !(err = Codec<glm::vec3>::FromJson(j["size"], size, r)).empty())
      return "size: " + err;
    m = render::meshes::Box(size);
  } else if (shape == "cylinder") {
    m = render::meshes::Cylinder(number("radius", 0.5f), number("height", 1.0f), segments);
  } else if (shape == "cone") {
    m = render::meshes::Cone(number("radius", 0.5f), number("height", 1.0f), segments);
  } else if (shape == "sphere") {
    // Half as many divisions one way as the other, but at least 2: the default 16 gives 8, while
    // the minimum 3 would give 3 / 2 = 1 without the max.
    m = render::meshes::Sphere(number("radius", 0.5f), std::max(2, segments / 2), segments);
  } else if (shape == "wing") {
    m = render::meshes::Wing(number("span", 4.0f), number("rootChord", 2.0f), number("tipChord", 1.0f),
                             number("thickness", 0.12f), number("sweep", 0.0f));
  } else if (shape == "torus") {
    m = render::meshes::TorusRing(number("radius", 5.0f), number("tubeRadius", 0.5f), segments * 2, 8);
  } else if (shape == "balloon") {
    m = render::meshes::Balloon(number("radius", 5.0f), segments);
  } else if (shape == "plane") {
    glm::vec2 size(10.0f);
    if (j.contains("size") && !(err = Codec<glm::vec2>::FromJson(j["size"], size, r)).empty())
      return "size: " + err;
    m = render::meshes::PlaneGrid(size.x, size.y, segments / 4, segments / 4);
  } else {
    return "shape: unknown shape \"" + shape + "\"";
  }
  // Numbers that failed inside the shape chain surface here, before the mesh is published or
  // cached.
  if (!err.empty()) return err;
  if (j.contains("color")) {
    const Json& c = j["color"];
    if (!c.is_array() || c.size() != 4) return "color: expected [r, g, b, a] in 0..255";
    glm::u8vec4 rgba;
    for (std::size_t i = 0; i < 4; ++i) {
      // The range is checked before narrowing to a byte, where 256 would wrap to 0. Only JSON
      // integers pass, so 255.0 is refused.
      if (!c[i].is_number_integer() || c[i].get<int>() < 0 || c[i].get<int>() > 255)
        return "color: expected [r, g, b, a] in 0..255";
      rgba[static_cast<glm::length_t>(i)] = static_cast<std::uint8_t>(c[i].get<int>());
    }
    m.SetColor(rgba);
  }
  // First write to `out` on the building path, so every error return above leaves the caller's
  // mesh alone.
  out = std::make_shared<render::Mesh>(std::move(m));
  out->Lod(0);  // made with the level, not in one of its frames
  // Stored as a weak reference: once the last user lets go the mesh is freed, and the next equal
  // description builds it again.
  shared[key] = out;
  return {};
}

}  // namespace platform

namespace platform::render {

// The static flag makes later calls return at once, so each type is registered a single time.
void RegisterRenderTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The strings are the outward names and are independent of the C++ members: renaming a member
  // needs only its pointer changed here, while changing a string changes the name that data has to
  // use.
  RegisterType<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("clearColor", &Camera::clearColor)
      .Field("isMain", &Camera::isMain)
      .Field("depthTextureMode", &Camera::depthTextureMode);
  RegisterType<Light>("Light")
      // "type" names the component in scene data, so the kind of light goes by another name.
      .Field("lightType", &Light::type)
      .Field("intensity", &Light::intensity)
      .Field("color", &Light::color)
      .Field("range", &Light::range);
  RegisterType<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("drawDistance", &MeshRenderer::drawDistance);
  RegisterType<BlobShadow>("BlobShadow")
      .Field("size", &BlobShadow::size)
      .Field("opacity", &BlobShadow::opacity);
  // isPlaying and particleCount are registered through their getters alone, since the state behind
  // them belongs to the simulation. A member pointer carries no default arguments, so Stop is
  // registered as taking its bool, without the `false` that C++ callers may omit.
  RegisterType<ParticleSystem>("ParticleSystem")
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("speedSpread", &ParticleSystem::speedSpread)
      .Field("spreadAngle", &ParticleSystem::spreadAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("fromRim", &ParticleSystem::fromRim)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("drag", &ParticleSystem::drag)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("additive", &ParticleSystem::additive)
      .Field("seed", &ParticleSystem::seed)
      .Property("isPlaying", &ParticleSystem::IsPlaying)
      .Property("particleCount", &ParticleSystem::ParticleCount)
      .Op("Play", &ParticleSystem::Play)
      .Op("Stop", &ParticleSystem::Stop)
      .Op("Emit", &ParticleSystem::Emit);
  RegisterType<TrailRenderer>("TrailRenderer")
      .Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Op("Clear", &TrailRenderer::Clear);
  // These members are inherited from Environment, so `&RenderSettings::ambientSky` is really a
  // pointer to a member of Environment; Field has to accept a base-class member for this to
  // compile.
  RegisterType<RenderSettings>("RenderSettings")
      .Field("ambientSky", &RenderSettings::ambientSky)
      .Field("ambientGround", &RenderSettings::ambientGround)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogDensity", &RenderSettings::fogDensity)
      .Field("skyTop", &RenderSettings::skyTop)
      .Field("skyHorizon", &RenderSettings::skyHorizon)
      .Field("skyGround", &RenderSettings::skyGround)
      .Field("cloudCover", &RenderSettings::cloudCover)
      .Field("cloudHeight", &RenderSettings::cloudHeight)
      .Field("cloudSpeed", &RenderSettings::cloudSpeed)
      .Field("groundCover", &RenderSettings::groundCover);
  RegisterType<Terrain>("Terrain")
      .Field("size", &Terrain::size)
      .Field("treeDistance", &Terrain::treeDistance)
      .Field("treeBillboardDistance", &Terrain::treeBillboardDistance)
      .Field("treeCrossFadeLength", &Terrain::treeCrossFadeLength)
      .Field("treeMaximumFullLODCount", &Terrain::treeMaximumFullLODCount)
      .Field("detailObjectDistance", &Terrain::detailObjectDistance)
      .Field("heightmapPixelError", &Terrain::heightmapPixelError)
      .Field("heightmapMaximumLOD", &Terrain::heightmapMaximumLOD)
      .Field("basemapDistance", &Terrain::basemapDistance)
      .Field("heightmap", &Terrain::heightmap)
      .Field("splatmap", &Terrain::splatmap)
      .Field("layers", &Terrain::layers)
      .Field("treePrototypes", &Terrain::treePrototypes)
      .Field("treeInstances", &Terrain::treeInstances)
      .Field("detailPrototypes", &Terrain::detailPrototypes)
      .Field("detailInstances", &Terrain::detailInstances);
}

}  // namespace platform::render
