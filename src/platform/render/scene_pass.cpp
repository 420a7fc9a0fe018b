/*
 * Draws one camera's view of the scene into a render texture with OpenGL. Draw first sets the
 * frame's shared state (eye position, matrices, frustum planes, lights), which the culling,
 * collecting and drawing methods then read, so none of them works ahead of it. Visible meshes and
 * terrain objects become items, which are sorted into batches of equal material, mesh and lighting
 * and drawn as instances from a single matrix buffer. Drawing runs through opaque meshes, terrain,
 * sky, blob shadows, transparent meshes and finally particles and trails, because the later steps
 * test against or blend over what the earlier ones left. Terrain keeps its own GPU buffers,
 * rebuilt when its chunks change, while a fresh index list is put together each frame.
 */
#include "platform/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/gl_draw.h"
#include "platform/render/gpu.h"
#include "platform/render/light.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/terrain.h"
#include "platform/render/trail_renderer.h"

namespace platform::render {
namespace {

// The stride is 12 + 12 + 8 + 4 bytes, which puts the parts at offsets 0, 12, 24 and 32.
// AppendVertices and SetVertexLayout both spell these out, so a change here means a change in
// both.
constexpr GLsizei kVertexStride = 36;  // position, normal, uv, rgba8

// Appends a mesh's vertices in the layout SetVertexLayout describes.
void AppendVertices(const Mesh& mesh, std::vector<std::uint8_t>& out) {
  const std::size_t n = mesh.vertices.size();
  const std::size_t at = out.size();
  // Grows behind what is already there, so BatchFor can stack many meshes in one buffer; a caller
  // that wants one mesh alone clears the buffer first.
  out.resize(at + n * kVertexStride);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* v = out.data() + at + i * kVertexStride;
    // Attribute arrays may be missing or shorter than the vertex list: the gaps get an upward
    // normal, a zero uv and opaque white.
    const glm::vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    const glm::u8vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::u8vec4(255);
    std::memcpy(v, &mesh.vertices[i], 12);
    std::memcpy(v + 12, &nrm, 12);
    std::memcpy(v + 24, &uv, 8);
    std::memcpy(v + 32, &c, 4);
  }
}

// Points the bound vertex array at the bound buffer's vertices.
void SetVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, gl::BufferOffset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kVertexStride, gl::BufferOffset(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexStride, gl::BufferOffset(24));
  glEnableVertexAttribArray(3);
  // Normalised, so a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride, gl::BufferOffset(32));
}

// Uploads a mesh on first use or after a change, and binds its vertex array.
void BindMesh(const Mesh& mesh, std::vector<std::uint8_t>& scratch) {
  Mesh::Gpu& g = mesh.GpuState();
  // Handles made under another GPU generation are replaced, not reused. The new buffers are empty,
  // so the stored version is reset along with them.
  if (!gpu::Owns(g.generation)) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    g.generation = gpu::Generation();
    g.version = 0;
  }
  // Bound ahead of the version check, so the caller can draw straight away whether or not an
  // upload follows.
  glBindVertexArray(g.vao);
  if (g.version == mesh.Version()) return;
  scratch.clear();
  AppendVertices(mesh, scratch);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size()), scratch.data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so this must happen while g.vao is
  // bound; later draws then need no more than the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(),
               GL_STATIC_DRAW);
  SetVertexLayout();
  g.version = mesh.Version();
}

// The SetUniform overloads write to the program in use, so the material must be bound first. A
// variant that lacks the uniform reports a negative location and is skipped.
void SetUniform(const Shader& s, int pass, std::string_view name, const glm::mat4& m) {
  if (int l = s.Location(pass, name); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}
void SetUniform(const Shader& s, int pass, std::string_view name, const glm::vec3& v) {
  if (int l = s.Location(pass, name); l >= 0) glUniform3fv(l, 1, glm::value_ptr(v));
}
void SetUniform(const Shader& s, int pass, std::string_view name, float v) {
  if (int l = s.Location(pass, name); l >= 0) glUniform1f(l, v);
}
void SetUniform(const Shader& s, int pass, std::string_view name, int v) {
  if (int l = s.Location(pass, name); l >= 0) glUniform1i(l, v);
}

// Variants of the mesh shaders, by [point-lit][untextured][two-sided].
constexpr std::string_view kKeywords[2][2][2] = {
    {{"", "TWO_SIDED"}, {"UNTEXTURED", "UNTEXTURED TWO_SIDED"}},
    {{"POINT_LIGHTS", "POINT_LIGHTS TWO_SIDED"},
     {"POINT_LIGHTS UNTEXTURED", "POINT_LIGHTS UNTEXTURED TWO_SIDED"}}};
// Variants of the terrain shaders, by the groups the ground is drawn in: [unlit, lit] x [detailed, plain].
constexpr std::string_view kTerrainKeywords[4] = {"GROUND_DETAIL", "", "POINT_LIGHTS GROUND_DETAIL",
                                                  "POINT_LIGHTS"};

bool Untextured(const Material& m) {
  return m.textureName.empty() && !m.GetTexture("u_mainTex");
}

// Scales, then turns about the y axis, then moves. Instance positions are fractions of the
// terrain's size: 0.5 along a 200 wide terrain lies 100 from its origin. The width scale serves
// both x and z.
glm::mat4 TreeMatrix(const Terrain& t, const glm::vec3& origin, const TerrainInstance& i) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), origin + i.position * t.size);
  m = glm::rotate(m, glm::radians(i.rotation), glm::vec3(0, 1, 0));
  return glm::scale(m, glm::vec3(i.widthScale, i.heightScale, i.widthScale));
}

// The longest of the three axis columns, by which a bounding radius must grow to stay enclosing: a
// scale of (1, 3, 2) compares 1, 9 and 4 and gives 3. Comparing squares leaves a single root to
// take.
float MaxScale(const glm::mat4& m) {
  return std::sqrt(
      std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Tileable value noise for the clouds: cheaper to sample than to compute per pixel in software.
std::shared_ptr<Texture> CloudNoise() {
  constexpr int kSize = 128, kCells = 16;
  std::vector<float> grid(kCells * kCells);
  // A xorshift generator with a fixed seed, so the clouds have the same pattern on each run. The
  // state must not start at zero, since it would then stay zero.
  std::uint32_t h = 2463534242u;
  for (auto& g : grid) {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    g = static_cast<float>(h & 0xffff) / 65535.0f;
  }
  // Wraps lattice coordinates, which makes the texture tile: the last column, x = 127, lies at
  // 15.875 and blends cell 15 with cell 16, which is cell 0 again.
  auto at = [&](int x, int y) {
    return grid[static_cast<std::size_t>(((y + kCells) % kCells) * kCells + (x + kCells) % kCells)];
  };
  std::vector<std::uint8_t> px(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float v = 0, amp = 0.6f, norm = 0;
      // Three octaves weighted 0.6, 0.3 and 0.15, each with lattice cells half as wide as the
      // last: 8, 4 and 2 texels. Dividing by the summed weights, 1.05, brings the result back to
      // 0..1.
      for (int o = 0, f = 1; o < 3; ++o, f *= 2) {
        const float gx = static_cast<float>(x * kCells * f) / kSize,
                    gy = static_cast<float>(y * kCells * f) / kSize;
        const int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
        float tx = gx - static_cast<float>(ix), ty = gy - static_cast<float>(iy);
        // Smoothstep weights have no slope at the lattice points, so neighbouring cells meet
        // without a visible crease.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
        v += amp * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty);
        norm += amp;
        amp *= 0.5f;
      }
      px[static_cast<std::size_t>(y * kSize + x)] = static_cast<std::uint8_t>(v / norm * 255.0f);
    }
  // Stored in all four channels so the shader reads it as plain grey.
  std::vector<std::uint8_t> rgba(px.size() * 4);
  for (std::size_t i = 0; i < px.size(); ++i)
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = px[i];
  return Texture::FromPixels("cloud noise", kSize, kSize, 4, rgba.data(), Texture::Wrap::Repeat, false);
}

}  // namespace

// Makes GL objects, so a context must be current by now.
ScenePass::ScenePass() {
  sky_.SetTexture("u_noise", CloudNoise());
  shadowQuad_ = meshes::PlaneGrid(1.0f, 1.0f);
  // Grids in the xz plane, turned to lie in clip space's xy.
  skyGrid_ = meshes::PlaneGrid(2.0f, 2.0f, kSkyCellsX, kSkyCellsY);
  sunQuad_ = meshes::PlaneGrid(2.0f, 2.0f);
  for (Mesh* m : {&skyGrid_, &sunQuad_})
    for (glm::vec3& v : m->vertices)
      v = {v.x, v.z, 0.0f};
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glGenBuffers(1, &spriteIbo_);
  // The vertex array records the index buffer and the attribute pointers, so DrawSprites merely
  // refills the buffers. Locations match the mesh layout, with 1, the normal, left out because
  // sprites have none.
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
  constexpr GLsizei kStride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                        gl::BufferOffset(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, gl::BufferOffset(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        gl::BufferOffset(offsetof(SpriteVertex, color)));
  glBindVertexArray(0);
  // Starting room, so that frames of ordinary size do not allocate. The sprite figures belong
  // together: 4096 vertices are 1024 quads, and at six indices each these need 6144.
  items_.reserve(1024);
  batches_.reserve(256);
  chunks_.reserve(256);
  instances_.reserve(1024);
  sprites_.reserve(4096);
  spriteIndices_.reserve(6144);
  // One more than the stored points, because a trail's live head is drawn as an extra point after
  // them.
  trailPoints_.reserve(TrailRenderer::kMaxPoints + 1);
  hidingGrounds_.reserve(kMaxHidingGrounds);
  // Grid corners, one more than the cells each way. Sized rather than reserved, since FindSkyRuns
  // writes by index.
  skyPointHidden_.resize(static_cast<std::size_t>((kSkyCellsX + 1) * (kSkyCellsY + 1)));
  // A run covers at least one cell, so the cell count bounds the number of runs.
  skyRunCounts_.reserve(static_cast<std::size_t>(kSkyCellsX * kSkyCellsY));
  skyRunStarts_.reserve(static_cast<std::size_t>(kSkyCellsX * kSkyCellsY));
}

ScenePass::~ScenePass() {
  // With the GPU no longer active, no GL call may be made here.
  if (!gpu::Active()) return;
  for (TerrainBatch& b : terrainBatches_)
    if (gpu::Owns(b.generation)) {
      glDeleteVertexArrays(1, &b.vao);
      glDeleteBuffers(1, &b.vbo);
      glDeleteBuffers(1, &b.ibo);
    }
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &spriteVao_);
  glDeleteBuffers(1, &spriteVbo_);
  glDeleteBuffers(1, &spriteIbo_);
}

// Tests a sphere against a distance limit and the six frustum planes. The planes have unit normals
// pointing inwards, so the dot product is a signed distance: with radius 2, a centre 1.5 outside a
// plane is kept and one 2.5 outside is dropped. A sphere just off a frustum corner can still pass.
// A limit of zero or less switches off the distance test alone.
bool ScenePass::Visible(const glm::vec3& c, float radius, float maxDistance) const {
  if (maxDistance > 0 && glm::length(c - cameraPos_) - radius > maxDistance) return false;
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
  return true;
}

// A sphere counts as lit when a chosen point light's range, held in the colour's w, overlaps it:
// range 10 and radius 2 give a reach of 12. Squared lengths avoid a root for each light.
bool ScenePass::PointLit(const glm::vec3& c, float radius) const {
  for (int k = 0; k < pointCount_; ++k) {
    const float reach = pointColor_[k].w + radius;
    const glm::vec3 d = pointPos_[k] - c;
    if (glm::dot(d, d) < reach * reach) return true;
  }
  return false;
}

// The stored distance runs to the near side of the sphere, so centre 10 away and radius 3 give 7,
// and it is zero with the eye inside. Mesh and material are held as plain pointers and must
// outlive the frame's drawing.
void ScenePass::AddItem(const Mesh* mesh, const Material* material, const glm::mat4& model,
                        const glm::vec3& center, float radius) {
  items_.push_back({mesh, material, model, std::max(0.0f, glm::length(center - cameraPos_) - radius),
                    PointLit(center, radius)});
}

// Call after gl::UseMaterial has bound the same shader and pass, once per bound program, since
// uniform values belong to the program.
void ScenePass::SetFrameUniforms(const Shader& s, int pass) const {
  const Environment& env = *env_;
  SetUniform(s, pass, "u_viewProj", viewProj_);
  SetUniform(s, pass, "u_cameraPos", cameraPos_);
  SetUniform(s, pass, "u_sunDir", sunDir_);
  SetUniform(s, pass, "u_sunColor", sunColor_);
  SetUniform(s, pass, "u_ambientSky", env.ambientSky);
  SetUniform(s, pass, "u_ambientGround", env.ambientGround);
  SetUniform(s, pass, "u_fogColor", env.fogColor);
  SetUniform(s, pass, "u_fogDensity", env.fogDensity);
  SetUniform(s, pass, "u_fullscreen", 0);
  // Sends all the slots, used or not; Draw blanks the unused ones, so lights of an earlier frame
  // do not linger.
  if (int l = s.Location(pass, "u_pointPos"); l >= 0)
    glUniform3fv(l, Light::kMaxPointLights, glm::value_ptr(pointPos_[0]));
  if (int l = s.Location(pass, "u_pointColor"); l >= 0)
    glUniform4fv(l, Light::kMaxPointLights, glm::value_ptr(pointColor_[0]));
}

void ScenePass::CollectMeshes() {
  for (MeshRenderer* r : RenderRegistry<MeshRenderer>::Items()) {
    if (!r->mesh || !r->material || r->mesh->indices.empty()) continue;
    const glm::mat4 model = r->GetTransform().LocalToWorld();
    // The bounding sphere follows the model matrix, its radius growing by the largest axis scale
    // so that it still encloses a mesh stretched unevenly.
    const glm::vec3 center = glm::vec3(model * glm::vec4(r->mesh->BoundsCenter(), 1.0f));
    const float radius = r->mesh->BoundsRadius() * MaxScale(model);
    // A renderer without a draw distance of its own falls back to the far clip distance.
    if (!Visible(center, radius, r->drawDistance > 0 ? r->drawDistance : farClip_)) continue;
    // Drawn small, a mesh takes its coarsest copy whose cells span under kLodPixels. Textures keep
    // the full mesh, whose uvs a merge would smear. Asked for at first sight, so they are made then.
    const Mesh* mesh = r->mesh.get();
    if (Untextured(*r->material)) {
      // A cell's size on screen is size * scale * pixelsPerMetre_ / distance. Multiplying through
      // by the distance avoids dividing by zero at the eye. A cell of 0.5 at scale 2 and 800
      // pixels per metre gives 800, so it spans 2 pixels at a distance of 400.
      const float pixelsPerCellMetre = MaxScale(model) * pixelsPerMetre_,
                  allowed = kLodPixels * glm::length(center - cameraPos_);
      // Counts down from the last level, skipping those that do not exist, and stops at the first
      // that fits. If none does, the full mesh stays.
      for (std::size_t level = Mesh::kLodCells.size(); level-- > 0;)
        if (const Mesh* lod = r->mesh->Lod(level);
            lod && r->mesh->LodCellSize(level) * pixelsPerCellMetre <= allowed) {
          mesh = lod;
          break;
        }
    }
    AddItem(mesh, r->material.get(), model, center, radius);
  }
}

// Turns tree and detail instances into ordinary items, so they are batched and instanced together
// with the scene's meshes. Of the terrain's transform just the position is used, not its rotation
// or scale.
void ScenePass::CollectTerrainObjects() {
  for (Terrain* t : RenderRegistry<Terrain>::Items()) {
    const glm::vec3 origin = t->GetTransform().Position();
    auto collect = [&](const std::vector<TerrainPrototype>& protos, const std::vector<TerrainInstance>& list,
                       float distance) {
      for (const TerrainInstance& i : list) {
        // Instances that point outside the prototype list, or at a prototype without mesh or
        // material, are left out.
        if (i.prototypeIndex < 0 || static_cast<std::size_t>(i.prototypeIndex) >= protos.size()) continue;
        const TerrainPrototype& p = protos[static_cast<std::size_t>(i.prototypeIndex)];
        if (!p.mesh || !p.material) continue;
        const glm::vec3 base = origin + i.position * t->size;
        const float radius = p.mesh->BoundsRadius() * std::max(i.widthScale, i.heightScale);
        const glm::vec3 center = base + p.mesh->BoundsCenter() * i.heightScale;
        // The tree or detail distance goes in as the limit, so zero or less means no limit rather
        // than nothing drawn.
        if (!Visible(center, radius, distance)) continue;
        AddItem(p.mesh.get(), p.material.get(), TreeMatrix(*t, origin, i), center, radius);
      }
    };
    collect(t->treePrototypes, t->treeInstances, t->treeDistance);
    collect(t->detailPrototypes, t->detailInstances, t->detailObjectDistance);
  }
}

// Writes the matrices in the order of items_, so that an item's index is also its matrix's index.
// It must therefore run after the items are sorted and before the first DrawItems.
void ScenePass::UploadInstances() {
  instances_.clear();
  for (const Item& i : items_)
    instances_.push_back(i.model);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // At least one matrix's worth, so the buffer has storage even in a frame without items.
  const std::size_t bytes = std::max<std::size_t>(instances_.size(), 1) * sizeof(glm::mat4);
  if (bytes > instanceCapacity_) {
    // At least doubles, so a slowly growing scene reallocates rarely: with room for 1000 matrices
    // (64000 bytes), needing 1001 makes room for 2000.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (!instances_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(glm::mat4)),
                    instances_.data());
}

// Points attributes 4 to 7 at the four columns of the instance matrices, beginning with item
// `first`: item 10 starts at byte 640. The pointers go into the bound vertex array, so BindMesh
// has to come first.
void ScenePass::BindInstances(std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(4 + c);
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                          gl::BufferOffset(first * sizeof(glm::mat4) + c * 16));
    // Steps once per instance instead of once per vertex.
    glVertexAttribDivisor(4 + c, 1);
  }
}

void ScenePass::DrawItems(bool transparent) {
  // Opaque batches near to far, so nearer ones hide what lies behind them before it is shaded;
  // transparent ones far to near, so they blend over what they cover.
  const std::size_t n = batches_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Batch& b = batches_[transparent ? n - 1 - k : k];
    // A batch's items share mesh, material and lighting, so its first item speaks for all of them.
    const Item& first = items_[b.first];
    const Material& m = *first.material;
    // Both kinds sit in one list, so each of Draw's two calls passes over the other kind.
    if (m.transparent != transparent) continue;
    // The flags index the table as 0 or 1: a lit, textured, one-sided material reads [1][0][0],
    // which is POINT_LIGHTS.
    const Shader* s = m.GetShader()->Variant(kKeywords[first.pointLit][Untextured(m)][m.doubleSided]);
    if (!gl::UseMaterial(m, 0, s)) continue;
    SetFrameUniforms(*s, 0);
    if (int l = s->Location(0, "u_color"); l >= 0) glUniform4fv(l, 1, glm::value_ptr(m.color));
    if (int l = s->Location(0, "u_emissive"); l >= 0) glUniform3fv(l, 1, glm::value_ptr(m.emissive));
    // Set either way, because the culling state carries over from the batch drawn before.
    if (m.doubleSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    BindMesh(*first.mesh, scratch_);
    BindInstances(b.first);
    const auto count = static_cast<GLsizei>(b.end - b.first);
    // The index count comes from the item's mesh, which may be a coarser copy than the renderer's
    // own.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(first.mesh->indices.size()), GL_UNSIGNED_INT,
                            nullptr, count);
    gpu::CountDraw(first.mesh->TriangleCount() * count);
  }
  glBindVertexArray(0);
}

// Draws the part of the sky that no ground hides, then adds the sun on top. Needs the depth left
// by the opaque meshes and the terrain, and the list FindHidingGrounds made earlier in the frame.
void ScenePass::DrawSky() {
  const Environment& env = *env_;
  sky_.SetVector("u_skyTop", glm::vec4(env.skyTop, 0));
  sky_.SetVector("u_skyHorizon", glm::vec4(env.skyHorizon, 0));
  sky_.SetVector("u_skyGround", glm::vec4(env.skyGround, 0));
  sky_.SetFloat("u_cloudCover", env.cloudCover);
  sky_.SetFloat("u_cloudHeight", env.cloudHeight);
  sky_.SetFloat("u_time", static_cast<float>(Time::GameTime()) * env.cloudSpeed);
  // Drawn after the opaque meshes at the far plane: covered pixels fail the depth test unshaded.
  glEnable(GL_DEPTH_TEST);
  // Equal depth must pass: the sky lies at the far plane, the very depth the buffer was cleared
  // to.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  const glm::mat4 invViewProj = glm::inverse(viewProj_);
  // Fills the run lists that the draw below reads; they are empty when the ground hides every
  // cell, and the sky is then skipped.
  FindSkyRuns(invViewProj);
  if (!skyRunCounts_.empty() && gl::UseMaterial(sky_, 0)) {
    const Shader& s = *sky_.GetShader();
    SetFrameUniforms(s, 0);
    SetUniform(s, 0, "u_invViewProj", invViewProj);
    BindMesh(skyGrid_, scratch_);
    glMultiDrawElements(GL_TRIANGLES, skyRunCounts_.data(), GL_UNSIGNED_INT, skyRunStarts_.data(),
                        static_cast<GLsizei>(skyRunCounts_.size()));
    gpu::CountDraw(skyTriangles_);
  }
  // The sun's disc, on a square around it that reaches as far as its glow shows (about 10 degrees).
  const glm::vec4 clip = viewProj_ * glm::vec4(sunDir_, 0.0f);
  if (clip.w > 1e-4f && gl::UseMaterial(sun_, 0)) {
    const glm::vec2 center = glm::vec2(clip) / clip.w;
    const float reach = std::tan(glm::radians(10.0f));
    // The glow's half size in clip units, per axis: tan(10 degrees) is about 0.176, and a 60
    // degree vertical view scales it by 1.732 to about 0.31.
    const glm::vec2 half(reach * proj_[0][0], reach * proj_[1][1]);
    // Skips the square once it lies wholly past a screen edge.
    if (std::abs(center.x) < 1.0f + half.x && std::abs(center.y) < 1.0f + half.y) {
      const Shader& s = *sun_.GetShader();
      SetFrameUniforms(s, 0);
      SetUniform(s, 0, "u_invViewProj", invViewProj);
      if (int l = s.Location(0, "u_center"); l >= 0) glUniform2f(l, center.x, center.y);
      if (int l = s.Location(0, "u_halfSize"); l >= 0) glUniform2f(l, half.x, half.y);
      glEnable(GL_BLEND);
      // Purely additive, so the sun's light is added to the sky behind it and darkens nothing.
      glBlendFunc(GL_ONE, GL_ONE);
      BindMesh(sunQuad_, scratch_);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sunQuad_.indices.size()), GL_UNSIGNED_INT, nullptr);
      gpu::CountDraw(sunQuad_.TriangleCount());
      glDisable(GL_BLEND);
    }
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void ScenePass::FindHidingGrounds(float nearClip) {
  // A terrain hides the sky where a ray from the eye reaches the height of its lowest ground inside
  // its area and short of the far plane: the ground runs unbroken over its area, so with the eye above
  // it the ray must pass through it first. Only while the eye is over its area and the near plane,
  // whose corners lie `nearReach` from the eye, is wholly above the ground drawn there: where the near
  // plane cuts the ground away, the sky shows through.
  hidingGrounds_.clear();
  // The distance from the eye to a near plane corner. Its half width is nearClip / proj_[0][0] and
  // its half height nearClip / proj_[1][1]; with both factors 1 and a near clip of 0.3 this gives
  // 0.3 * sqrt(3), about 0.52.
  const float nearReach =
      nearClip * std::sqrt(1.0f + 1.0f / (proj_[0][0] * proj_[0][0]) + 1.0f / (proj_[1][1] * proj_[1][1]));
  for (Terrain* t : RenderRegistry<Terrain>::Items()) {
    // FindSkyRuns keeps one bit per ground in a byte, so this cap must not pass 8.
    if (hidingGrounds_.size() == kMaxHidingGrounds) break;
    const glm::vec3 origin = t->GetTransform().Position();
    // The second component of these vectors holds world z, not height.
    const glm::vec2 min(origin.x, origin.z), max = min + glm::vec2(t->size.x, t->size.z);
    const glm::vec2 eye(cameraPos_.x, cameraPos_.z);
    if (glm::any(glm::lessThan(eye, min)) || glm::any(glm::greaterThan(eye, max))) continue;
    if (cameraPos_.y - nearReach <= t->DrawnGroundTopNear(cameraPos_, nearReach)) continue;
    hidingGrounds_.push_back({min, max, t->LowestGround()});
  }
}

void ScenePass::FindSkyRuns(const glm::mat4& invViewProj) {
  // Which grounds hide each grid point's ray. A cell is wholly hidden when one ground hides all four
  // of its corners: the rays that reach that ground's lowest height inside its area and short of the
  // far plane form a convex set, so they hide everything between the corners too.
  constexpr int kPointsX = kSkyCellsX + 1;
  constexpr float kReach = 0.98f;  // of the far plane: a margin for rounding
  for (int j = 0; j <= kSkyCellsY; ++j)
    for (int i = 0; i <= kSkyCellsX; ++i) {
      std::uint8_t hidden = 0;
      if (!hidingGrounds_.empty()) {
        // The points must be walked in the order of skyGrid_'s vertices, row by row from -1 to 1
        // on both axes, or the hidden marks would land on the wrong cells.
        const glm::vec2 ndc(-1.0f + 2.0f * static_cast<float>(i) / kSkyCellsX,
                            -1.0f + 2.0f * static_cast<float>(j) / kSkyCellsY);
        const glm::vec4 far = invViewProj * glm::vec4(ndc, 1.0f, 1.0f);
        const glm::vec3 ray = glm::vec3(far) / far.w - cameraPos_;  // eye to the far plane
        // Also in lengths of `ray`, so it compares directly with `along`. With a far clip of 1000,
        // a ray towards a corner that is 1250 long gives 0.784, which is 980 from the eye.
        const float reach = kReach * farClip_ / glm::length(ray);
        // Level and rising rays never come down to the ground; leaving them out also keeps the
        // division by ray.y away from zero.
        for (std::size_t g = 0; g < hidingGrounds_.size() && ray.y < 0.0f; ++g) {
          const HidingGround& ground = hidingGrounds_[g];
          // With the eye at 20, the lowest ground at 5 and ray.y = -100, the ray gets there after
          // 0.15 of its length.
          const float along = (ground.lowest - cameraPos_.y) / ray.y;  // in lengths of `ray`
          const glm::vec3 hit = cameraPos_ + ray * along;
          if (along < reach && hit.x >= ground.min.x && hit.x <= ground.max.x && hit.z >= ground.min.y &&
              hit.z <= ground.max.y)
            hidden |= static_cast<std::uint8_t>(1u << g);
        }
      }
      skyPointHidden_[static_cast<std::size_t>(j * kPointsX + i)] = hidden;
    }
  // The grid's cells lie row by row, six indices each: each run of shown cells along a row is one
  // span of its index buffer.
  skyRunCounts_.clear();
  skyRunStarts_.clear();
  skyTriangles_ = 0;
  for (int j = 0; j < kSkyCellsY; ++j) {
    bool extending = false;  // the cell before this one in the row is shown
    for (int i = 0; i < kSkyCellsX; ++i) {
      const std::size_t a = static_cast<std::size_t>(j * kPointsX + i);
      // The AND keeps a bit that all four corners share. Corners hidden by different grounds, say
      // masks 1, 1, 1 and 2, give 0, and the cell is drawn.
      const bool hidden = (skyPointHidden_[a] & skyPointHidden_[a + 1] & skyPointHidden_[a + kPointsX] &
                           skyPointHidden_[a + kPointsX + 1]) != 0;
      // A row of shown, shown, hidden, shown gives runs of 12 and 6 indices; in the first row the
      // second run starts at cell 3, byte 72.
      if (!hidden && extending) {
        skyRunCounts_.back() += 6;
      } else if (!hidden) {
        skyRunCounts_.push_back(6);
        skyRunStarts_.push_back(
            gl::BufferOffset(static_cast<std::size_t>(j * kSkyCellsX + i) * 6 * sizeof(std::uint32_t)));
      }
      extending = !hidden;
      skyTriangles_ += hidden ? 0 : 2;
    }
  }
}

// Fills in each terrain's material, picks its visible chunks and hands them to DrawTerrainBatch.
// chunks_ is refilled for each terrain, so it is valid just until the next one.
void ScenePass::DrawTerrain() {
  const glm::vec4 cover = env_->groundCover;
  // Blends a layer's colour towards the ground cover by the cover's alpha: 0.25 takes a quarter of
  // the cover. The layer's own alpha is kept.
  const auto covered = [&](glm::vec4 c) {
    return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(cover), glm::clamp(cover.a, 0.0f, 1.0f)), c.a);
  };
  for (Terrain* t : RenderRegistry<Terrain>::Items()) {
    Material& m = t->GroundMaterial();
    glm::vec4 tiles(1.0f);
    static constexpr const char* kLayerTex[] = {"u_layer0", "u_layer1", "u_layer2", "u_layer3"};
    static constexpr const char* kLayerColor[] = {"u_layerColor0", "u_layerColor1", "u_layerColor2",
                                                  "u_layerColor3"};
    // Sets all the slots, including those without a layer, so the material keeps nothing from a
    // longer layer list set earlier.
    for (int k = 0; k < Terrain::kMaxLayers; ++k) {
      const bool has = static_cast<std::size_t>(k) < t->layers.size();
      const TerrainLayer* layer = has ? &t->layers[static_cast<std::size_t>(k)] : nullptr;
      if (layer && !layer->texture.empty())
        m.SetTexture(kLayerTex[k], Texture::Load(layer->texture));
      else
        m.SetTexture(kLayerTex[k], &Texture::White());
      m.SetVector(kLayerColor[k], layer ? covered(layer->color) : glm::vec4(0.0f));
      tiles[k] = layer ? std::max(0.01f, layer->tileSize) : 1.0f;
    }
    m.SetVector("u_layerTile", tiles);
    const Terrain::GroundDetailDraw detail = t->GroundDetailToDraw();
    if (detail.texture) {
      m.SetTexture("u_detail", detail.texture);
      m.SetFloat("u_detailTile", 1.0f / detail.tileSize);
      // Full strength out to 40% of the reach, then a linear fade to nothing at the reach.
      m.SetVector("u_detailFade", {detail.reach * 0.4f, 1.0f / (detail.reach * 0.6f), 0.0f, 0.0f});
      m.SetVector("u_detailStrength", detail.strength);
    }
    // Colour-only layers take a shader that reads no layer textures: far cheaper to fill.
    bool textured = false;
    for (const TerrainLayer& layer : t->layers)
      textured = textured || !layer.texture.empty();
    const char* shader = textured ? "terrain" : "terrain_plain";
    if (m.ShaderName() != shader) m.SetShaderName(shader);
    // The detailed variants are built on the level's first frame, not when the ground first comes near.
    if (detail.texture)
      for (std::string_view keywords : kTerrainKeywords)
        m.GetShader()->Variant(keywords);
    // Near chunks first: they hide the ground behind them before it is shaded.
    chunks_.clear();
    for (const Terrain::Chunk& c : t->Chunks())
      if (Visible(c.center, c.radius, farClip_))
        chunks_.push_back({&c, c.DistanceFrom(cameraPos_), c.BoxDistanceFrom(cameraPos_) < detail.reach});
    std::sort(chunks_.begin(), chunks_.end(),
              [](const ChunkDraw& a, const ChunkDraw& b) { return a.distance < b.distance; });
    // The mesh pass may have ended on a two-sided material, which leaves culling off.
    glEnable(GL_CULL_FACE);
    TerrainBatch& batch = BatchFor(*t);
    // Spares the batch from the sweep after the loop, which frees those left unmarked and clears
    // the mark for the next frame.
    batch.seen = true;
    DrawTerrainBatch(batch, *t, m, detail.reach);
  }
  glBindVertexArray(0);
  // Terrains gone or switched off give their buffers back.
  std::erase_if(terrainBatches_, [](TerrainBatch& b) {
    if (b.seen) {
      b.seen = false;
      return false;
    }
    if (gpu::Owns(b.generation)) {
      glDeleteVertexArrays(1, &b.vao);
      glDeleteBuffers(1, &b.vbo);
      glDeleteBuffers(1, &b.ibo);
    }
    return true;
  });
}

// Finds or makes the terrain's batch and rebuilds it when the chunks' serial has changed. Vertices
// of all chunks at all levels go into one GPU buffer; the matching indices stay in memory, for
// DrawTerrainBatch to copy the needed spans from each frame.
ScenePass::TerrainBatch& ScenePass::BatchFor(const Terrain& t) {
  const std::vector<Terrain::Chunk>& chunks = t.Chunks();
  TerrainBatch* b = nullptr;
  for (TerrainBatch& e : terrainBatches_)
    if (e.terrain == &t) b = &e;
  if (!b) {
    terrainBatches_.push_back({});
    b = &terrainBatches_.back();
    b->terrain = &t;
  }
  // New names come with empty buffers: resetting the serial calls for a rebuild, and zero iboBytes
  // makes the next draw allocate index storage.
  if (!gpu::Owns(b->generation)) {
    glGenVertexArrays(1, &b->vao);
    glGenBuffers(1, &b->vbo);
    glGenBuffers(1, &b->ibo);
    b->generation = gpu::Generation();
    b->serial = 0;
    b->iboBytes = 0;
  }
  if (b->serial == t.ChunkSerial()) return *b;
  b->serial = t.ChunkSerial();
  scratch_.clear();
  b->indices.clear();
  b->ranges.assign(chunks.size(), {});
  std::uint32_t base = 0;
  for (std::size_t c = 0; c < chunks.size(); ++c)
    for (std::size_t lod = 0; lod < Terrain::kLodLevels; ++lod) {
      const Mesh& mesh = *chunks[c].lods[lod];
      AppendVertices(mesh, scratch_);
      // Recorded before the indices are added, so the current size is where this mesh's span
      // starts.
      b->ranges[c][lod] = {static_cast<std::uint32_t>(b->indices.size()),
                           static_cast<std::uint32_t>(mesh.indices.size())};
      // Mesh indices count from zero, so they are shifted by the vertices already stored: after a
      // mesh of 100 vertices, index 5 of the next becomes 105.
      for (std::uint32_t i : mesh.indices)
        b->indices.push_back(base + i);
      base += static_cast<std::uint32_t>(mesh.vertices.size());
    }
  glBindVertexArray(b->vao);
  glBindBuffer(GL_ARRAY_BUFFER, b->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size()), scratch_.data(), GL_STATIC_DRAW);
  // Just attaches the index buffer to the vertex array; its contents are written each frame.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->ibo);
  SetVertexLayout();
  glBindVertexArray(0);
  // Room for every chunk at its finest level, so frames never grow it.
  std::size_t most = 0;
  for (const auto& r : b->ranges)
    most += r[0].count;
  frameIndices_.reserve(std::max(frameIndices_.capacity(), most));
  chunkLods_.reserve(std::max(chunkLods_.capacity(), chunks.size()));
  return *b;
}

// Builds one index list for the terrain in four consecutive groups, uploads it once, then draws
// each non-empty group with its own shader variant. BatchFor must have prepared `b` for the
// terrain's current chunks, and chunks_ must hold this terrain's visible ones.
void ScenePass::DrawTerrainBatch(TerrainBatch& b, const Terrain& t, Material& m, float detailReach) {
  // Visible chunks near to far (they hide the ground behind them before it is shaded); those a point
  // light reaches after the rest, with the lit variant. Only the cells within the ground detail's reach
  // take the detailed variant, so the ground further off pays nothing for it.
  frameIndices_.clear();
  const std::vector<Terrain::Chunk>& chunks = t.Chunks();
  // -1 marks a chunk that is not drawn this frame; the skirt test below depends on it.
  chunkLods_.assign(chunks.size(), -1);
  for (const ChunkDraw& d : chunks_)
    chunkLods_[static_cast<std::size_t>(d.chunk - chunks.data())] =
        static_cast<std::int8_t>(t.LodFor(d.distance));
  auto append = [&](std::uint32_t first, std::uint32_t count) {
    frameIndices_.insert(frameIndices_.end(), b.indices.begin() + first, b.indices.begin() + first + count);
  };
  // A chunk's surface, or for a chunk within the detail's reach its detailed or its plain part: in each
  // row of cells (six indices a cell, rows along z) the run of cells within reach of the eye is detailed,
  // the cells either side of it plain.
  auto appendSurface = [&](const ChunkDraw& d, std::uint32_t first, std::uint32_t surface,
                           bool detailedPart) {
    if (!d.detailed) {
      if (!detailedPart) append(first, surface);
      return;
    }
    const Terrain::Chunk& k = *d.chunk;
    // The surface is a square of cells: 1536 indices are 256 cells, so 16 along each side.
    // Rounding guards against a root that falls just short of a whole number.
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<float>(surface / 6))));
    const glm::vec3 lo = k.center - k.halfSize;
    const glm::vec2 cell = glm::vec2(k.halfSize.x, k.halfSize.z) * (2.0f / static_cast<float>(n));
    // How far the eye is above or below the chunk's box, zero when level with it; `dz` below does
    // the same for one row of cells.
    const float dy = std::max(0.0f, std::abs(cameraPos_.y - k.center.y) - k.halfSize.y);
    for (int z = 0; z < n; ++z) {
      const float z0 = lo.z + cell.y * static_cast<float>(z);
      const float dz = std::max({0.0f, z0 - cameraPos_.z, cameraPos_.z - (z0 + cell.y)});
      // What remains of the squared reach for x. With reach 10, dy 6 and dz 0 this is 64, so the
      // row is within reach for 8 either side of the eye. For an eye at x = 20, a chunk starting
      // at 0 and cells 4 wide, that makes cells 3 up to but not including 7 detailed.
      const float left = detailReach * detailReach - dy * dy - dz * dz;
      // Both at n means no detailed cells: the detailed part is then empty and the plain part
      // takes the whole row as 0 to n.
      int from = n, to = n;  // the row's cells within reach
      if (left > 0.0f) {
        const float w = std::sqrt(left);
        from = std::clamp(static_cast<int>(std::floor((cameraPos_.x - w - lo.x) / cell.x)), 0, n);
        // Never below `from`, so a row whose reach misses the chunk gives an empty run and not a
        // negative one.
        to = std::clamp(static_cast<int>(std::ceil((cameraPos_.x + w - lo.x) / cell.x)), from, n);
      }
      const std::uint32_t row = first + static_cast<std::uint32_t>(z * n * 6);
      auto run = [&](int a, int e) {
        if (e > a) append(row + static_cast<std::uint32_t>(a * 6), static_cast<std::uint32_t>((e - a) * 6));
      };
      if (detailedPart) {
        run(from, to);
      } else {
        // These two runs and the detailed one cover each cell of the row exactly once, so nothing
        // is drawn twice or left open.
        run(0, from);
        run(to, n);
      }
    }
  };
  // The groups in drawing order, as kTerrainKeywords lists them.
  std::size_t groupEnd[4] = {};
  // A chunk within the detail's reach is visited in two groups, first for its detailed cells and
  // then for its plain ones with the skirts. The order must stay that of kTerrainKeywords, which
  // the draw loop indexes by the same g.
  for (int g = 0; g < 4; ++g) {
    const bool lit = g >= 2, detailed = g % 2 == 0;
    for (const ChunkDraw& d : chunks_) {
      if ((detailed && !d.detailed) || PointLit(d.chunk->center, d.chunk->radius) != lit) continue;
      const auto c = static_cast<std::size_t>(d.chunk - chunks.data());
      const int lod = chunkLods_[c];
      const TerrainBatch::Range r = b.ranges[c][static_cast<std::size_t>(lod)];
      const std::uint32_t surface = d.chunk->surfaceIndices[static_cast<std::size_t>(lod)];
      // A level's indices are the surface followed by four skirts of equal length: of 1920 indices
      // with 1536 for the surface, each skirt has 96, and side 2 starts at 1728. The sides must
      // come in the same order as `neighbours`.
      const std::uint32_t skirt = (r.count - surface) / 4;
      appendSurface(d, r.first, surface, detailed);
      if (detailed) continue;  // skirts are drawn plain
      // A skirt where a crack could open: against a neighbour drawn at another level, and at the
      // terrain's edge, which it closes off. An unseen neighbour lies wholly outside the view.
      for (std::size_t side = 0; side < 4; ++side) {
        const int n = d.chunk->neighbours[side];
        const int other = n < 0 ? -1 : chunkLods_[static_cast<std::size_t>(n)];
        if (n < 0 || (other >= 0 && other != lod))
          append(r.first + surface + static_cast<std::uint32_t>(side) * skirt, skirt);
      }
    }
    groupEnd[g] = frameIndices_.size();
  }
  // Nothing of this terrain is in view, so no GL state needs touching.
  if (frameIndices_.empty()) return;
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  const std::size_t bytes = frameIndices_.size() * sizeof(std::uint32_t);
  if (bytes > b.iboBytes) {
    // Sized to the list's capacity, which BatchFor reserved for the finest level of all chunks, so
    // later frames seldom need to grow it.
    b.iboBytes = std::max(bytes, frameIndices_.capacity() * sizeof(std::uint32_t));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.iboBytes), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frameIndices_.data());
  for (int g = 0; g < 4; ++g) {
    // groupEnd holds running totals, so a group spans from the end of the one before it to its
    // own; equal ends mean an empty group.
    const std::size_t first = g == 0 ? 0 : groupEnd[g - 1], count = groupEnd[g] - first;
    if (count == 0) continue;
    const Shader* s = m.GetShader()->Variant(kTerrainKeywords[g]);
    if (!gl::UseMaterial(m, 0, s)) continue;
    SetFrameUniforms(*s, 0);
    SetUniform(*s, 0, "u_origin", t.GetTransform().Position());
    glBindVertexArray(b.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, gl::BufferOffset(first * 4));
    gpu::CountDraw(static_cast<std::int64_t>(count / 3));
  }
}

void ScenePass::DrawBlobShadows() {
  if (RenderRegistry<BlobShadow>::Items().empty()) return;
  if (!gl::UseMaterial(shadow_, 0)) return;
  const Shader& s = *shadow_.GetShader();
  SetFrameUniforms(s, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Pulls the shadows slightly towards the eye in depth, so quads lying on the ground do not
  // flicker against it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  glDisable(GL_CULL_FACE);
  // All the shadows share one quad, bound once here; inside the loop just the two uniforms change.
  BindMesh(shadowQuad_, scratch_);
  const int opacity = s.Location(0, "u_opacity");
  const int model = s.Location(0, "u_model");
  for (BlobShadow* b : RenderRegistry<BlobShadow>::Items()) {
    // The size applies in the object's own space, ahead of its transform, with x and y of the size
    // spanning local x and z.
    const glm::mat4 m = glm::scale(b->GetTransform().LocalToWorld(), glm::vec3(b->size.x, 1.0f, b->size.y));
    if (!Visible(glm::vec3(m[3]), std::max(b->size.x, b->size.y), farClip_)) continue;
    // GL ignores a write to location -1, so a shader without one of these uniforms needs no test
    // here.
    glUniform1f(opacity, b->opacity);
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(m));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shadowQuad_.indices.size()), GL_UNSIGNED_INT, nullptr);
    gpu::CountDraw(shadowQuad_.TriangleCount());
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void ScenePass::DrawSprites() {
  // Camera-facing axes for particle quads.
  const glm::vec3 right(view_[0][0], view_[1][0], view_[2][0]);
  const glm::vec3 up(view_[0][1], view_[1][1], view_[2][1]);
  // Takes half-extents as axes and adds four corners and two triangles. `base` is read before the
  // corners go in, so the indices point at this quad's own vertices.
  auto quad = [&](const glm::vec3& c, const glm::vec3& ax, const glm::vec3& ay, const glm::vec4& color) {
    const auto base = static_cast<std::uint32_t>(sprites_.size());
    // Clamped so the byte cannot wrap, and shifted by 0.5 to round instead of cut: 0.5 becomes
    // 128.
    const glm::u8vec4 c8(glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f);
    sprites_.push_back({c - ax - ay, {0, 0}, c8});
    sprites_.push_back({c + ax - ay, {1, 0}, c8});
    sprites_.push_back({c + ax + ay, {1, 1}, c8});
    sprites_.push_back({c - ax + ay, {0, 1}, c8});
    spriteIndices_.insert(spriteIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  auto flush = [&](int mode, bool additive) {
    if (spriteIndices_.empty()) return;
    sprite_.SetInt("u_mode", mode);
    if (!gl::UseMaterial(sprite_, 0)) return;
    SetFrameUniforms(*sprite_.GetShader(), 0);
    // Both modes weight the sprite by its alpha; the additive one keeps the background at full
    // strength, so overlaps brighten.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    // Replaces the whole storage instead of overwriting it, so the driver need not wait for an
    // earlier draw that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites_.size() * sizeof(SpriteVertex)),
                 sprites_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteIndices_.size() * 4),
                 spriteIndices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(spriteIndices_.size()), GL_UNSIGNED_INT, nullptr);
    gpu::CountDraw(static_cast<std::int64_t>(spriteIndices_.size() / 3));
    glBindVertexArray(0);
    sprites_.clear();
    spriteIndices_.clear();
  };
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Alpha-blended systems first, then additive ones, so each blend mode takes a single draw.
  for (bool additive : {false, true}) {
    for (ParticleSystem* p : RenderRegistry<ParticleSystem>::Items()) {
      if (p->additive != additive) continue;
      for (const ParticleSystem::Particle& q : p->Particles()) {
        const float h = p->SizeOf(q) * 0.5f;
        quad(p->WorldPosition(q), right * h, up * h, p->ColorOf(q));
      }
    }
    flush(0, additive);
  }
  // Trails: ribbons that turn about their own line to face the camera.
  const double now = Time::GameTime();
  for (TrailRenderer* t : RenderRegistry<TrailRenderer>::Items()) {
    const int n = t->PointCount();
    if (n < 1) continue;
    const glm::vec3 head = t->GetTransform().Position();
    t->PointsToDraw(head, trailPoints_, cameraPos_, pixelsPerMetre_);
    // Entries of trailPoints_ below n are stored points; n itself stands for the head, at the
    // object's current position.
    auto at = [&](std::size_t i) {
      return trailPoints_[i] < n ? t->PointAt(trailPoints_[i]).position : head;
    };
    // Trails share one vertex buffer, so each notes where its own vertices begin.
    const auto first = static_cast<std::uint32_t>(sprites_.size());
    const std::size_t drawn = trailPoints_.size();
    for (std::size_t i = 0; i < drawn; ++i) {
      const int k = trailPoints_[i];
      const glm::vec3 p = at(i);
      const double born = k < n ? t->PointAt(k).born : now;
      const glm::vec3 next = i + 1 < drawn ? at(i + 1) : p;
      const glm::vec3 prev = i > 0 ? at(i - 1) : p;
      // Direction from the previous point to the next one; at either end the point stands in for
      // its missing neighbour, which leaves a one-sided direction.
      glm::vec3 along = next - prev;
      // Points that coincide give no direction, so the object's forward is used in its place.
      if (glm::dot(along, along) < 1e-10f) along = t->GetTransform().Forward();
      glm::vec3 side = glm::cross(along, p - cameraPos_);
      const float len = glm::length(side);
      // Where the ribbon runs straight at the eye the cross product vanishes, and the camera's
      // right axis keeps the width defined.
      side = len > 1e-6f ? side / len : right;
      // Runs from 0 at birth to 1 at the end of the trail's time, and counts as 1 when that time
      // is not positive. A point born 0.5 ago in a trail of time 2 has age 0.25; with widths from
      // 0.4 to 0 it is 0.3 wide, so w is 0.15.
      const float age =
          t->time > 0 ? std::clamp(static_cast<float>((now - born) / t->time), 0.0f, 1.0f) : 1.0f;
      const float w = (t->startWidth + (t->endWidth - t->startWidth) * age) * 0.5f;
      const glm::vec4 color = t->startColor + (t->endColor - t->startColor) * age;
      const glm::u8vec4 c8(glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f);
      // Uses the point's own index, not its place among the drawn ones, so leaving points out does
      // not shift the texture along the ribbon. The head gets 1.
      const float v = static_cast<float>(k) / static_cast<float>(n);
      sprites_.push_back({p - side * w, {0, v}, c8});
      sprites_.push_back({p + side * w, {1, v}, c8});
    }
    // Joins each pair of neighbouring points, two vertices apiece, into a quad. Written as k + 1 <
    // drawn because drawn - 1 would wrap around at zero.
    for (std::size_t k = 0; k + 1 < drawn; ++k) {
      const std::uint32_t a = first + static_cast<std::uint32_t>(2 * k);
      spriteIndices_.insert(spriteIndices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  flush(1, false);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Renders one frame. The order matters throughout: camera state before any culling, lights before
// items are collected because AddItem tests them, and sorting before the matrices are uploaded.
void ScenePass::Draw(const Camera& camera, RenderTexture& target) {
  const Transform& t = camera.GetTransform();
  cameraPos_ = t.Position();
  farClip_ = camera.farClip;
  env_ = &RenderSettings::Current();
  const glm::vec3 forward = t.Forward();
  view_ = glm::lookAt(cameraPos_, cameraPos_ + forward, t.Up());
  const float aspect = static_cast<float>(target.Width()) / static_cast<float>(std::max(1, target.Height()));
  proj_ = glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
  viewProj_ = proj_ * view_;
  // Pixels covered by a length of one at distance one: a 1080 high target with a 90 degree view
  // gives 540, so at distance 10 it covers 54.
  pixelsPerMetre_ = 0.5f * static_cast<float>(target.Height()) * proj_[1][1];
  // Frustum planes, normals pointing inwards.
  const glm::mat4 m = glm::transpose(viewProj_);
  planes_[0] = m[3] + m[0];
  planes_[1] = m[3] - m[0];
  planes_[2] = m[3] + m[1];
  planes_[3] = m[3] - m[1];
  planes_[4] = m[3] + m[2];
  planes_[5] = m[3] - m[2];
  // Unit normals make the plane test in Visible a true distance, comparable with a radius.
  for (auto& p : planes_)
    p /= glm::length(glm::vec3(p));

  // Lights: the first directional one is the sun; the nearest point lights in range of the view.
  sunDir_ = glm::normalize(glm::vec3(0.4f, 0.8f, 0.3f));
  sunColor_ = glm::vec3(1.0f);
  bool haveSun = false;
  pointCount_ = 0;
  float pointDist[Light::kMaxPointLights];
  for (Light* l : RenderRegistry<Light>::Items()) {
    if (l->type == LightType::Directional) {
      if (haveSun) continue;
      haveSun = true;
      // The light shines along its forward axis, while sunDir_ points back towards it.
      sunDir_ = -l->GetTransform().Forward();
      sunColor_ = l->color * l->intensity;
      continue;
    }
    const glm::vec3 p = l->GetTransform().Position();
    // A light whose reach lies wholly outside the view lights nothing that is drawn.
    if (l->range <= 0 || !Visible(p, l->range, farClip_)) continue;
    // Measured to the edge of the light's range, so a far light with a long reach can outrank a
    // near, small one; negative with the eye inside the range.
    const float d = glm::length(p - cameraPos_) - l->range;
    int slot = pointCount_ < Light::kMaxPointLights ? pointCount_++ : -1;
    // With all slots taken, a light replaces the farthest one held if it is nearer. With three
    // slots holding 3, 8 and 5, one at 6 replaces the 8 and one at 9 is dropped.
    if (slot < 0) {
      int worst = 0;
      for (int k = 1; k < Light::kMaxPointLights; ++k)
        if (pointDist[k] > pointDist[worst]) worst = k;
      if (pointDist[worst] <= d) continue;
      slot = worst;
    }
    pointDist[slot] = d;
    pointPos_[slot] = p;
    // The range travels in w, where PointLit reads it, and is kept above zero.
    pointColor_[slot] = glm::vec4(l->color * l->intensity, std::max(0.01f, l->range));
  }
  for (int k = pointCount_; k < Light::kMaxPointLights; ++k) {
    pointPos_[k] = glm::vec3(0.0f);
    pointColor_[k] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
  glViewport(0, 0, target.Width(), target.Height());
  // glClear obeys the scissor test and the depth mask, so both are reset ahead of it.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // The sky fills every pixel the scene leaves, so only a broken sky, or one left out where the ground
  // should hide it, needs the colour cleared (for the odd pixel the near plane cuts from the ground).
  FindHidingGrounds(camera.nearClip);
  const bool skyCovers = !sky_.GetShader()->IsPlaceholder() && hidingGrounds_.empty();
  glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
  glClear(skyCovers ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);

  items_.clear();
  CollectMeshes();
  CollectTerrainObjects();
  // Brings equal material, mesh and lighting together so they can form batches, nearest item first
  // within each. std::less is used because a plain < on unrelated pointers guarantees no
  // consistent order.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.material != b.material) return std::less<const Material*>{}(a.material, b.material);
    if (a.mesh != b.mesh) return std::less<const Mesh*>{}(a.mesh, b.mesh);
    if (a.pointLit != b.pointLit) return b.pointLit;
    return a.distance < b.distance;
  });
  batches_.clear();
  // Cuts the sorted list into half-open ranges: items A, A, B become [0, 2) and [2, 3). A batch's
  // distance is that of its first, nearest item.
  for (std::size_t i = 0; i < items_.size();) {
    std::size_t end = i + 1;
    while (end < items_.size() && items_[end].mesh == items_[i].mesh &&
           items_[end].material == items_[i].material && items_[end].pointLit == items_[i].pointLit)
      ++end;
    batches_.push_back({i, end, items_[i].distance});
    i = end;
  }
  // Reorders the batches and not the items, so their ranges still match the matrices uploaded
  // next.
  std::sort(batches_.begin(), batches_.end(),
            [](const Batch& a, const Batch& b) { return a.distance < b.distance; });
  UploadInstances();
  // Meshes before the ground they stand on, the sky last: each covers what comes after it.
  DrawItems(false);
  DrawTerrain();
  DrawSky();
  DrawBlobShadows();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces still test against the opaque depth but write none, so they do not cut
  // out what is drawn after them.
  glDepthMask(GL_FALSE);
  DrawItems(true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  DrawSprites();
  // Leaves culling, depth test, blending and program off for whatever draws next; the target's
  // framebuffer and viewport stay set.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(0);
}

}  // namespace platform::render
