#include "platform/physics/heightfield_collider.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/data/content_image.h"
#include "platform/data/reflection.h"
#include "platform/data/scene_loader.h"

namespace platform::physics {

void HeightfieldCollider::SetHeights(int newSamplesX, int newSamplesZ, float newCellSize,
                                     std::vector<float> newHeights) {
  samplesX = newSamplesX;
  samplesZ = newSamplesZ;
  cellSize = newCellSize;
  heights = std::move(newHeights);
  ++revision_;
}

namespace {

// Samples a side of the flat stand-in ground: at the island's 32 m cells, 8 km across.
constexpr int kFlatSamples = 257;

// Whether an enabled sibling that draws this object's terrain reads the same heightmap: it reports
// the broken file itself, so the player's log gets one line for it, not one per reader. Found through
// reflection so that physics does not depend on the renderer.
bool DrawnTerrainReports(const SceneObject& owner, const Component& self, const std::string& heightmap) {
  for (const auto& comp : owner.Components()) {
    if (comp.get() == &self || !comp->Enabled() || !comp->Type() || comp->Type()->name != "Terrain") continue;
    const FieldInfo* field = comp->Type()->FindField("heightmap");
    if (!field || !field->get) continue;
    const Json value = field->get(*comp);
    if (value.is_string() && value.get<std::string>() == heightmap) return true;
  }
  return false;
}

}  // namespace

void HeightfieldCollider::OnEnable() {
  if (!heightmap.empty() && heightmap != loadedHeightmap_) {
    loadedHeightmap_ = heightmap;
    namespace images = content_images;
    std::string fault;
    // The picture's own faults (name, file, size, shape) are the ones a drawn terrain reading the same
    // file reports as well; it refuses exactly the files refused here, so both stand in flat ground.
    bool fileFault = true;
    const auto file = images::TextureFile(heightmap, &fault);
    images::Picture picture;
    if (file && images::Load(*file, images::Kind::Heightmap, images::Format::Grey16, picture, &fault) &&
        (fault = images::HeightmapShapeFault(picture.width, picture.height)).empty()) {
      if (std::isfinite(heightScale) && heightScale >= 0.0f) {
        std::vector<float> grid(picture.grey16.size());
        for (std::size_t i = 0; i < grid.size(); ++i)
          grid[i] = static_cast<float>(picture.grey16[i]) / 65535.0f * heightScale;
        SetHeights(picture.width, picture.height, cellSize, std::move(grid));
      } else {
        fileFault = false;
        fault = "heightScale must be finite and not below 0";
      }
    }
    if (!fault.empty()) {
      // A flat ground at world height 0 (as near as the grid's origin allows) in place of the
      // island, so that the world stays flyable and matches the drawn terrain's stand-in.
      const float scaleY = GetTransform().LossyScale().y;
      const float flat =
          scaleY != 0.0f && std::isfinite(scaleY) ? -GetTransform().Position().y / scaleY : 0.0f;
      SetHeights(kFlatSamples, kFlatSamples, cellSize,
                 std::vector<float>(static_cast<std::size_t>(kFlatSamples) * kFlatSamples,
                                    std::isfinite(flat) ? flat : 0.0f));
      if (!fileFault || !DrawnTerrainReports(Owner(), *this, heightmap))
        log::Error("heightfield " + (file ? file->string() : heightmap) + " on " + Owner().Name() + ": " +
                   fault + "; a flat ground at height 0 stands in");
    }
  }
  Collider::OnEnable();
}

float HeightfieldCollider::SampleHeight(float x, float z) const {
  if (samplesX < 2 || samplesZ < 2 || !(cellSize > 0.0f) ||
      heights.size() != static_cast<std::size_t>(samplesX) * static_cast<std::size_t>(samplesZ))
    return 0.0f;
  const float gx = x / cellSize, gz = z / cellSize;
  if (!(gx >= 0.0f && gz >= 0.0f && gx <= static_cast<float>(samplesX - 1) &&
        gz <= static_cast<float>(samplesZ - 1)))
    return 0.0f;
  const int ix = std::min(static_cast<int>(gx), samplesX - 2);
  const int iz = std::min(static_cast<int>(gz), samplesZ - 2);
  const float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
  auto h = [&](int cx, int cz) { return heights[static_cast<std::size_t>(cz * samplesX + cx)]; };
  // The same two triangles per cell as the collision surface: split along the (x+1, z)-(x, z+1) diagonal.
  if (fx + fz <= 1.0f) return h(ix, iz) + fx * (h(ix + 1, iz) - h(ix, iz)) + fz * (h(ix, iz + 1) - h(ix, iz));
  return h(ix + 1, iz + 1) + (1.0f - fx) * (h(ix, iz + 1) - h(ix + 1, iz + 1)) +
         (1.0f - fz) * (h(ix + 1, iz) - h(ix + 1, iz + 1));
}

ShapeDescription HeightfieldCollider::Describe() const {
  ShapeDescription s;
  s.kind = ShapeKind::Heightfield;
  s.samplesX = samplesX;
  s.samplesZ = samplesZ;
  s.cellSize = cellSize;
  s.heights = &heights;
  s.revision = revision_;
  return s;
}

}  // namespace platform::physics
