/*
 * Turns UI draw lists into GL draws on a render target. The constructor sets up one vertex array
 * with a vertex and an index buffer, and Draw refills both from the list it is given, then walks
 * the commands in order, setting clip, texture, sampler and alpha flag for each. TextureFor
 * supplies the texture, uploading an image when it is first needed or its version has changed.
 * DrawOverlay builds a list of its own and sends it through the same Draw. GL calls run
 * throughout, so a context must be current.
 */
#include "platform/render/ui_pass.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <stb_easy_font.h>

#include "platform/render/gl_draw.h"
#include "platform/render/gpu.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"

namespace platform::render {
namespace {}  // namespace

UiPass::UiPass() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The index buffer binding is stored in the vertex array, and each attribute pointer below
  // captures the vertex buffer bound at that moment, so both binds must come first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  constexpr GLsizei kStride = sizeof(ui::UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride,
                        gl::BufferOffset(offsetof(ui::UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, gl::BufferOffset(offsetof(ui::UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised: colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        gl::BufferOffset(offsetof(ui::UiVertex, color)));
  glBindVertexArray(0);
  // Sampler state for draws that lay texels one to one onto pixels (sprites drawn at their own
  // size), where filtering would only cost time.
  glGenSamplers(1, &nearest_);
  glSamplerParameteri(nearest_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(nearest_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiPass::~UiPass() {
  if (!gpu::Active()) return;
  glDeleteSamplers(1, &nearest_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

const Texture& UiPass::TextureFor(ui::TextureId id) {
  if (id == ui::kWhiteTexture || !images_) return Texture::White();
  const ui::Image* image = images_(id);
  // The upload reads width * height * bytes per pixel, so a shorter buffer falls back to white:
  // 64x32 RGBA needs 8192 bytes, single-channel 2048.
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->pixels.size() <
          static_cast<std::size_t>(image->width) * image->height * (image->channels == 1 ? 1 : 4))
    return Texture::White();
  // A first request creates an empty entry. The null texture marks it as not uploaded, so an image
  // whose version is 0 still gets its first upload.
  Uploaded& u = uploaded_[id];
  if (!u.texture || u.version != image->version) {
    if (!u.texture)
      u.texture = Texture::FromPixels("ui image " + std::to_string(id), image->width, image->height,
                                      image->channels, image->pixels.data(), Texture::Wrap::Clamp, false);
    else
      u.texture->Update(image->width, image->height, image->pixels.data());
    u.version = image->version;
  }
  return *u.texture;
}

void UiPass::Draw(const ui::DrawList& list, RenderTexture& target) {
  if (list.commands.empty() || list.vertices.empty()) return;
  // The material's program must be in use before glUniform2f, which writes to the current program.
  if (!gl::UseMaterial(material_, 0)) return;
  const Shader& s = *material_.GetShader();
  const int screen = s.Location(0, "u_screen");
  const int alphaOnly = s.Location(0, "u_alphaOnly");
  const int texUnit = s.FindUniform(0, "u_texture") ? s.FindUniform(0, "u_texture")->textureUnit : 0;
  glUniform2f(screen, static_cast<float>(target.Width()), static_cast<float>(target.Height()));
  glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
  glViewport(0, 0, target.Width(), target.Height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE for its source factor so that drawing over an opaque target keeps it opaque:
  // 0.5 over 1.0 gives 0.5 + 0.5 = 1.0, where GL_SRC_ALPHA would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(ui::UiVertex)),
               list.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * 4), list.indices.data(),
               GL_STREAM_DRAW);
  for (const ui::DrawCommand& c : list.commands) {
    // Empty commands, and those whose indices would run past the uploaded list, are skipped while
    // the rest still draw.
    if (c.indexCount == 0 || static_cast<std::size_t>(c.firstIndex) + c.indexCount > list.indices.size())
      continue;
    // A negative clip width means no clipping; a width of 0 is still a clip and hides the whole
    // command.
    if (c.clip.z >= 0) {
      // The list's origin is the top left; GL's scissor counts from the bottom.
      glEnable(GL_SCISSOR_TEST);
      // With a target 720 high, a clip at y 100 and 50 tall starts at 720 - 100 - 50 = 570. GL
      // rejects negative sizes, hence the clamps to 0.
      glScissor(c.clip.x, target.Height() - c.clip.y - std::max(0, c.clip.w), std::max(0, c.clip.z),
                std::max(0, c.clip.w));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    const Texture& texture = TextureFor(c.texture);
    const glm::ivec2 texels(texture.Width(), texture.Height());
    // A single texel reads the same whichever way it is sampled.
    const bool exact = texels == glm::ivec2(1) || ui::MapsTexelsOneToOne(list, c, texels);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(texUnit));
    glBindTexture(GL_TEXTURE_2D, texture.GlHandle());
    // A bound sampler overrides the texture's own filtering and wrapping; 0 hands control back to
    // the texture.
    glBindSampler(static_cast<GLuint>(texUnit), exact ? nearest_ : 0);
    glUniform1i(alphaOnly, c.alphaOnlyTexture ? 1 : 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   gl::BufferOffset(static_cast<std::size_t>(c.firstIndex) * 4));
    gpu::CountDraw(c.indexCount / 3);
  }
  // Left bound, the nearest sampler would also override whatever is drawn next from this unit.
  glBindSampler(static_cast<GLuint>(texUnit), 0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

void UiPass::DrawOverlay(std::string_view text, RenderTexture& target) {
  struct EasyVertex {
    float x, y, z;
    unsigned char color[4];
  };
  // Room for 2000 quads of four corners; text needing more is cut off at the buffer's end.
  static std::vector<EasyVertex> quads(4 * 2000);
  static std::string buffer;
  // stb_easy_font reads up to a terminating zero, which a string_view need not have.
  buffer.assign(text);
  constexpr float kScale = 2.0f;
  constexpr float kMargin = 8.0f;
  unsigned char white[4] = {255, 255, 255, 255};
  const int n = stb_easy_font_print(0, 0, buffer.data(), white, quads.data(),
                                    static_cast<int>(quads.size() * sizeof(EasyVertex)));
  overlay_.Clear();
  const float w = static_cast<float>(stb_easy_font_width(buffer.data())) * kScale;
  const float h = static_cast<float>(stb_easy_font_height(buffer.data())) * kScale;
  auto quad = [&](glm::vec2 a, glm::vec2 b, glm::u8vec4 c) { overlay_.AddQuad(a, b, c); };
  // The panel reaches half a margin beyond the text: text 200 pixels wide spans x 8 to 208, its
  // panel 4 to 212.
  quad({kMargin * 0.5f, kMargin * 0.5f}, {kMargin * 1.5f + w, kMargin * 1.5f + h}, {0, 0, 0, 170});
  for (int q = 0; q < n; ++q) {
    // Corners 0 and 2 of a quad lie diagonally opposite, enough to rebuild the rectangle.
    const EasyVertex& a = quads[static_cast<std::size_t>(q * 4)];
    const EasyVertex& c = quads[static_cast<std::size_t>(q * 4 + 2)];
    quad({kMargin + a.x * kScale, kMargin + a.y * kScale}, {kMargin + c.x * kScale, kMargin + c.y * kScale},
         {255, 255, 255, 255});
  }
  // One command covers panel and glyphs; the panel was added first, so the text lands on top. The
  // clip width of -1 turns clipping off.
  overlay_.commands.push_back(
      {ui::kWhiteTexture, 0, static_cast<std::uint32_t>(overlay_.indices.size()), {0, 0, -1, -1}, false});
  Draw(overlay_, target);
}

}  // namespace platform::render
