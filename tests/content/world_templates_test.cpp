/*
 * Places world templates by name and checks what arrives: no error lines while loading, an island
 * with layers, trees and bushes, and a separate look for each chapter. Each test starts from the
 * root object the fixture returns and reads its components from there. The two loops destroy that
 * root and run a frame before placing the next template, so each piece is judged without the one
 * before it.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/terrain.h"

#include "world_fixture.h"

namespace {

using platform::log::Capture;
using platform::log::Level;

class WorldTemplates : public WorldFixture {};

TEST_F(WorldTemplates, EveryWorldPieceLoadsWithoutAnErrorLine) {
  for (const char* name : {"World/Terrain", "World/Sea", "World/Airfield", "World/Airfield_Highland",
                           "World/Town", "World/Clouds", "World/Traffic", "World/CameraRig",
                           "World/Ambience_Day", "World/Ambience_Dusk", "World/Ambience_Storm"}) {
    SCOPED_TRACE(name);
    // Starts before the template is placed, so errors from loading and from the two frames after
    // it both count. A new capture for each name keeps the lines of different templates apart.
    Capture capture;
    platform::SceneObject* root = Place(name);
    ASSERT_NE(root, nullptr);
    Frames(2);
    EXPECT_EQ(capture.Count(Level::Error), 0) << (capture.Lines().empty() ? "" : capture.Lines().back().text);
    platform::World::Current().Destroy(*root);
    Frames(1);
  }
}

TEST_F(WorldTemplates, TheTerrainCarriesTheIslandItsTreesAndBushes) {
  platform::SceneObject* root = Place("World/Terrain");
  ASSERT_NE(root, nullptr);
  auto* terrain = root->GetComponent<platform::render::Terrain>();
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(root->Name(), "Terrain");  // scenery spawners look the ground up by this name
  EXPECT_EQ(terrain->Resolution(), 257);
  EXPECT_EQ(terrain->layers.size(), 4u);
  EXPECT_GT(terrain->treeInstances.size(), 1000u);
  EXPECT_GT(terrain->detailInstances.size(), 100u);
  for (const auto& t : terrain->treeInstances) {
    // The cast makes a negative index huge, so one comparison refuses both ends: -1 fails just as
    // an index equal to the number of prototypes does.
    ASSERT_LT(static_cast<std::size_t>(t.prototypeIndex), terrain->treePrototypes.size());
    ASSERT_TRUE(t.position.x >= 0 && t.position.x <= 1 && t.position.z >= 0 && t.position.z <= 1);
  }
}

// Each chapter switches on its own "Ambience": one sky, fog and sun per chapter, and no two alike.
TEST_F(WorldTemplates, EachChapterLookHasItsOwnSkyFogAndSun) {
  glm::vec3 fog[3];
  int k = 0;
  for (const char* name : {"World/Ambience_Day", "World/Ambience_Dusk", "World/Ambience_Storm"}) {
    SCOPED_TRACE(name);
    platform::SceneObject* root = Place(name);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Ambience");
    auto* settings = root->GetComponent<platform::render::RenderSettings>();
    ASSERT_NE(settings, nullptr);
    auto* sun = root->GetComponentInChildren<platform::render::Light>();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->type, platform::render::LightType::Directional);
    fog[k++] = settings->fogColor;
    platform::World::Current().Destroy(*root);
    Frames(1);
  }
  // All three pairs are compared because inequality does not carry over: day could still equal
  // storm while both differ from dusk.
  EXPECT_NE(fog[0], fog[1]);
  EXPECT_NE(fog[1], fog[2]);
  EXPECT_NE(fog[0], fog[2]);
}

}  // namespace
