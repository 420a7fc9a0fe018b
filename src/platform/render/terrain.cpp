/*
 * Keeps a square grid of heights from 0 to 1, scaled by size and placed at the owner's position,
 * and answers questions about the ground and builds its meshes from it. New heights or layer
 * weights only mark the terrain dirty; Chunks rebuilds when it is next asked and finds the terrain
 * dirty, moved or resized. Rebuild cuts the grid into chunks, each meshed at every level of
 * detail, with layer weights stored on the vertices. Weights are derived from height and slope
 * unless a splat map was supplied. Height queries such as SampleHeight read the samples directly,
 * while those that depend on built data call Chunks first.
 */
#include "platform/render/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/data/content_image.h"
#include "platform/data/scene_loader.h"
#include "platform/render/render_settings.h"

namespace platform::render {
namespace {

// Counted in cells, not samples. A grid of 65 samples has 64 cells and so 4 chunks a side, and
// neighbouring chunks share the samples along their common edge.
constexpr int kChunkCells = 16;
constexpr float kSkirtBelowCrack = 1.0f;  // metres a skirt reaches past the lowest edge it must meet
// Height samples between vertices at a level of detail: doubling per level, never past a chunk.
constexpr int LodStep(int lod, int chunkCells) {
  // Both values are powers of two, so a step divides its chunk evenly: 16 cells give 1, 2, 4, 8,
  // 16, and 2 cells give 1, 2, 2.
  return std::min(1 << lod, chunkCells);
}

bool ValidResolution(int r) {
  // True when r - 1 is a power of two of at least 2. For 65, 64 & 63 is 0; for 64, 63 & 62 is 62,
  // so it is refused. Chunking and level steps rely on this.
  return r >= 3 && ((r - 1) & (r - 2)) == 0;
}

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so the same inputs give the same ground everywhere.
  std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
float ValueNoise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  // Goes through a signed integer because converting a negative float straight to unsigned is
  // undefined. -1 becomes the largest value, and adding 1 wraps it to 0, the right neighbour.
  const auto ix = static_cast<std::uint32_t>(static_cast<std::int32_t>(fx));
  const auto iy = static_cast<std::uint32_t>(static_cast<std::int32_t>(fy));
  const float tx = x - fx, ty = y - fy;
  // Eases the blend so its slope is zero at lattice points and no creases show there: 0.25 becomes
  // about 0.156, and 0.5 stays 0.5.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  auto v = [&](std::uint32_t a, std::uint32_t b) {
    return static_cast<float>(Hash(a, b, seed) & 0xffff) / 65535.0f;
  };
  const float a = v(ix, iy), b = v(ix + 1, iy), c = v(ix, iy + 1), d = v(ix + 1, iy + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace

// The layer order must match the channels GenerateSplat writes: grass, rock, sand, snow.
Terrain::Terrain() : material_(std::make_shared<Material>("terrain")) {
  layers = {{"", {0.33f, 0.52f, 0.24f, 1}, 12.0f},
            {"", {0.47f, 0.44f, 0.40f, 1}, 16.0f},
            {"", {0.76f, 0.70f, 0.52f, 1}, 10.0f},
            {"", {0.95f, 0.96f, 0.98f, 1}, 20.0f}};
  // Gives every terrain a valid grid from the start, so queries never meet an empty height array.
  GenerateHeights(65, 1, 0.0f);
}

Terrain::~Terrain() {
  // Without this the registry would keep a dangling pointer that Active could return.
  RenderRegistry<Terrain>::Remove(this);
}

// Checks everything before changing anything, so a refused call leaves the old ground in place.
bool Terrain::SetHeights(int resolution, std::vector<float> heights) {
  if (!ValidResolution(resolution) || heights.size() != static_cast<std::size_t>(resolution) * resolution) {
    log::Error("terrain " + (Owner().Name()) + ": heights must be (2^n+1)^2 samples, got resolution " +
               std::to_string(resolution) + " with " + std::to_string(heights.size()) + " samples");
    return false;
  }
  // Clamping alone would let NaN through, and it would then spread into heights, normals and
  // bounds, so values that are not finite become 0.
  for (auto& h : heights)
    h = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
  resolution_ = resolution;
  heights_ = std::move(heights);
  dirty_ = true;
  // Derived weights depend on the heights and must be made again; supplied ones are kept.
  if (!customSplat_) splatGenerated_ = false;
  return true;
}

// Always returns false, so a loader can log, fall back and report failure in one statement.
bool Terrain::RefuseHeightmap(const std::string& file, const std::string& fault, bool flatOnFault) {
  log::Error("terrain heightmap " + file + ": " + fault +
             (flatOnFault ? "; a flat ground at height 0 stands in" : "; heights unchanged"));
  if (flatOnFault) {
    // Flyable and in step with the physics ground, which goes flat at world height 0 as well.
    constexpr int kFlat = 33;
    const float y = Owner().GetTransform().Position().y;
    // Finds the fraction that puts the surface at world height 0. With the owner at y = -20 and
    // size.y = 100 it is 0.2, and -20 + 0.2 * 100 = 0. An owner above 0 clamps to 0, leaving the
    // ground at the owner's own height.
    const float h = size.y > 0.0f && std::isfinite(y) ? std::clamp(-y / size.y, 0.0f, 1.0f) : 0.0f;
    SetHeights(kFlat, std::vector<float>(static_cast<std::size_t>(kFlat) * kFlat, h));
  }
  return false;
}

bool Terrain::LoadHeightmap(const std::filesystem::path& file, bool flatOnFault) {
  namespace images = content_images;
  images::Picture picture;
  std::string fault;
  if (!images::Load(file, images::Kind::Heightmap, images::Format::Grey16, picture, &fault))
    return RefuseHeightmap(file.string(), fault, flatOnFault);
  // An empty string means the shape is fine.
  if (fault = images::HeightmapShapeFault(picture.width, picture.height); !fault.empty())
    return RefuseHeightmap(file.string(), fault, flatOnFault);
  // Maps 0 to 65535 onto 0 to 1. Only the width is passed on, and SetHeights checks that the
  // samples make a full square of it.
  std::vector<float> heights(picture.grey16.size());
  for (std::size_t i = 0; i < heights.size(); ++i)
    heights[i] = static_cast<float>(picture.grey16[i]) / 65535.0f;
  return SetHeights(picture.width, std::move(heights));
}

bool Terrain::LoadSplatmap(const std::filesystem::path& file) {
  namespace images = content_images;
  images::Picture picture;
  std::string fault;
  if (!images::Load(file, images::Kind::SplatMap, images::Format::Rgba8, picture, &fault)) {
    log::Error("terrain splat map " + file.string() + ": " + fault + "; weights unchanged");
    return false;
  }
  std::vector<glm::u8vec4> weights(static_cast<std::size_t>(picture.width) *
                                   static_cast<std::size_t>(picture.height));
  // Each pixel's four bytes become one weight vector, red for the first layer through alpha for
  // the fourth.
  std::memcpy(weights.data(), picture.rgba.data(), weights.size() * 4);
  SetSplat(picture.width, picture.height, std::move(weights));
  return true;
}

void Terrain::OnEnable() {
  // Loaded once per file name, so switching the object off and on again costs nothing.
  std::string fault;
  if (heightmap != loadedHeightmap_) {
    // Recorded before loading, so a broken file is reported once and tried again only after the
    // name changes. Clearing the name keeps the present heights.
    loadedHeightmap_ = heightmap;
    if (!heightmap.empty()) {
      if (const auto file = content_images::TextureFile(heightmap, &fault))
        LoadHeightmap(*file, true);
      else
        RefuseHeightmap(heightmap, fault, true);
    }
  }
  if (splatmap != loadedSplatmap_) {
    loadedSplatmap_ = splatmap;
    if (!splatmap.empty()) {
      if (const auto file = content_images::TextureFile(splatmap, &fault))
        LoadSplatmap(*file);
      else
        log::Error("terrain splat map " + splatmap + ": " + fault + "; weights unchanged");
    }
  }
  // Comes after loading, so the terrain joins the registry with its ground already in place.
  RenderRegistry<Terrain>::Add(this);
}

void Terrain::GenerateHeights(int resolution, std::uint32_t seed, float roughness) {
  if (!ValidResolution(resolution)) resolution = 65;
  std::vector<float> h(static_cast<std::size_t>(resolution) * resolution);
  for (int z = 0; z < resolution; ++z)
    for (int x = 0; x < resolution; ++x) {
      // The grid spans 4 noise cells whatever its resolution, so one seed gives the same hills at
      // 65 samples as at 257, only sampled more finely.
      const float u = static_cast<float>(x) / static_cast<float>(resolution - 1) * 4.0f;
      const float v = static_cast<float>(z) / static_cast<float>(resolution - 1) * 4.0f;
      float sum = 0, amp = 1, norm = 0, freq = 1;
      // Five layers of noise, each twice as fine as the last and with its own seed. Roughness sets
      // how much strength each keeps, from 0.35 to 0.65 of the one before; dividing by norm brings
      // the sum back to 0 to 1.
      for (int o = 0; o < 5; ++o) {
        sum += ValueNoise(u * freq, v * freq, seed + static_cast<std::uint32_t>(o)) * amp;
        norm += amp;
        amp *= 0.35f + 0.3f * std::clamp(roughness, 0.0f, 1.0f);
        freq *= 2.0f;
      }
      const float n = sum / norm;
      // Stretches the middle of the range: 0.5 becomes 0.28, and everything up to 0.3 becomes flat
      // ground at 0.
      h[static_cast<std::size_t>(z * resolution + x)] = std::clamp((n - 0.3f) * 1.4f, 0.0f, 1.0f);
    }
  resolution_ = resolution;
  heights_ = std::move(h);
  dirty_ = true;
  if (!customSplat_) splatGenerated_ = false;
}

// Positions past the border repeat the edge sample, which lets slope code ask for x - 1 and x + 1
// without checks.
float Terrain::HeightSample(int x, int z) const {
  x = std::clamp(x, 0, resolution_ - 1);
  z = std::clamp(z, 0, resolution_ - 1);
  return heights_[static_cast<std::size_t>(z * resolution_ + x)];
}

// Converts world x and z to sample coordinates, with z in the result's y. With the owner at 0,
// size.x = 100 and 65 samples, x = 25 gives 16. Points outside are pulled to the border. Only the
// owner's position counts, not its rotation, and size.x and size.z must not be 0.
glm::vec2 Terrain::GridAt(float x, float z) const {
  const glm::vec3 origin = Owner().GetTransform().Position();
  const float cells = static_cast<float>(resolution_ - 1);
  return glm::clamp((glm::vec2(x, z) - glm::vec2(origin.x, origin.z)) / glm::vec2(size.x, size.z) * cells,
                    0.0f, cells);
}

float Terrain::SampleHeight(float x, float z) const {
  const glm::vec3 origin = Owner().GetTransform().Position();
  const glm::vec2 grid = GridAt(x, z);
  const float gx = grid.x, gz = grid.y;
  // On the far border the coordinate equals the last sample, so the cell is held one short and the
  // blend factor becomes 1: at 64 of 64, cell 63 with tx = 1.
  const int ix = std::min(static_cast<int>(gx), resolution_ - 2),
            iz = std::min(static_cast<int>(gz), resolution_ - 2);
  const float tx = gx - static_cast<float>(ix), tz = gz - static_cast<float>(iz);
  const float a = HeightSample(ix, iz), b = HeightSample(ix + 1, iz);
  const float c = HeightSample(ix, iz + 1), d = HeightSample(ix + 1, iz + 1);
  // Blends all four corners smoothly. The drawn cell is two flat triangles, so the two can differ
  // slightly inside a cell.
  const float h = (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
  return origin.y + h * size.y;
}

float Terrain::LowestGround() const {
  // Called for its effect: it brings builtOrigin_ and lowest_ up to date before they are read.
  Chunks();
  return builtOrigin_.y + lowest_ * size.y;
}

float Terrain::HighestGroundAt(float x, float z) const {
  // Any level of detail may be drawn there, so take the highest corner of the cell around the point at
  // each level: the ground drawn over a cell never rises above its corners.
  const int cells = resolution_ - 1;
  const glm::vec2 grid = GridAt(x, z);
  const int ix = std::min(static_cast<int>(grid.x), cells - 1),
            iz = std::min(static_cast<int>(grid.y), cells - 1);
  float top = 0.0f;
  for (int lod = 0; lod < kLodLevels; ++lod) {
    const int step = LodStep(lod, std::min(kChunkCells, cells));
    // Integer division finds the coarse cell's first corner: cell 13 at step 4 gives 12, and the
    // opposite corner is 16.
    const int x0 = ix / step * step, z0 = iz / step * step;
    const int x1 = std::min(x0 + step, cells), z1 = std::min(z0 + step, cells);
    top = std::max(
        {top, HeightSample(x0, z0), HeightSample(x1, z0), HeightSample(x0, z1), HeightSample(x1, z1)});
  }
  return Owner().GetTransform().Position().y + top * size.y;
}

float Terrain::DrawnGroundTopNear(const glm::vec3& eye, float reach) const {
  // The ground over a cell is two flat triangles, never above the higher of their planes, and a plane
  // rises at most its slope times `reach` from the eye to anywhere within reach. Every cell the square
  // around that circle touches counts.
  const std::vector<Chunk>& chunks = Chunks();
  const int cells = resolution_ - 1;
  const int chunkCells = std::min(kChunkCells, cells), perSide = cells / chunkCells;
  const glm::vec2 cell(size.x / static_cast<float>(cells), size.z / static_cast<float>(cells));
  const glm::vec2 at = GridAt(eye.x, eye.z);
  // Both corners are clamped to the grid, so an eye beside the terrain still examines the nearest
  // border cells.
  const glm::vec2 lo = GridAt(eye.x - reach, eye.z - reach), hi = GridAt(eye.x + reach, eye.z + reach);
  float top = 0.0f;
  for (int iz = std::min(static_cast<int>(lo.y), cells - 1);
       iz <= std::min(static_cast<int>(hi.y), cells - 1); ++iz)
    for (int ix = std::min(static_cast<int>(lo.x), cells - 1);
         ix <= std::min(static_cast<int>(hi.x), cells - 1); ++ix) {
      const Chunk& chunk = chunks[static_cast<std::size_t>(iz / chunkCells * perSide + ix / chunkCells)];
      // Looks only at the level LodFor picks for this chunk from this eye, unlike HighestGroundAt,
      // which allows for all of them.
      const int step = LodStep(LodFor(chunk.DistanceFrom(eye)), chunkCells);
      const int x0 = ix / step * step, z0 = iz / step * step;
      // Corners as the chunk meshes name them, in metres; the cell is cut from b to d.
      const float a = HeightSample(x0, z0) * size.y, b = HeightSample(x0 + step, z0) * size.y,
                  d = HeightSample(x0, z0 + step) * size.y, c = HeightSample(x0 + step, z0 + step) * size.y;
      // May fall outside 0 to 1, since the eye need not be over this cell; each plane is then
      // extended to the eye's position.
      const float fx = (at.x - static_cast<float>(x0)) / static_cast<float>(step),
                  fz = (at.y - static_cast<float>(z0)) / static_cast<float>(step);
      const glm::vec2 span = cell * static_cast<float>(step);
      // The first plane passes through a, b and d, the second through c, d and b. Both meet along
      // the cut, so this must follow the index order used in Rebuild.
      const float first = a + (b - a) * fx + (d - a) * fz,
                  second = c + (d - c) * (1 - fx) + (b - c) * (1 - fz);
      // Height differences divided by the cell's width in metres give the slope. A slope of 0.5
      // with a reach of 4 m adds 2 m to the plane's height at the eye.
      top = std::max({top, first + glm::length(glm::vec2(b - a, d - a) / span) * reach,
                      second + glm::length(glm::vec2(c - d, c - b) / span) * reach});
    }
  return Owner().GetTransform().Position().y + top;
}

glm::vec3 Terrain::SampleNormal(float x, float z) const {
  const float dx = size.x / static_cast<float>(resolution_ - 1),
              dz = size.z / static_cast<float>(resolution_ - 1);
  // Takes the slope from samples one cell to either side. Lower ground on the right gives a
  // positive x, so the normal leans downhill.
  const float hl = SampleHeight(x - dx, z), hr = SampleHeight(x + dx, z);
  const float hd = SampleHeight(x, z - dz), hu = SampleHeight(x, z + dz);
  return glm::normalize(glm::vec3((hl - hr) / (2 * dx), 1.0f, (hd - hu) / (2 * dz)));
}

void Terrain::SetSplat(int width, int height, std::vector<glm::u8vec4> weights) {
  if (width <= 0 || height <= 0 || weights.size() != static_cast<std::size_t>(width) * height) {
    log::Error("terrain " + Owner().Name() +
               ": splat map size does not match its weights; keeping the old one");
    return;
  }
  splatWidth_ = width;
  splatHeight_ = height;
  splat_ = std::move(weights);
  // From here on, new heights no longer replace the weights.
  customSplat_ = true;
  splatGenerated_ = true;
  // Weights are copied into the chunk vertices, so the meshes must be built again to show them.
  dirty_ = true;
}

// Fills the cached weights from a const method, one per height sample.
void Terrain::GenerateSplat() const {
  auto& self = const_cast<Terrain&>(*this);
  self.splatWidth_ = self.splatHeight_ = resolution_;
  self.splat_.resize(static_cast<std::size_t>(resolution_) * resolution_);
  const float cell = size.x / static_cast<float>(resolution_ - 1);
  for (int z = 0; z < resolution_; ++z)
    for (int x = 0; x < resolution_; ++x) {
      const float h = HeightSample(x, z);
      const float gx = (HeightSample(x + 1, z) - HeightSample(x - 1, z)) * size.y / (2 * cell);
      const float gz = (HeightSample(x, z + 1) - HeightSample(x, z - 1)) * size.y / (2 * cell);
      const float slope = std::sqrt(gx * gx + gz * gz);
      // Rock starts at a slope of 0.35 and covers fully from about 0.68.
      float rock = std::clamp((slope - 0.35f) * 3.0f, 0.0f, 1.0f);
      // Sand is full up to a height fraction of 0.01 and gone at 0.06. Scaling by 1 - rock keeps
      // the total from passing 1.
      float sand = std::clamp((0.06f - h) * 20.0f, 0.0f, 1.0f) * (1 - rock);
      // Snow starts at 0.8 and is full at 0.925, so it never meets sand.
      float snow = std::clamp((h - 0.8f) * 8.0f, 0.0f, 1.0f) * (1 - rock);
      // Grass takes the remainder, so the sum stays close to 1 and the division below cannot hit
      // zero. With rock at 0.45 and no sand or snow, grass is 0.55, stored as 115 and 140.
      float grass = std::max(0.0f, 1.0f - rock - sand - snow);
      const float sum = grass + rock + sand + snow;
      auto q = [&](float w) { return static_cast<std::uint8_t>(std::lround(w / sum * 255.0f)); };
      self.splat_[static_cast<std::size_t>(z * resolution_ + x)] = {q(grass), q(rock), q(sand), q(snow)};
    }
  splatGenerated_ = true;
}

// Takes u and v from 0 to 1 across the terrain, so a supplied map may have another resolution than
// the heights.
glm::u8vec4 Terrain::SplatAt(float u, float v) const {
  if (!splatGenerated_) GenerateSplat();
  const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(splatWidth_ - 1);
  const float fz = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(splatHeight_ - 1);
  const int x0 = static_cast<int>(fx), z0 = static_cast<int>(fz);
  const int x1 = std::min(x0 + 1, splatWidth_ - 1), z1 = std::min(z0 + 1, splatHeight_ - 1);
  const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
  auto at = [&](int x, int z) { return glm::vec4(splat_[static_cast<std::size_t>(z * splatWidth_ + x)]); };
  const glm::vec4 w =
      (at(x0, z0) * (1 - tx) + at(x1, z0) * tx) * (1 - tz) + (at(x0, z1) * (1 - tx) + at(x1, z1) * tx) * tz;
  // The conversion to bytes drops the fraction, so adding 0.5 first rounds to nearest.
  return glm::u8vec4(glm::clamp(w + 0.5f, 0.0f, 255.0f));
}

int Terrain::LodFor(float distance) const {
  const float chunkSize =
      size.x * static_cast<float>(kChunkCells) / static_cast<float>(std::max(1, resolution_ - 1));
  // The distance at which the second level starts. With size.x = 512, 65 samples and a pixel error
  // of 5, a chunk is 128 m wide and this is 192 m. A smaller error pushes it further out; the
  // lower bounds avoid division by zero and a limit that never grows.
  const float base = std::max(1.0f, chunkSize * 1.5f * 5.0f / std::max(0.5f, heightmapPixelError));
  int lod = 0;
  // The limit doubles per level: with a base of 192, a distance of 500 passes 192 and 384 but not
  // 768, giving level 2 if there are that many.
  for (float limit = base; distance > limit && lod < kLodLevels - 1; limit *= 2.0f)
    ++lod;
  // heightmapMaximumLOD acts as the finest level allowed: at 1, even the nearest chunk is drawn at
  // level 1 or coarser.
  return std::clamp(std::max(lod, heightmapMaximumLOD), 0, kLodLevels - 1);
}

// The reference and the chunks in it are good until the next rebuild, which empties the vector.
const std::vector<Terrain::Chunk>& Terrain::Chunks() const {
  const glm::vec3 origin = Owner().GetTransform().Position();
  if (dirty_ || origin != builtOrigin_ || size != builtSize_) Rebuild();
  return chunks_;
}

void Terrain::Rebuild() const {
  if (!splatGenerated_) GenerateSplat();
  const glm::vec3 origin = Owner().GetTransform().Position();
  builtOrigin_ = origin;
  builtSize_ = size;
  dirty_ = false;
  // Shared by all terrains, so no two builds carry the same number, even if a new terrain reuses
  // an old one's address. Numbers start at 1, leaving 0 for "never built".
  static std::uint64_t serials = 0;
  chunkSerial_ = ++serials;
  chunks_.clear();
  lowest_ = *std::min_element(heights_.begin(), heights_.end());
  const int cells = resolution_ - 1;
  const int chunkCells = std::min(kChunkCells, cells);
  const int perSide = cells / chunkCells;
  const float cellX = size.x / static_cast<float>(cells), cellZ = size.z / static_cast<float>(cells);
  // Two percent of the terrain's height plus 1 m, used at the outer border only: 3 m for a height
  // of 100.
  const float skirt = size.y * 0.02f + 1.0f;
  const int coarsest = LodStep(kLodLevels - 1, chunkCells);
  // Uses full-resolution samples at every level, so a vertex shared by two levels or two chunks
  // gets the same normal and no lighting seam appears.
  auto normalAt = [&](int x, int z) {
    const float gx = (HeightSample(x + 1, z) - HeightSample(x - 1, z)) * size.y / (2 * cellX);
    const float gz = (HeightSample(x, z + 1) - HeightSample(x, z - 1)) * size.y / (2 * cellZ);
    return glm::normalize(glm::vec3(-gx, 1.0f, -gz));
  };
  for (int cz = 0; cz < perSide; ++cz)
    for (int cx = 0; cx < perSide; ++cx) {
      Chunk chunk;
      float minH = 1, maxH = 0;
      // Runs through the shared edge samples. Coarser levels use a subset of these, so the bounds
      // hold for the surface at every level.
      for (int z = 0; z <= chunkCells; ++z)
        for (int x = 0; x <= chunkCells; ++x) {
          const float h = HeightSample(cx * chunkCells + x, cz * chunkCells + z);
          minH = std::min(minH, h);
          maxH = std::max(maxH, h);
        }
      const glm::vec3 lo(static_cast<float>(cx * chunkCells) * cellX, minH * size.y,
                         static_cast<float>(cz * chunkCells) * cellZ);
      const glm::vec3 hi = lo + glm::vec3(static_cast<float>(chunkCells) * cellX, (maxH - minH) * size.y,
                                          static_cast<float>(chunkCells) * cellZ);
      // World space, while the mesh vertices stay relative to the terrain's origin. This is why a
      // mere move needs a rebuild.
      chunk.center = origin + (lo + hi) * 0.5f;
      chunk.radius = glm::length(hi - lo) * 0.5f;
      chunk.halfSize = (hi - lo) * 0.5f;
      for (int lod = 0; lod < kLodLevels; ++lod) {
        const int step = LodStep(lod, chunkCells);
        const int n = chunkCells / step;
        auto mesh = std::make_shared<Mesh>();
        // Adds one vertex and returns its index. A skirt vertex changes only the height and keeps
        // the normal, uv and weights of the ground above it, so a visible bit of skirt blends in.
        auto vertex = [&](int gx, int gz, std::optional<float> skirtBottom) {
          const float h = skirtBottom ? *skirtBottom : HeightSample(gx, gz) * size.y;
          mesh->vertices.push_back({static_cast<float>(gx) * cellX, h, static_cast<float>(gz) * cellZ});
          mesh->normals.push_back(normalAt(gx, gz));
          const glm::vec2 uv(static_cast<float>(gx) / static_cast<float>(cells),
                             static_cast<float>(gz) / static_cast<float>(cells));
          mesh->uvs.push_back(uv);
          // Layer weights ride on the vertices, so the ground needs no splat read per pixel.
          mesh->colors.push_back(SplatAt(uv.x, uv.y));
          return static_cast<std::uint32_t>(mesh->vertices.size() - 1);
        };
        // Row by row, so the vertex at x, z has index z * stride + x. The skirts below find their
        // top edge this way, so nothing may be added before these.
        for (int z = 0; z <= n; ++z)
          for (int x = 0; x <= n; ++x)
            vertex(cx * chunkCells + x * step, cz * chunkCells + z * step, std::nullopt);
        const auto stride = static_cast<std::uint32_t>(n + 1);
        for (int z = 0; z < n; ++z)
          for (int x = 0; x < n; ++x) {
            const std::uint32_t a = static_cast<std::uint32_t>(z) * stride + static_cast<std::uint32_t>(x);
            const std::uint32_t b = a + 1, c = a + stride + 1, d = a + stride;
            // Cuts the cell from b to d. DrawnGroundTopNear assumes the same cut.
            mesh->indices.insert(mesh->indices.end(), {a, d, b, b, d, c});
          }
        // Must be taken before any skirt is added, so it marks where the surface ends and skirts
        // begin: 1536 for 16 by 16 cells.
        chunk.surfaceIndices[static_cast<std::size_t>(lod)] =
            static_cast<std::uint32_t>(mesh->indices.size());
        // Skirts hang down from the chunk's edges, hiding cracks against neighbours drawn at another
        // level. Any level's edge over a stretch runs between samples of the coarsest level's stretch
        // around it, so reaching below that stretch's lowest sample closes any crack there; hanging
        // no further keeps the hidden skirts small. At the terrain's border a skirt closes off the
        // ground's side instead, down past the chunk's lowest ground.
        auto edge = [&](int x0, int z0, int dx, int dz, bool flip, bool border) {
          const int sx = cx * chunkCells + x0 * step, sz = cz * chunkCells + z0 * step;  // first sample
          for (int k = 0; k < n; ++k) {
            const int ax = x0 + dx * k, az = z0 + dz * k, bx = ax + dx, bz = az + dz;
            float bottom = minH * size.y - skirt;
            if (!border) {
              // Start of the coarsest stretch holding this segment. With step 2, coarsest 8 and k
              // = 5, sample 10 falls in the stretch from 8 to 16.
              const int from = k * step / coarsest * coarsest;
              float low = 1.0f;
              for (int i = from; i <= from + coarsest; ++i)
                low = std::min(low, HeightSample(sx + dx * i, sz + dz * i));
              bottom = low * size.y - kSkirtBelowCrack;
            }
            // The top edge reuses the surface's own vertices, so no gap can open between ground
            // and skirt.
            const std::uint32_t top0 =
                static_cast<std::uint32_t>(az) * stride + static_cast<std::uint32_t>(ax);
            const std::uint32_t top1 =
                static_cast<std::uint32_t>(bz) * stride + static_cast<std::uint32_t>(bx);
            const std::uint32_t low0 =
                vertex(cx * chunkCells + ax * step, cz * chunkCells + az * step, bottom);
            const std::uint32_t low1 =
                vertex(cx * chunkCells + bx * step, cz * chunkCells + bz * step, bottom);
            // Opposite sides run in the same direction along the grid, so one of each pair needs
            // its winding reversed.
            if (flip)
              mesh->indices.insert(mesh->indices.end(), {top0, top1, low1, top0, low1, low0});
            else
              mesh->indices.insert(mesh->indices.end(), {top0, low1, top1, top0, low0, low1});
          }
        };
        // Each skirt faces out of its chunk, so back faces can be culled. In ChunkSide order.
        edge(0, 0, 1, 0, true, cz == 0);
        // Each side adds 6 * n indices, so its start can be worked out from surfaceIndices.
        edge(0, n, 1, 0, false, cz + 1 == perSide);
        edge(0, 0, 0, 1, false, cx == 0);
        edge(n, 0, 0, 1, true, cx + 1 == perSide);
        // Runs after the skirts, so the mesh bounds include them, unlike the chunk's own.
        mesh->RecalculateBounds();
        chunk.lods[static_cast<std::size_t>(lod)] = std::move(mesh);
      }
      // The same order in which chunks are pushed, and the one DrawnGroundTopNear uses to look
      // them up. -1 marks the terrain's border.
      const int index = cz * perSide + cx;
      chunk.neighbours[kLowZ] = cz > 0 ? index - perSide : -1;
      chunk.neighbours[kHighZ] = cz + 1 < perSide ? index + perSide : -1;
      chunk.neighbours[kLowX] = cx > 0 ? index - 1 : -1;
      chunk.neighbours[kHighX] = cx + 1 < perSide ? index + 1 : -1;
      chunks_.push_back(std::move(chunk));
    }
}

Terrain::GroundDetailDraw Terrain::GroundDetailToDraw() const {
  GroundDetailDraw d;
  // An untouched result, without a texture, tells the caller to draw no detail.
  if (groundDetailTexture.empty() || QualityLevel() <= 0) return d;
  const bool positive = std::isfinite(groundDetailTileSize) && groundDetailTileSize > 0.0f &&
                        std::isfinite(groundDetailDistance) && groundDetailDistance > 0.0f;
  if (!positive) {
    // One line per bad pair of values, not one a frame (compared bit for bit, so NaN counts as seen).
    const glm::vec2 fault(groundDetailTileSize, groundDetailDistance);
    if (std::memcmp(&fault, &loggedDetailFault_, sizeof fault) != 0)
      log::Error("terrain " + Owner().Name() + ": ground detail tile size " +
                 std::to_string(groundDetailTileSize) + " and distance " +
                 std::to_string(groundDetailDistance) +
                 " must be positive metres; drawing the ground without detail");
    loggedDetailFault_ = fault;
    return d;
  }
  // A weak reference, so the terrain does not keep the texture alive by itself; if it has expired
  // or the name has changed, it is loaded again.
  std::shared_ptr<Texture> tex = detail_.lock();
  if (!tex || groundDetailTexture != loadedDetail_) {
    // A missing or broken file logs its line once (the cache keeps its checker, which is not drawn).
    loadedDetail_ = groundDetailTexture;
    tex = Texture::Load(groundDetailTexture);
    detail_ = tex;
  }
  if (!tex || tex->IsPlaceholder()) return d;
  // A plain pointer, good only while something else holds the texture.
  d.texture = tex.get();
  d.reach = groundDetailDistance;
  d.tileSize = groundDetailTileSize;
  // One strength per layer, held to 0 to 4, with 0 for values that are not finite.
  for (int k = 0; k < 4; ++k)
    d.strength[k] =
        std::isfinite(groundDetailStrength[k]) ? std::clamp(groundDetailStrength[k], 0.0f, 4.0f) : 0.0f;
  return d;
}

// The first enabled terrain in registry order, or null when there is none.
Terrain* Terrain::Active() {
  for (Terrain* t : RenderRegistry<Terrain>::Items())
    if (t->IsActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace platform::render
