/*
 * Builds object trees from JSON scene descriptions and checks the mesh renderers and lights that
 * come out. Each test makes a World and registers the render types before it calls
 * BuildObjectTree, which hands back a tree, or nothing plus a message in the error string. The
 * common thread is sharing: equal descriptions give renderers the same mesh or material pointer,
 * and OwnMaterial gives one renderer a copy of its own before it is changed.
 */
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
  // Compares pointers, not contents: two equal but separate meshes would fail here.
  EXPECT_EQ(a->mesh, b->mesh) << "one mesh for equal descriptions, so the rings draw together";
  // A torus reaches its radius plus its tube radius along x: 8 + 0.6 = 8.6.
  EXPECT_NEAR(a->mesh->BoundsMax().x, 8.6f, 1e-3f);
  EXPECT_EQ(a->mesh->colors[0], glm::u8vec4(255, 200, 0, 255));
  EXPECT_EQ(a->material->emissive, glm::vec3(0.5f, 0.4f, 0.0f));
  auto* lamp = tree->Find("Lamp")->GetComponent<Light>();
  EXPECT_EQ(lamp->type, LightType::Directional);
  EXPECT_FLOAT_EQ(lamp->intensity, 2.0f);
  EXPECT_FLOAT_EQ(lamp->range, 25.0f);

  EXPECT_EQ(a->material, b->material) << "one material for equal descriptions";
  EXPECT_TRUE(a->material->IsShared());

  // Each row breaks one rule, and the error must contain the word in says: an unknown shape, no
  // shape at all, a negative radius, and a colour channel of 300 where a byte ends at 255.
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

TEST(RenderSceneDataTest, EqualMaterialsAreSharedUntilOneRendererChangesItsOwn) {
  World world;
  RegisterRenderTypes();
  // The material comes as JSON text, so a caller can pass either an object or a quoted shader
  // name; R"("lit")" parses to a plain JSON string.
  auto renderer = [](const char* material) {
    return Json{{"type", "MeshRenderer"}, {"mesh", {{"shape", "box"}}}, {"material", Json::parse(material)}};
  };
  const char* red = R"({"shader": "lit", "color": [1, 0, 0, 1]})";
  const Json level = {
      {"name", "Level"},
      {"children",
       {{{"name", "A"}, {"components", {renderer(red)}}},
        {{"name", "B"}, {"components", {renderer(red)}}},
        {{"name", "C"}, {"components", {renderer(R"({"shader": "lit", "color": [0, 1, 0, 1]})")}}},
        {{"name", "D"}, {"components", {renderer(R"("lit")")}}},
        {{"name", "E"}, {"components", {renderer(R"("lit")")}}}}}};
  std::string error;
  auto tree = BuildObjectTree(level, "level.json", &error);
  ASSERT_TRUE(tree) << error;
  // Looks the renderer up afresh on each call, so later checks see the material it holds at that
  // moment.
  auto at = [&](const char* name) { return tree->Find(name)->GetComponent<MeshRenderer>(); };
  EXPECT_EQ(at("A")->material, at("B")->material);
  EXPECT_NE(at("A")->material, at("C")->material) << "another colour is another material";
  EXPECT_EQ(at("D")->material, at("E")->material) << "a shader name alone is shared too";
  EXPECT_NE(at("A")->material, at("D")->material);

  // Tinting one renderer copies its material first: the other keeps its colour.
  const Material* before = at("A")->material.get();
  Material* own = at("A")->OwnMaterial();
  ASSERT_NE(own, nullptr);
  // B still holds the shared material, so its address cannot have been reused and the comparison
  // means something.
  EXPECT_NE(own, before);
  EXPECT_FALSE(own->IsShared());
  EXPECT_EQ(own->color, glm::vec4(1, 0, 0, 1)) << "the copy starts equal";
  own->color = {0, 0, 1, 0.5f};
  EXPECT_EQ(at("B")->material->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(at("A")->OwnMaterial(), own) << "a material of its own is not copied again";

  // A material shared by code (one pointer given to two renderers) is copied too.
  auto paint = std::make_shared<Material>("lit");
  // This material comes from code rather than scene data, so being shared here rests only on
  // several owners holding the pointer.
  at("D")->material = paint;
  at("E")->material = paint;
  EXPECT_NE(at("D")->OwnMaterial(), paint.get());
  EXPECT_EQ(at("E")->material, paint);

  // Scene data made later still finds the shared one while it lives.
  auto again = BuildObjectTree({{"name", "F"}, {"components", {renderer(red)}}}, "level.json", &error);
  ASSERT_TRUE(again) << error;
  // A has its own copy by now, so it is B that keeps the shared red material alive for F to find.
  EXPECT_EQ(again->GetComponent<MeshRenderer>()->material, at("B")->material);
}

}  // namespace
