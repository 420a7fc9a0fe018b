#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_registry.h"
#include "platform/render/texture.h"

namespace platform::render {

// One ground texture of the terrain, blended in by its channel of the splat map.
struct TerrainLayer {
  std::string texture;     // below content/textures; empty: plain colour
  glm::vec4 color{1.0f};   // tints the texture
  float tileSize = 12.0f;  // metres one repeat of the texture covers
};

// A kind of tree or detail object: the mesh and material every instance of it shares.
struct TerrainPrototype {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
};

// One placed tree or detail object. Its position is stored as fractions of the terrain size.
struct TerrainInstance {
  glm::vec3 position{0.0f};  // 0..1 along x, y (of the height) and z
  float widthScale = 1.0f;
  float heightScale = 1.0f;
  float rotation = 0.0f;  // degrees about world up
  int prototypeIndex = 0;
};

// A height-field ground. Its object's position is the corner of the smallest x and z; it covers
// size.x by size.z metres and rises up to size.y metres above that corner. Drawn in chunks whose
// level of detail falls with distance; trees and detail objects are drawn instanced, each kind up
// to its own distance.
class Terrain : public Component {
 public:
  static constexpr int kMaxLayers = 4;
  static constexpr int kLodLevels = 4;

  glm::vec3 size{1000.0f, 200.0f, 1000.0f};  // metres

  // Drawing knobs (the quality settings write them).
  float treeDistance = 800.0f;           // metres beyond which trees are not drawn
  float treeBillboardDistance = 100.0f;  // metres (kept for the quality settings)
  float treeCrossFadeLength = 40.0f;     // metres (kept for the quality settings)
  int treeMaximumFullLODCount = 50;      // (kept for the quality settings)
  float detailObjectDistance = 100.0f;   // metres beyond which detail objects are not drawn
  float heightmapPixelError = 5.0f;      // larger: coarser chunks nearer the camera
  int heightmapMaximumLOD = 0;           // the finest level used (0 = full resolution)
  float basemapDistance = 1000.0f;       // metres (kept for the quality settings)

  // Scene data's ground: files below content/textures, read when the terrain is enabled. Empty: the
  // heights stay as set or generated, the layer weights come from height and slope.
  std::string heightmap;  // as for LoadHeightmap, flat on a bad file
  std::string splatmap;   // RGBA PNG of layer weights, as for SetSplat

  std::vector<TerrainLayer> layers;  // up to kMaxLayers

  // Close-up ground detail: an RGBA picture below content/textures with one pattern per layer in its
  // channels (128 leaves the colour as it is), tiled every groundDetailTileSize metres. It scales each
  // layer's colour near the camera and fades out by groundDetailDistance, so far ground shows no
  // tiling. Empty: no detail.
  std::string groundDetailTexture;
  float groundDetailTileSize = 8.0f;     // metres one repeat covers
  float groundDetailDistance = 150.0f;   // metres from the camera where the detail has gone
  glm::vec4 groundDetailStrength{1.0f};  // per layer: 0 none, 1 the picture's own contrast
  std::vector<TerrainPrototype> treePrototypes;
  std::vector<TerrainInstance> treeInstances;
  std::vector<TerrainPrototype> detailPrototypes;
  std::vector<TerrainInstance> detailInstances;

  Terrain();
  ~Terrain() override;

  // Heights as resolution x resolution samples in 0..1 (of size.y), rows along z. Resolution must
  // be 2^n + 1 of at least 3; anything else is refused with an error line.
  bool SetHeights(int resolution, std::vector<float> heights);
  // Reads a square 16-bit (or 8-bit) grey PNG of 2^n + 1 pixels a side, at most the heightmap limit of
  // content_images. On a bad file: one error line
  // naming it, and the terrain stays as it was, or with `flatOnFault` turns flat at world height 0
  // (as near as its corner allows), the stand-in scene data gets.
  bool LoadHeightmap(const std::filesystem::path& file, bool flatOnFault = false);
  // Reads layer weights from an RGBA PNG (rows along z). On a bad file: one error line naming it, and
  // the weights stay as they were.
  bool LoadSplatmap(const std::filesystem::path& file);
  // Rolling hills from seeded noise: `resolution` as for SetHeights.
  void GenerateHeights(int resolution, std::uint32_t seed, float roughness = 0.5f);
  int Resolution() const { return resolution_; }
  const std::vector<float>& Heights() const { return heights_; }

  // World Y of the ground at world (x, z), interpolated; clamped to the terrain's edge outside it.
  float SampleHeight(float x, float z) const;
  // Unit normal of the ground at world (x, z).
  glm::vec3 SampleNormal(float x, float z) const;
  // World Y below which no drawn ground lies anywhere.
  float LowestGround() const;
  // World Y above which no drawn ground lies at world (x, z), at whatever level of detail it is drawn.
  float HighestGroundAt(float x, float z) const;
  // World Y above which no ground is drawn within `reach` metres along x and z of the camera at `eye`,
  // each chunk there at the level of detail its distance to the eye gives it. Where the eye's cell at
  // a coarse level reaches a hilltop, only the level drawn counts, and only the ground near the eye.
  float DrawnGroundTopNear(const glm::vec3& eye, float reach) const;

  // Layer weights per texel (RGBA = layers 0..3), rows along z. Without one the terrain makes its own
  // from height and slope.
  void SetSplat(int width, int height, std::vector<glm::u8vec4> weights);

  // For the renderer.
  // The sides of a chunk, in the order its skirts and neighbours are listed.
  enum ChunkSide { kLowZ, kHighZ, kLowX, kHighX };
  struct Chunk {
    glm::vec3 center;  // world metres
    float radius;
    glm::vec3 halfSize{0.0f};  // of the chunk's bounding box about `center`, metres
    // Each level's mesh lists its surface's indices first, then its four skirts, equal in size, in
    // ChunkSide order. Chunks side by side at the same level share their edge's vertices exactly,
    // so a skirt is only needed against a neighbour drawn at another level, or at the terrain's edge.
    std::array<std::shared_ptr<Mesh>, kLodLevels> lods;
    std::array<std::uint32_t, kLodLevels> surfaceIndices{};
    std::array<int, 4> neighbours{-1, -1, -1, -1};  // chunk indices by ChunkSide, -1 past the edge
    // Metres from `eye` to the chunk's bounds, 0 inside them: what its level of detail follows.
    float DistanceFrom(const glm::vec3& eye) const {
      return std::max(0.0f, glm::length(center - eye) - radius);
    }
    // Metres from `eye` to the nearest point of the chunk's bounding box, 0 inside it: never more than
    // any of its ground lies away, and closer to it than DistanceFrom.
    float BoxDistanceFrom(const glm::vec3& eye) const {
      return glm::length(glm::max(glm::abs(eye - center) - halfSize, glm::vec3(0.0f)));
    }
  };
  const std::vector<Chunk>& Chunks() const;
  // Changes whenever Chunks() holds new meshes; unique across all terrains, never 0 once built.
  std::uint64_t ChunkSerial() const { return chunkSerial_; }
  Material& GroundMaterial() const { return *material_; }
  // Layer weights at a point given as fractions (0..1) of the terrain along x and z.
  glm::u8vec4 SplatAt(float u, float v) const;
  // Level of detail for a chunk at `distance` metres from the camera.
  int LodFor(float distance) const;

  // The ground detail as the renderer draws it. `reach` is 0 (and `texture` null) when there is none to
  // draw: no picture, a picture that failed to load, the lowest graphics quality level (which keeps the
  // cheapest ground), or a tile size or distance that is not a positive number (one error line).
  struct GroundDetailDraw {
    const Texture* texture = nullptr;  // kept alive by the texture cache
    float reach = 0.0f;                // metres from the camera where the detail has gone
    float tileSize = 1.0f;             // metres
    glm::vec4 strength{0.0f};          // per layer, 0..4
  };
  GroundDetailDraw GroundDetailToDraw() const;

  // The first live terrain, or nullptr.
  static Terrain* Active();

 protected:
  void OnEnable() override;
  void OnDisable() override { RenderRegistry<Terrain>::Remove(this); }

 private:
  float HeightSample(int x, int z) const;
  // World (x, z) in height samples from the first, clamped to the grid.
  glm::vec2 GridAt(float x, float z) const;
  void Rebuild() const;
  void GenerateSplat() const;
  // One error line for a heightmap that cannot be used; with `flatOnFault` the flat stand-in ground.
  bool RefuseHeightmap(const std::string& file, const std::string& fault, bool flatOnFault);

  std::string loadedHeightmap_, loadedSplatmap_;
  int resolution_ = 0;
  std::vector<float> heights_;
  std::vector<glm::u8vec4> splat_;
  int splatWidth_ = 0, splatHeight_ = 0;
  mutable bool splatGenerated_ = false;
  bool customSplat_ = false;
  mutable std::vector<Chunk> chunks_;
  mutable bool dirty_ = true;
  mutable std::uint64_t chunkSerial_ = 0;
  mutable glm::vec3 builtOrigin_{0.0f};
  mutable glm::vec3 builtSize_{0.0f};
  mutable float lowest_ = 0.0f;  // of heights_, as built
  std::shared_ptr<Material> material_;
  mutable std::string loadedDetail_;
  mutable std::weak_ptr<Texture> detail_;      // the cache owns it, so a new GL context loads it anew
  mutable glm::vec2 loggedDetailFault_{1.0f};  // the tile size and distance last logged as bad
};

}  // namespace platform::render
