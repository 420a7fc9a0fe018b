#pragma once

#include <string>
#include <vector>

#include "platform/physics/collider.h"

namespace platform::physics {

// Static terrain: a regular grid of heights. The grid's first sample sits at the object's origin and
// the grid extends along +x and +z; a sample's world height is the object's y plus its height (times
// the object's y scale). It never joins a Rigidbody.
class HeightfieldCollider : public Collider {
 public:
  // What scene data may set: past these a grid is no ground anyone flies over.
  static constexpr float kMinCellSize = 0.01f;        // metres
  static constexpr float kMaxCellSize = 1000.0f;      // metres
  static constexpr float kMaxHeightScale = 10000.0f;  // metres

  int samplesX = 0;            // samples along x (at least 2)
  int samplesZ = 0;            // samples along z (at least 2)
  float cellSize = 1.0f;       // metres between neighbouring samples
  std::vector<float> heights;  // metres, row-major: heights[z * samplesX + x]
  // A square grey PNG below content/textures to read the grid from when enabled (rows along z), so
  // the collider and the drawn terrain share one file; empty: `heights` as given. A file the drawn
  // terrain would refuse (missing, not a picture, not 2^n+1 square, too large) gives one error line and
  // a flat grid at world height 0 in its place, as the drawn terrain stands in flat ground.
  std::string heightmap;
  float heightScale = 1.0f;  // metres a white heightmap pixel stands above a black one

  // Replaces the grid; the shape is rebuilt at the next physics step. Editing `heights` in place after
  // the collider went live needs a call to MarkHeightsChanged().
  void SetHeights(int newSamplesX, int newSamplesZ, float newCellSize, std::vector<float> newHeights);
  void MarkHeightsChanged() { ++revision_; }

  // Height of the grid (bilinear between samples) at grid-local x, z in metres, or 0 off the grid.
  float SampleHeight(float x, float z) const;

 protected:
  ShapeDescription Describe() const override;
  void OnEnable() override;

 private:
  std::uint64_t revision_ = 0;
  std::string loadedHeightmap_;
};

}  // namespace platform::physics
