#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace platform::render {

class Shader;

// How a shader is fed: a shader by name plus named parameters (floats, integers, vectors, textures)
// that are matched to the shader's uniforms of the same name when it draws. Mesh materials also use
// the plain fields below (colour, emissive, texture by name).
class Material {
 public:
  explicit Material(std::string shaderName = "lit");

  // The surface of a lit mesh.
  glm::vec4 color{1.0f};     // multiplies texture and vertex colours
  glm::vec3 emissive{0.0f};  // added after lighting, linear colour
  std::string textureName;   // below content/textures; empty: white
  bool transparent = false;  // alpha blended, drawn after opaque objects
  bool doubleSided = false;

  const std::string& ShaderName() const { return shaderName_; }
  void SetShaderName(std::string name);
  // The shader, loaded on first use (a placeholder if it is broken).
  Shader* GetShader() const;
  int PassCount() const;

  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  void SetVector(std::string_view name, const glm::vec4& value);
  void SetColor(std::string_view name, const glm::vec4& value) { SetVector(name, value); }
  // A texture parameter; the material does not keep `texture` alive (pass nullptr to clear it).
  void SetTexture(std::string_view name, const Texture* texture);
  // A texture parameter the material shares ownership of.
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);

  bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }
  float GetFloat(std::string_view name) const;
  int GetInt(std::string_view name) const;
  glm::vec4 GetVector(std::string_view name) const;
  // The texture a parameter names, or nullptr (also once that texture was freed).
  const Texture* GetTexture(std::string_view name) const;

  // "_MainTex", the texture a full-screen pass reads its source from.
  const Texture* MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(const Texture* texture) { SetTexture("_MainTex", texture); }

  // The texture named by textureName, loaded on first use.
  const Texture& SurfaceTexture() const;

  // True for a material that scene data hands to every equal description, so equal meshes draw in
  // one call: changing it changes every object that uses it. Change a Copy instead.
  bool IsShared() const { return shared_; }
  void MarkShared() { shared_ = true; }
  // A new material equal to this one, not shared.
  std::shared_ptr<Material> Copy() const;

  enum class ParamType { Float, Int, Vector, Texture };
  struct Param {
    std::string name;
    ParamType type = ParamType::Float;
    glm::vec4 value{0.0f};
    std::uint64_t textureSerial = 0;
    std::shared_ptr<Texture> owned;
  };
  const std::vector<Param>& Params() const { return params_; }

 private:
  Param& Slot(std::string_view name, ParamType type);
  const Param* Find(std::string_view name) const;

  std::string shaderName_;
  mutable Shader* shader_ = nullptr;
  mutable std::uint32_t shaderGeneration_ = 0;
  mutable std::shared_ptr<Texture> surface_;
  mutable std::string surfaceName_;
  std::vector<Param> params_;
  bool shared_ = false;
};

}  // namespace platform::render
