#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/terrain.h"

namespace platform::render {

class Camera;
class RenderTexture;
class Shader;

// The 3D part of a frame (GL only): sky, terrain, meshes batched by mesh and material, trees and
// detail objects, blob shadows, particles and trails, culled by distance and view frustum.
class ScenePass {
 public:
  ScenePass();
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  void Draw(const Camera& camera, RenderTexture& target);

 private:
  struct Item {
    const Mesh* mesh;
    const Material* material;
    glm::mat4 model;
    float distance;  // metres from the eye to the near side of its bounds
    bool pointLit;   // inside some point light's range
  };
  // A run of items drawn with one instanced call.
  struct Batch {
    std::size_t first, end;
    float distance;  // of its nearest item
  };
  struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::u8vec4 color;
  };

  void SetFrameUniforms(const Shader& shader, int pass) const;
  void CollectMeshes();
  void CollectTerrainObjects();
  void DrawItems(bool transparent);
  void DrawSky();
  void FindHidingGrounds(float nearClip);
  void FindSkyRuns(const glm::mat4& invViewProj);
  void DrawTerrain();
  void DrawBlobShadows();
  void DrawSprites();
  bool Visible(const glm::vec3& center, float radius, float maxDistance) const;
  bool PointLit(const glm::vec3& center, float radius) const;
  void AddItem(const Mesh* mesh, const Material* material, const glm::mat4& model, const glm::vec3& center,
               float radius);
  void BindInstances(std::size_t first);
  void UploadInstances();

  // Frame state.
  glm::mat4 view_{1.0f}, proj_{1.0f}, viewProj_{1.0f};
  glm::vec3 cameraPos_{0.0f};
  float farClip_ = 1000.0f;
  float pixelsPerMetre_ = 1.0f;  // on screen, of something 1 m from the eye
  static constexpr float kLodPixels = 1.5f;
  glm::vec4 planes_[6];
  const Environment* env_ = nullptr;  // looked up once a frame: finding it walks the whole world
  glm::vec3 sunDir_{0, 1, 0};
  glm::vec3 sunColor_{1.0f};
  int pointCount_ = 0;
  glm::vec3 pointPos_[4];
  glm::vec4 pointColor_[4];  // rgb * intensity, range

  std::vector<int> trailPoints_;  // the points of the trail being drawn
  std::vector<Item> items_;
  std::vector<Batch> batches_;
  struct ChunkDraw {
    const Terrain::Chunk* chunk;
    float distance;
    bool detailed;  // some of its ground may lie within the ground detail's reach
  };
  std::vector<ChunkDraw> chunks_;
  std::vector<std::int8_t> chunkLods_;  // per chunk of the terrain being drawn: its level, -1 unseen
  // Ground that hides the sky behind it this frame: a terrain the eye is above and over.
  struct HidingGround {
    glm::vec2 min, max;  // world x and z of its area
    float lowest;        // world y of its lowest ground
  };
  static constexpr std::size_t kMaxHidingGrounds = 8;  // one bit each per sky grid point
  std::vector<HidingGround> hidingGrounds_;
  // The sky grid's cells the ground does not wholly hide, as runs of cells along its rows.
  static constexpr int kSkyCellsX = 32, kSkyCellsY = 18;
  std::vector<std::uint8_t> skyPointHidden_;  // per grid point: bit g set if ground g hides its ray
  std::vector<std::int32_t> skyRunCounts_;    // indices per run
  std::vector<const void*> skyRunStarts_;     // byte offsets of runs in the grid's index buffer
  std::int64_t skyTriangles_ = 0;
  // One terrain's chunks at every level of detail in one vertex buffer, so all its visible chunks
  // draw in one call (two where point lights reach some).
  struct TerrainBatch {
    const Terrain* terrain = nullptr;
    std::uint64_t serial = 0;  // the terrain's ChunkSerial when built
    std::uint32_t generation = 0;
    std::uint32_t vao = 0, vbo = 0, ibo = 0;
    std::size_t iboBytes = 0;
    std::vector<std::uint32_t> indices;  // every chunk's every level, vertex offsets applied
    struct Range {
      std::uint32_t first, count;
    };
    std::vector<std::array<Range, Terrain::kLodLevels>> ranges;  // [chunk][level of detail]
    bool seen = false;
  };
  TerrainBatch& BatchFor(const Terrain& terrain);
  // `detailReach`: metres from the camera within which the ground takes the detailed variant.
  void DrawTerrainBatch(TerrainBatch& batch, const Terrain& terrain, Material& material, float detailReach);
  std::vector<TerrainBatch> terrainBatches_;
  std::vector<std::uint32_t> frameIndices_;
  std::vector<glm::mat4> instances_;
  std::vector<SpriteVertex> sprites_;
  std::vector<std::uint32_t> spriteIndices_;
  std::vector<std::uint8_t> scratch_;

  std::uint32_t instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  std::uint32_t spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
  Material sky_{"sky"};
  Material sun_{"sun"};
  Mesh skyGrid_;  // the screen in clip space, fine enough for the sky's slow gradients
  Mesh sunQuad_;
  Material sprite_{"particle"};
  Material shadow_{"blob_shadow"};
  Mesh shadowQuad_;
};

}  // namespace platform::render
