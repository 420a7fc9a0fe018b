/*
 * Runs shader passes over a full-screen triangle to copy or blend one render texture into another.
 * Blit() and DrawOver() set the source on the material and tell the listener; with a live GL
 * context they then bind the destination, let UseMaterial() bind the program and its inputs, and
 * draw. Global textures, the listener, the copy material and the triangle are shared by all
 * callers. The steps build on GL's current state, so their order matters.
 */
#include "platform/render/graphics.h"

#include <string>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/log.h"
#include "platform/render/gl_draw.h"
#include "platform/render/gpu.h"

namespace platform::render {
namespace {

std::function<void(const Graphics::BlitRecord&)>& Listener() {
  static std::function<void(const Graphics::BlitRecord&)> l;
  return l;
}
std::vector<std::pair<std::string, std::uint64_t>>& Globals() {
  static std::vector<std::pair<std::string, std::uint64_t>> g;
  return g;
}
Material& CopyMaterial() {
  static Material m("blit");
  return m;
}

GLuint gTriangleVao = 0, gTriangleVbo = 0;
std::uint32_t gTriangleGeneration = 0;

const Material::Param* FindParam(const Material& m, std::string_view name) {
  for (const auto& p : m.Params())
    if (p.name == name) return &p;
  return nullptr;
}

// Parameters are held as vec4 and the uniform's type picks how much is used; an int takes x with
// its fraction cut, so 2.7 gives 2. It writes to the bound program, so glUseProgram() comes first.
// Types not listed, such as matrices, are left untouched.
void SetUniform(const Shader::Uniform& u, const glm::vec4& v) {
  switch (u.type) {
    case GL_FLOAT:
      glUniform1f(u.location, v.x);
      break;
    case GL_FLOAT_VEC2:
      glUniform2f(u.location, v.x, v.y);
      break;
    case GL_FLOAT_VEC3:
      glUniform3f(u.location, v.x, v.y, v.z);
      break;
    case GL_FLOAT_VEC4:
      glUniform4f(u.location, v.x, v.y, v.z, v.w);
      break;
    case GL_INT:
    case GL_BOOL:
      glUniform1i(u.location, static_cast<int>(v.x));
      break;
    default:
      break;
  }
}

// A full-screen pass draws into the whole of `destination`, with no depth, culling or scissor.
void BindFullScreenTarget(const RenderTexture& destination) {
  glBindFramebuffer(GL_FRAMEBUFFER, destination.Framebuffer());
  glViewport(0, 0, destination.Width(), destination.Height());
  glDisable(GL_DEPTH_TEST);
  // Blit() and DrawOver() turn depth writes back on at their end; depth test, culling and scissor
  // stay off until other code enables them.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace

namespace gl {

bool UseMaterial(const Material& material, int pass, const Shader* shader) {
  if (!shader) shader = material.GetShader();
  const GLuint program = shader->Program(pass);
  if (!program) return false;
  glUseProgram(program);
  for (const Shader::Uniform& u : shader->Uniforms(pass)) {
    if (u.textureUnit >= 0) {
      // The material's own texture wins over a global of the same name. The surface texture is a
      // fallback for u_mainTex only, and white covers whatever has no GL handle.
      const Texture* t = material.GetTexture(u.name);
      if (!t) t = Graphics::GlobalTexture(u.name);
      if (!t && u.name == "u_mainTex") t = &material.SurfaceTexture();
      if (!t || !t->GlHandle()) t = &Texture::White();
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
      GLuint handle = t->GlHandle();
      // The camera depth is a render texture's second attachment.
      if (u.name == "_CameraDepthTexture")
        if (auto* rt = dynamic_cast<const RenderTexture*>(t); rt && rt->DepthHandle())
          handle = rt->DepthHandle();
      glBindTexture(GL_TEXTURE_2D, handle);
    } else if (const Material::Param* p = FindParam(material, u.name)) {
      SetUniform(u, p->value);
    }
  }
  glActiveTexture(GL_TEXTURE0);
  return true;
}

void DrawFullscreenTriangle() {
  // Object names die with their context, so a new generation builds the triangle again without
  // deleting the old names.
  if (!gTriangleVao || !gpu::Owns(gTriangleGeneration)) {
    // The corners (-1,-1), (3,-1) and (-1,3) reach past the -1..1 clip square, so one triangle
    // covers the whole target with no diagonal seam.
    const float verts[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    glGenVertexArrays(1, &gTriangleVao);
    glGenBuffers(1, &gTriangleVbo);
    glBindVertexArray(gTriangleVao);
    glBindBuffer(GL_ARRAY_BUFFER, gTriangleVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(verts), verts, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    gTriangleGeneration = gpu::Generation();
  }
  glBindVertexArray(gTriangleVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  gpu::CountDraw(1);
}

void ReleaseShared() {
  // With the context gone the names are only forgotten: the same numbers could belong to another
  // context's objects.
  if (gTriangleVao && gpu::Owns(gTriangleGeneration)) {
    glDeleteVertexArrays(1, &gTriangleVao);
    glDeleteBuffers(1, &gTriangleVbo);
  }
  gTriangleVao = gTriangleVbo = 0;
}

}  // namespace gl

void Graphics::Blit(RenderTexture& source, RenderTexture& destination, Material* material, int pass) {
  // A texture cannot be sampled reliably while it is drawn into, so the source is copied first.
  // The listener hears two blits in this case, the copy and the real one.
  if (&source == &destination) {
    RenderTexture* copy = RenderTexture::GetTemporary(source.Width(), source.Height(), 0, source.Format());
    Blit(source, *copy);
    Blit(*copy, destination, material, pass);
    RenderTexture::ReleaseTemporary(copy);
    return;
  }
  Material& m = material ? *material : CopyMaterial();
  m.SetMainTexture(&source);
  const float w = static_cast<float>(source.Width()), h = static_cast<float>(source.Height());
  // A 512 by 256 source gives (1/512, 1/256, 512, 256). UseMaterial() uploads the material's
  // parameters, so this is set before it runs.
  m.SetVector("_MainTex_TexelSize", glm::vec4(1.0f / w, 1.0f / h, w, h));
  // Told before the context check, so blits are reported in headless runs too; material is null
  // here for a plain copy.
  if (Listener())
    Listener()({source.Width(), source.Height(), destination.Width(), destination.Height(), material, pass});
  if (!gpu::Active()) return;

  BindFullScreenTarget(destination);
  glDisable(GL_BLEND);
  const int count = m.PassCount();
  // With 2 passes, kAllPasses runs 0 to 1, while pass 2 is refused as last >= count. A shader with
  // no passes gives last = -1 and draws nothing.
  const int first = pass == kAllPasses ? 0 : pass;
  const int last = pass == kAllPasses ? count - 1 : pass;
  if (first < 0 || last >= count) {
    log::Error("blit: shader " + m.ShaderName() + " has no pass " + std::to_string(pass));
    return;
  }
  for (int p = first; p <= last; ++p) {
    // A pass that replaces the whole picture starts from a cleared one: the software rasteriser then
    // need not read back what was there.
    if (!m.GetShader()->Additive(p)) {
      glClearColor(0, 0, 0, 1);
      glClear(destination.DepthBits() > 0 ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    }
    if (!gl::UseMaterial(m, p)) continue;
    if (m.GetShader()->Additive(p)) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE);
    } else {
      glDisable(GL_BLEND);
    }
    const int fs = m.GetShader()->Location(p, "u_fullscreen");
    if (fs >= 0) glUniform1i(fs, 1);
    gl::DrawFullscreenTriangle();
  }
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Leaves the destination's picture in place and blends over it, by the blend argument and not by
// the shader's Additive(). It makes no copy as Blit() does, so source and destination must differ.
void Graphics::DrawOver(RenderTexture& source, RenderTexture& destination, Material& m, int pass, Blend blend,
                        std::string_view keywords) {
  m.SetMainTexture(&source);
  const float w = static_cast<float>(source.Width()), h = static_cast<float>(source.Height());
  m.SetVector("_MainTex_TexelSize", glm::vec4(1.0f / w, 1.0f / h, w, h));
  if (Listener())
    Listener()({source.Width(), source.Height(), destination.Width(), destination.Height(), &m, pass});
  if (!gpu::Active()) return;
  if (pass < 0 || pass >= m.PassCount()) {
    log::Error("draw over: shader " + m.ShaderName() + " has no pass " + std::to_string(pass));
    return;
  }
  BindFullScreenTarget(destination);
  const Shader* shader = m.GetShader()->Variant(keywords);
  if (gl::UseMaterial(m, pass, shader)) {
    glEnable(GL_BLEND);
    if (blend == Blend::Add)
      glBlendFunc(GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int fs = shader->Location(pass, "u_fullscreen");
    if (fs >= 0) glUniform1i(fs, 1);
    gl::DrawFullscreenTriangle();
  }
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void Graphics::SetGlobalTexture(std::string_view name, const Texture* texture) {
  auto& g = Globals();
  for (auto& e : g)
    if (e.first == name) {
      // Only the serial is kept, and GlobalTexture() looks it up at each call instead of holding a
      // pointer. Null stores 0 and keeps the entry.
      e.second = texture ? texture->Serial() : 0;
      return;
    }
  g.emplace_back(std::string(name), texture ? texture->Serial() : 0);
}

const Texture* Graphics::GlobalTexture(std::string_view name) {
  for (const auto& e : Globals())
    if (e.first == name) return Texture::FindBySerial(e.second);
  return nullptr;
}

void Graphics::SetBlitListener(std::function<void(const BlitRecord&)> listener) {
  Listener() = std::move(listener);
}

}  // namespace platform::render
