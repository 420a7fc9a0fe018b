/*
 * Keeps a material's named parameters in one flat list: setters find or add an entry, and getters
 * fall back to zero or nullptr for an unknown name. Textures are stored by serial number and
 * looked up again on each read, so no stale pointer is handed out. The shader and the surface
 * texture are cached by const getters on first use and looked up again when the name or, for the
 * shader, the GPU generation has changed.
 */
#include "platform/render/material.h"

#include "platform/render/gpu.h"
#include "platform/render/shader.h"

namespace platform::render {

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

void Material::SetShaderName(std::string name) {
  shaderName_ = std::move(name);
  shader_ = nullptr;
}

Shader* Material::GetShader() const {
  // A renderer that started since the shader was looked up has a new library.
  if (!shader_ || shaderGeneration_ != gpu::Generation()) {
    shader_ = Shader::Find(shaderName_);
    shaderGeneration_ = gpu::Generation();
  }
  return shader_;
}

int Material::PassCount() const {
  return GetShader()->PassCount();
}

// A name has one slot whatever its type; retyping it leaves the other fields as they were. The
// reference holds only until another new name is added, which may move the vector's storage.
Material::Param& Material::Slot(std::string_view name, ParamType type) {
  for (auto& p : params_)
    if (p.name == name) {
      p.type = type;
      return p;
    }
  params_.push_back({std::string(name), type, glm::vec4(0.0f), 0, nullptr});
  return params_.back();
}

const Material::Param* Material::Find(std::string_view name) const {
  for (const auto& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
  Slot(name, ParamType::Float).value = glm::vec4(value, 0, 0, 0);
}
// Kept as a float, so integers are exact up to 16777216 (2^24) in size.
void Material::SetInt(std::string_view name, int value) {
  Slot(name, ParamType::Int).value = glm::vec4(static_cast<float>(value), 0, 0, 0);
}
void Material::SetVector(std::string_view name, const glm::vec4& value) {
  Slot(name, ParamType::Vector).value = value;
}

void Material::SetTexture(std::string_view name, const Texture* texture) {
  Param& p = Slot(name, ParamType::Texture);
  p.textureSerial = texture ? texture->Serial() : 0;
  // Passing the very texture the slot already owns keeps that ownership; another one, or nullptr,
  // releases it.
  if (!p.owned || p.owned.get() != texture) p.owned.reset();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  Param& p = Slot(name, ParamType::Texture);
  p.textureSerial = texture ? texture->Serial() : 0;
  p.owned = std::move(texture);
}

float Material::GetFloat(std::string_view name) const {
  const Param* p = Find(name);
  return p ? p->value.x : 0.0f;
}
int Material::GetInt(std::string_view name) const {
  const Param* p = Find(name);
  return p ? static_cast<int>(p->value.x) : 0;
}
glm::vec4 Material::GetVector(std::string_view name) const {
  const Param* p = Find(name);
  return p ? p->value : glm::vec4(0.0f);
}
const Texture* Material::GetTexture(std::string_view name) const {
  const Param* p = Find(name);
  return p ? Texture::FindBySerial(p->textureSerial) : nullptr;
}

// Owned textures are shared with the copy, not duplicated.
std::shared_ptr<Material> Material::Copy() const {
  auto m = std::make_shared<Material>(*this);
  m->shared_ = false;
  return m;
}

const Texture& Material::SurfaceTexture() const {
  if (textureName.empty()) return Texture::White();
  if (!surface_ || surfaceName_ != textureName) {
    surface_ = Texture::Load(textureName);
    surfaceName_ = textureName;
  }
  return *surface_;
}

}  // namespace platform::render
