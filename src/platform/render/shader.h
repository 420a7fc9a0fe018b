#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::render {

// A GLSL program with one or more passes, from content/shaders/<name>.glsl. The file holds both
// stages: it is compiled once per stage and pass with VERTEX_SHADER or FRAGMENT_SHADER and PASS
// defined; "#pragma passes N" sets the pass count, "#pragma additive P..." makes full-screen passes P
// add onto their destination instead of replacing it, and `#include "file"` pulls in a shared file.
// A file that is missing or fails to compile logs one line (file and compiler log) and is replaced by
// a magenta placeholder, so the object that uses it stays visible and nothing crashes. A variant is
// the same file compiled with extra keywords defined (e.g. "POINT_LIGHTS"), for costly features the
// renderer turns on only where they show.
class Shader {
 public:
  struct Uniform {
    std::string name;  // without a trailing "[0]"
    int location = -1;
    std::uint32_t type = 0;  // GL type enum
    int textureUnit = -1;    // samplers only
  };

  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  int PassCount() const { return static_cast<int>(passes_.size()); }
  bool Additive(int pass) const;
  bool IsPlaceholder() const { return placeholder_; }

  // GL program of a pass (0 headless).
  std::uint32_t Program(int pass) const;
  // The active uniform of that name in a pass, or nullptr.
  const Uniform* FindUniform(int pass, std::string_view name) const;
  const std::vector<Uniform>& Uniforms(int pass) const;
  int Location(int pass, std::string_view name) const {
    const Uniform* u = FindUniform(pass, name);
    return u ? u->location : -1;
  }

  // This shader compiled with `keywords` (blank-separated) defined, built on first use and kept; the
  // shader itself for no keywords, and for a placeholder. A variant that fails to build is a
  // placeholder (its error logged once).
  Shader* Variant(std::string_view keywords);

  // The shader of that name, loaded (and compiled, when a GL context is live) on first use.
  static Shader* Find(std::string_view name);
  // Builds a shader from source text, for tests and generated shaders; `path` names it in errors.
  static std::unique_ptr<Shader> FromSource(std::string name, std::string path, const std::string& source);
  // Loads every file in content/shaders now, so broken ones are reported at start.
  static void LoadAll();
  // Forgets every shader (the renderer calls it before its context ends).
  static void ReleaseAll();

  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

 private:
  struct Pass {
    std::uint32_t program = 0;
    bool additive = false;
    std::vector<Uniform> uniforms;
  };
  Shader() = default;
  static std::unique_ptr<Shader> Placeholder(std::string name, std::string path);
  bool Build(const std::string& source, std::string* error, std::string_view keywords = {});

  std::string name_;
  std::string path_;
  bool placeholder_ = false;
  std::uint32_t generation_ = 0;
  std::vector<Pass> passes_;
  std::string source_;
  std::vector<std::pair<std::string, std::unique_ptr<Shader>>> variants_;
};

}  // namespace platform::render
