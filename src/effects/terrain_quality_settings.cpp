/*
 * Copies one row of a fixed table of drawing distances and detail limits to the active terrain,
 * with the render quality level as the row number. Starting the component does this once; a later
 * change of level takes effect only through another call to Apply.
 */
#include "effects/terrain_quality_settings.h"

#include <array>

#include "platform/core/log.h"
#include "platform/render/render_settings.h"
#include "platform/render/terrain.h"

namespace game {

namespace {

// The rows of kRows are filled by position, so these members must keep the order of its columns;
// two swapped floats would still compile.
struct QualityRow {
  float treeDistance;
  float treeBillboardDistance;
  float treeCrossFadeLength;
  int treeMaximumFullLODCount;
  float detailObjectDistance;
  float heightmapPixelError;
  int heightmapMaximumLOD;
  float basemapDistance;
};

// Drawing distances per graphics quality level, cheapest first.
constexpr std::array<QualityRow, 6> kRows{{
    {250, 30, 5, 5, 30, 20, 1, 100},
    {500, 50, 10, 10, 40, 10, 1, 250},
    {650, 75, 25, 20, 60, 8, 0, 500},
    {800, 100, 40, 30, 75, 5, 0, 800},
    {1000, 150, 50, 50, 100, 5, 0, 1000},
    {2000, 250, 50, 100, 200, 5, 0, 1000},
}};

}  // namespace

void TerrainQualitySettings::Apply(int level) {
  // Six rows make 0 to 5 the valid levels. The test has to come before the cast below, which would
  // turn a negative level into a huge index.
  if (level < 0 || level >= static_cast<int>(kRows.size())) return;
  platform::render::Terrain* t = platform::render::Terrain::Active();
  if (!t) return;
  // Level 2, for example, sets treeDistance to 650 and heightmapPixelError to 8.
  const QualityRow& r = kRows[static_cast<std::size_t>(level)];
  t->treeDistance = r.treeDistance;
  t->treeBillboardDistance = r.treeBillboardDistance;
  t->treeCrossFadeLength = r.treeCrossFadeLength;
  t->treeMaximumFullLODCount = r.treeMaximumFullLODCount;
  t->detailObjectDistance = r.detailObjectDistance;
  t->heightmapPixelError = r.heightmapPixelError;
  t->heightmapMaximumLOD = r.heightmapMaximumLOD;
  t->basemapDistance = r.basemapDistance;
}

void TerrainQualitySettings::OnStart() {
  platform::log::Info("updating terrain quality");
  Apply(platform::render::QualityLevel());
}

}  // namespace game
