#include "platform/render/register_render_types.h"

#include "platform/render/blob_shadow.h"
#include "platform/render/render_codecs.h"
#include "platform/render/render_settings.h"
#include "platform/render/terrain.h"
#include "platform/render/trail_renderer.h"

namespace platform {

std::string Codec<std::shared_ptr<render::Material>>::FromJson(const Json& j,
                                                               std::shared_ptr<render::Material>& out,
                                                               const ReferenceResolver& r) {
  if (j.is_null()) {
    out.reset();
    return {};
  }
  if (j.is_string()) {
    out = std::make_shared<render::Material>(j.get<std::string>());
    return {};
  }
  if (!j.is_object() || !j.contains("shader") || !j["shader"].is_string())
    return "expected a shader name or an object with \"shader\"";
  auto m = std::make_shared<render::Material>(j["shader"].get<std::string>());
  std::string err;
  if (j.contains("color") && !(err = Codec<glm::vec4>::FromJson(j["color"], m->color, r)).empty())
    return "color: " + err;
  if (j.contains("emissive") && !(err = Codec<glm::vec3>::FromJson(j["emissive"], m->emissive, r)).empty())
    return "emissive: " + err;
  if (j.contains("texture") && !(err = Codec<std::string>::FromJson(j["texture"], m->textureName, r)).empty())
    return "texture: " + err;
  if (j.contains("transparent") &&
      !(err = Codec<bool>::FromJson(j["transparent"], m->transparent, r)).empty())
    return "transparent: " + err;
  if (j.contains("floats")) {
    if (!j["floats"].is_object()) return "floats: expected an object";
    for (const auto& [name, v] : j["floats"].items()) {
      if (!v.is_number()) return "floats." + name + ": expected a number";
      m->SetFloat(name, v.get<float>());
    }
  }
  if (j.contains("vectors")) {
    if (!j["vectors"].is_object()) return "vectors: expected an object";
    for (const auto& [name, v] : j["vectors"].items()) {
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

}  // namespace platform

namespace platform::render {

void RegisterRenderTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterType<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("clearColor", &Camera::clearColor)
      .Field("isMain", &Camera::isMain)
      .Field("depthTextureMode", &Camera::depthTextureMode);
  RegisterType<Light>("Light")
      .Field("type", &Light::type)
      .Field("intensity", &Light::intensity)
      .Field("color", &Light::color)
      .Field("range", &Light::range);
  RegisterType<BlobShadow>("BlobShadow")
      .Field("size", &BlobShadow::size)
      .Field("opacity", &BlobShadow::opacity);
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
      .Field("cloudSpeed", &RenderSettings::cloudSpeed);
  RegisterType<Terrain>("Terrain")
      .Field("size", &Terrain::size)
      .Field("treeDistance", &Terrain::treeDistance)
      .Field("treeBillboardDistance", &Terrain::treeBillboardDistance)
      .Field("treeCrossFadeLength", &Terrain::treeCrossFadeLength)
      .Field("treeMaximumFullLODCount", &Terrain::treeMaximumFullLODCount)
      .Field("detailObjectDistance", &Terrain::detailObjectDistance)
      .Field("heightmapPixelError", &Terrain::heightmapPixelError)
      .Field("heightmapMaximumLOD", &Terrain::heightmapMaximumLOD)
      .Field("basemapDistance", &Terrain::basemapDistance);
}

}  // namespace platform::render
