#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/data/scene_loader.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_render_types.h"

using namespace platform;
using namespace platform::render;

namespace {

TEST(RenderSceneDataTest, RingsAndLightsComeFromSceneDataAndEqualMeshesAreShared) {
  World world;
  RegisterRenderTypes();
  const Json ring = Json::parse(R"({"type": "MeshRenderer",
      "mesh": {"shape": "torus", "radius": 8, "tubeRadius": 0.6, "color": [255, 200, 0, 255]},
      "material": {"shader": "lit", "emissive": [0.5, 0.4, 0], "transparent": false}})");
  const Json level = {
      {"name", "Level"},
      {"children",
       {{{"name", "Ring1"}, {"components", {ring}}},
        {{"name", "Ring2"}, {"components", {ring}}},
        {{"name", "Lamp"},
         {"components",
          {{{"type", "Light"}, {"lightType", "Directional"}, {"range", 25}, {"intensity", 2}}}}}}}};
  std::string error;
  auto tree = BuildObjectTree(level, "level.json", &error);
  ASSERT_TRUE(tree) << error;
  auto* a = tree->Find("Ring1")->GetComponent<MeshRenderer>();
  auto* b = tree->Find("Ring2")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(a->mesh && a->material);
  EXPECT_EQ(a->mesh, b->mesh) << "one mesh for equal descriptions, so the rings draw together";
  EXPECT_NEAR(a->mesh->BoundsMax().x, 8.6f, 1e-3f);
  EXPECT_EQ(a->mesh->colors[0], glm::u8vec4(255, 200, 0, 255));
  EXPECT_EQ(a->material->emissive, glm::vec3(0.5f, 0.4f, 0.0f));
  auto* lamp = tree->Find("Lamp")->GetComponent<Light>();
  EXPECT_EQ(lamp->type, LightType::Directional);
  EXPECT_FLOAT_EQ(lamp->intensity, 2.0f);
  EXPECT_FLOAT_EQ(lamp->range, 25.0f);

  struct Case {
    const char* mesh;
    const char* says;
  } bad[] = {
      {R"({"shape": "pyramid"})", "pyramid"},
      {R"({"radius": 2})", "shape"},
      {R"({"shape": "sphere", "radius": -1})", "radius"},
      {R"({"shape": "box", "color": [300, 0, 0, 255]})", "color"},
  };
  for (const Case& c : bad) {
    const Json o = {{"name", "X"},
                    {"components", {{{"type", "MeshRenderer"}, {"mesh", Json::parse(c.mesh)}}}}};
    EXPECT_FALSE(BuildObjectTree(o, "level.json", &error)) << c.mesh;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
