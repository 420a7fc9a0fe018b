/*
 * Turns GLSL text into linked programs, one per pass, and owns them in a map keyed by shader name.
 * Find reads a file once and hands it to FromSource, whose Build first expands the directives,
 * then compiles the same body twice per pass and links the result. Variant repeats Build on the
 * kept source with extra defines. Where a build fails, the error is logged and a placeholder takes
 * the shader's place in the map or variant list, so the failure is not retried on later lookups.
 * Without an active GPU, Build stops once the passes are counted and flagged.
 */
#include "platform/render/shader.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/core/log.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/io/file_io.h"
#include "platform/render/gpu.h"

namespace platform::render {
namespace {

constexpr const char* kPlaceholderSource = R"(
#ifdef VERTEX_SHADER
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProj;
uniform int u_fullscreen;
void main() {
  gl_Position = u_fullscreen == 1 ? vec4(a_position.xy, 0.0, 1.0) : u_viewProj * a_model * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";

// The map owns the shaders. Raw pointers handed out by Find stay good while it grows, because only
// the unique_ptr moves, and end when ReleaseAll clears it.
std::unordered_map<std::string, std::unique_ptr<Shader>>& Library() {
  static std::unordered_map<std::string, std::unique_ptr<Shader>> lib;
  return lib;
}

std::filesystem::path ShaderDir() {
  return ContentDirectory() / "shaders";
}

// Leaves `out` untouched when the read fails.
bool ReadText(const std::filesystem::path& p, std::string& out) {
  auto text = files::ReadWhole(p, std::size_t{4} << 20);
  if (!text) return false;
  out = std::move(*text);
  return true;
}

// Compiler logs run over several lines; the error report is one line.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += " | ";
    } else if (c != '\r' && c != '\0') {
      out += c;
    }
  }
  return out;
}

// Expands `#include "file"` lines (one level) and blanks the passes pragma, keeping line numbers.
bool Preprocess(const std::string& source, std::string& out, int& passes, std::vector<int>& additive,
                std::string* error) {
  std::istringstream in(source);
  std::string line;
  passes = 1;
  while (std::getline(in, line)) {
    std::string_view v(line);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
      v.remove_prefix(1);
    if (v.starts_with("#pragma passes")) {
      passes = std::clamp(std::atoi(std::string(v.substr(14)).c_str()), 1, 16);
      out += "\n";
    } else if (v.starts_with("#pragma additive")) {
      std::istringstream list{std::string(v.substr(16))};
      for (int p; list >> p;)
        additive.push_back(p);
      out += "\n";
    } else if (v.starts_with("#include")) {
      // Takes what lies between the first and last quote. A lone quote makes a and b equal and is
      // refused, and the name is checked before it is joined to a path.
      const auto a = v.find('"'), b = v.rfind('"');
      std::string body;
      if (a == std::string_view::npos || b <= a ||
          !resources::IsSafeContentName(v.substr(a + 1, b - a - 1)) ||
          !ReadText(ShaderDir() / std::string(v.substr(a + 1, b - a - 1)), body)) {
        *error = "cannot include " + std::string(v.substr(8));
        return false;
      }
      out += body;
      out += "\n#line " + std::to_string(std::count(out.begin(), out.end(), '\n')) + "\n";
    } else {
      out += line;
      out += "\n";
    }
  }
  return true;
}

// Returns 0 after a failed compile, with the shader object already deleted, so callers have
// nothing to free for that stage.
GLuint Compile(GLenum stage, const std::string& text, std::string* error) {
  GLuint s = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // GL counts the terminating NUL in the length. The minimum of 1 keeps the buffer non-empty
    // when the driver has no log.
    std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    *error = std::string(stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + OneLine(log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// A program name means something only in the context that made it. Once that context is gone, the
// same number could belong to another object, hence the generation check.
Shader::~Shader() {
  if (gpu::Owns(generation_))
    for (auto& p : passes_)
      if (p.program) glDeleteProgram(p.program);
}

std::uint32_t Shader::Program(int pass) const {
  if (pass < 0 || pass >= PassCount()) return 0;
  return passes_[static_cast<std::size_t>(pass)].program;
}

const Shader::Uniform* Shader::FindUniform(int pass, std::string_view name) const {
  if (pass < 0 || pass >= PassCount()) return nullptr;
  for (const auto& u : passes_[static_cast<std::size_t>(pass)].uniforms)
    if (u.name == name) return &u;
  return nullptr;
}

bool Shader::Additive(int pass) const {
  return pass >= 0 && pass < PassCount() && passes_[static_cast<std::size_t>(pass)].additive;
}

const std::vector<Shader::Uniform>& Shader::Uniforms(int pass) const {
  // Static, so an out-of-range pass can still be answered with a reference that outlives the call.
  static const std::vector<Uniform> kNone;
  if (pass < 0 || pass >= PassCount()) return kNone;
  return passes_[static_cast<std::size_t>(pass)].uniforms;
}

// `error` must not be null, as failures write through it. False leaves this object half built, so
// callers discard it.
bool Shader::Build(const std::string& source, std::string* error, std::string_view keywords) {
  std::string body;
  int passCount = 1;
  std::vector<int> additive;
  if (!Preprocess(source, body, passCount, additive, error)) return false;
  passes_.assign(static_cast<std::size_t>(passCount), Pass{});
  for (int p : additive)
    if (p >= 0 && p < passCount) passes_[static_cast<std::size_t>(p)].additive = true;
  if (!gpu::Active()) return true;  // headless: the pass count is all anyone asks of it
  // Set before the first compile: if a later pass fails, the destructor needs it to delete the
  // programs already linked.
  generation_ = gpu::Generation();
  for (int p = 0; p < passCount; ++p) {
    // GLSL wants #version ahead of everything but comments and blanks, so it is put here and
    // shader files must not carry their own.
    std::string head = "#version 330 core\n#define PASS " + std::to_string(p) + "\n";
    // Splits at blanks and skips empty pieces. For "A  B", A ends at 1, the piece at 2 is empty
    // and adds nothing, and B follows at 3.
    for (std::size_t at = 0; at < keywords.size();) {
      const std::size_t end = std::min(keywords.find(' ', at), keywords.size());
      if (end > at) head += "#define " + std::string(keywords.substr(at, end - at)) + "\n";
      at = end + 1;
    }
    // The #line directive restarts numbering at the body, so the defines in front do not shift the
    // lines named in the log.
    GLuint vs = Compile(GL_VERTEX_SHADER, head + "#define VERTEX_SHADER\n#line 1\n" + body, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + "#define FRAGMENT_SHADER\n#line 1\n" + body, error);
    if (!fs) {
      glDeleteShader(vs);
      return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // Attached shaders are only marked here; GL frees them along with the program, so this one
    // call covers both link outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
      GLint len = 0;
      glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
      std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
      glGetProgramInfoLog(prog, len, nullptr, log.data());
      *error = "link: " + OneLine(log);
      glDeleteProgram(prog);
      return false;
    }
    Pass& pass = passes_[static_cast<std::size_t>(p)];
    pass.program = prog;
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // glUniform1i writes to the program in use, so this must come before the samplers get their
    // units.
    glUseProgram(prog);
    for (GLint i = 0; i < count; ++i) {
      char name[128];
      GLsizei len = 0;
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof(name), &len, &size, &type, name);
      Uniform u;
      u.name.assign(name, static_cast<std::size_t>(len));
      // GL reports an array as "name[0]". The suffix is cut so lookups use the plain name, while
      // the location below is still asked for by the full one.
      if (u.name.ends_with("[0]")) u.name.resize(u.name.size() - 3);
      u.location = glGetUniformLocation(prog, name);
      u.type = type;
      // Units count up from 0 in each pass, in the order GL lists the samplers. The value stays
      // with the program, so setting it once is enough.
      if (type == GL_SAMPLER_2D) {
        u.textureUnit = unit++;
        glUniform1i(u.location, u.textureUnit);
      }
      pass.uniforms.push_back(std::move(u));
    }
    glUseProgram(0);
  }
  return true;
}

std::unique_ptr<Shader> Shader::Placeholder(std::string name, std::string path) {
  std::unique_ptr<Shader> s(new Shader());
  s->name_ = std::move(name);
  s->path_ = std::move(path);
  s->placeholder_ = true;
  std::string error;
  // Only logs on failure, so there is no second fallback and no recursion.
  if (!s->Build(kPlaceholderSource, &error)) log::Error("built-in placeholder shader: " + error);
  return s;
}

std::unique_ptr<Shader> Shader::FromSource(std::string name, std::string path, const std::string& source) {
  std::unique_ptr<Shader> s(new Shader());
  s->name_ = name;
  s->path_ = path;
  // Kept for Variant, which compiles the same text again with keywords.
  s->source_ = source;
  std::string error;
  if (!s->Build(source, &error)) {
    log::Error("shader " + path + ": " + error + "; drawing with the magenta placeholder");
    return Placeholder(std::move(name), std::move(path));
  }
  return s;
}

Shader* Shader::Variant(std::string_view keywords) {
  if (keywords.empty() || placeholder_) return this;
  // Keywords are compared as one string, so "A B" and "B A" are built and kept as two variants.
  for (auto& [key, shader] : variants_)
    if (key == keywords) return shader.get();
  std::unique_ptr<Shader> v(new Shader());
  v->name_ = name_;
  v->path_ = path_;
  std::string error;
  if (!v->Build(source_, &error, keywords)) {
    log::Error("shader " + path_ + " with " + std::string(keywords) + ": " + error +
               "; drawing with the magenta placeholder");
    v = Placeholder(name_, path_);
  }
  variants_.emplace_back(std::string(keywords), std::move(v));
  return variants_.back().second.get();
}

Shader* Shader::Find(std::string_view name) {
  auto& lib = Library();
  std::string key(name);
  if (auto it = lib.find(key); it != lib.end()) return it->second.get();
  const std::filesystem::path path = ShaderDir() / (key + ".glsl");
  std::string source;
  std::unique_ptr<Shader> s;
  // Checked before the file is opened; until then the path serves only for messages.
  if (!resources::IsSafeContentName(key)) {
    log::Error("shader " + path.string() +
               ": the name must stay inside the shaders folder; drawing with the magenta placeholder");
    s = Placeholder(key, path.string());
  } else if (!ReadText(path, source)) {
    log::Error("shader " + path.string() + ": no such file; drawing with the magenta placeholder");
    s = Placeholder(key, path.string());
  } else {
    s = FromSource(key, path.string(), source);
  }
  Shader* raw = s.get();
  lib[key] = std::move(s);
  return raw;
}

void Shader::LoadAll() {
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty range, so nothing loads and
  // nothing throws.
  for (const auto& entry : std::filesystem::directory_iterator(ShaderDir(), ec)) {
    if (entry.path().extension() != ".glsl") continue;
    const std::string stem = entry.path().stem().string();
    if (stem.starts_with("include_")) continue;  // shared pieces, not whole shaders
    Find(stem);
  }
}

// Also destroys every variant, so pointers from Find and Variant must not be used afterwards.
void Shader::ReleaseAll() {
  Library().clear();
}

}  // namespace platform::render
