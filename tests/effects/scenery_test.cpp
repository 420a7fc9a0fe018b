/*
 * Runs the scenery components in small real worlds and reads the results back from the terrain,
 * transforms, meshes and the log. The usual path is to set a component's fields, run a frame so
 * that it acts, then compare; spawning, blasting and mesh building are instead called directly on
 * the component. Tests built on SceneryTest share one flat ground, while the explosion force and
 * shape tests make their own bare world. Layers, quality level and content folder are process-wide
 * state, so the fixture sets them up before each test instead of relying on what an earlier one
 * left.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/terrain.h"

#include "effects/force_grass_distance_in_editor.h"
#include "effects/keep_on_surface.h"
#include "effects/place_on_surface_at_start.h"
#include "effects/register_effects_types.h"
#include "effects/shape_creator.h"
#include "effects/spawn_in_area.h"
#include "effects/terrain_quality_settings.h"
#include "effects/tree_explosion.h"

using namespace platform;
using namespace platform::physics;
using platform::render::Terrain;

namespace {

// A world with physics, a 100 x 100 m terrain object named "Terrain" at the origin whose ground is a
// flat box with its top at y = 0, and a small content folder with the templates the blasts use.
struct SceneryTest : ::testing::Test {
  // The process id keeps test programs running at the same time out of each other's folder, which
  // TearDown deletes.
  std::filesystem::path content =
      std::filesystem::temp_directory_path() / ("skylark-scenery-" + std::to_string(::getpid()));
  // Physics and the scene are both made from this world. Members are destroyed in reverse order,
  // so the world has to be declared first to outlive the physics object.
  World world;
  std::unique_ptr<PhysicsWorld> physics = PhysicsWorld::Install(world);
  Scene& scene = world.CreateScene("Test");
  SceneObject* terrainObject = nullptr;
  Terrain* terrain = nullptr;

  // Both type registrations come before any template is used, because DeadTree.json names its
  // components by type string.
  void SetUp() override {
    Layers::Reset();
    Time::SetFixedDeltaTime(0.02f);
    render::SetQualityLevel(2);
    game::RegisterEffectsTypes();
    RegisterPhysicsTypes();
    std::filesystem::create_directories(content / "resources");
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before anything reads it.
    std::ofstream(content / "resources" / "DeadTree.json")
        << R"({"object": {"name": "DeadTree", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}})";
    std::ofstream(content / "resources" / "Blast.json") << R"({"object": {"name": "Blast"}})";
    SetContentDirectory(content);
    resources::ReleaseAll();

    terrainObject = &scene.CreateObject("Terrain");
    terrain = terrainObject->AddComponent<Terrain>();
    terrain->size = {100.0f, 20.0f, 100.0f};
    SceneObject& ground = *terrainObject;
    ground.SetLayer(Layers::NameToLayer("Ground"));
    auto* box = ground.AddComponent<BoxCollider>();
    // The box is 1 m thick and centred at -0.5, so its top lies at -0.5 + 0.5 = 0. Centred on 50
    // with a width of 100, it covers 0 to 100 in x and z, the same area as the terrain's size.
    box->center = {50.0f, -0.5f, 50.0f};
    box->size = {100.0f, 1.0f, 100.0f};
  }
  void TearDown() override {
    Layers::Reset();
    render::SetQualityLevel(2);
    std::filesystem::remove_all(content);
  }
  // A frame lasts as long as the fixed step chosen in SetUp, which keeps physics and frame updates
  // in pace.
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.RunFrame(0.02f);
  }
  SceneObject& Object(const std::string& name, glm::vec3 position) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().localPosition = position;
    return o;
  }
};

TEST_F(SceneryTest, QualityLevelsSetTheTerrainTableAndUnknownLevelsOnlyLog) {
  // One row per quality level: the level to select, then the eight terrain values expected after
  // the component's first frame. The rows for 6 and -1 repeat the values written at the top of the
  // loop, which is how the test sees that nothing was changed.
  struct Case {
    int level;
    float treeDistance, billboard, crossFade;
    int fullLod;
    float detail, pixelError;
    int maxLod;
    float basemap;
  } cases[] = {
      {0, 250, 30, 5, 5, 30, 20, 1, 100},
      {1, 500, 50, 10, 10, 40, 10, 1, 250},
      {2, 650, 75, 25, 20, 60, 8, 0, 500},
      {3, 800, 100, 40, 30, 75, 5, 0, 800},
      {4, 1000, 150, 50, 50, 100, 5, 0, 1000},
      {5, 2000, 250, 50, 100, 200, 5, 0, 1000},
      // Beyond the table: the terrain keeps its own defaults.
      {6, 800, 100, 40, 50, 100, 5, 0, 1000},
      {-1, 800, 100, 40, 50, 100, 5, 0, 1000},
  };
  // The cases share one terrain, so it must be put back to its defaults each time; otherwise the
  // rows for unknown levels would find the values of level 5.
  for (const Case& c : cases) {
    // The terrain's own defaults before each level.
    terrain->treeDistance = 800, terrain->treeBillboardDistance = 100, terrain->treeCrossFadeLength = 40;
    terrain->treeMaximumFullLODCount = 50, terrain->detailObjectDistance = 100;
    terrain->heightmapPixelError = 5, terrain->heightmapMaximumLOD = 0, terrain->basemapDistance = 1000;
    render::SetQualityLevel(c.level);
    log::Capture capture;
    SceneObject& o = Object("Quality", {});
    o.AddComponent<game::TerrainQualitySettings>();
    Frames(1);
    // The message is expected for unknown levels too, and without an error, so a level outside the
    // table counts as a normal outcome.
    EXPECT_TRUE(capture.Contains(log::Level::Info, "updating terrain quality"));
    EXPECT_EQ(capture.Count(log::Level::Error), 0);
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_EQ(terrain->treeDistance, c.treeDistance);
    EXPECT_EQ(terrain->treeBillboardDistance, c.billboard);
    EXPECT_EQ(terrain->treeCrossFadeLength, c.crossFade);
    EXPECT_EQ(terrain->treeMaximumFullLODCount, c.fullLod);
    EXPECT_EQ(terrain->detailObjectDistance, c.detail);
    EXPECT_EQ(terrain->heightmapPixelError, c.pixelError);
    EXPECT_EQ(terrain->heightmapMaximumLOD, c.maxLod);
    EXPECT_EQ(terrain->basemapDistance, c.basemap);
    // The object is removed and a frame is run, so the next case starts without this component.
    world.Destroy(o);
    Frames(1);
  }
}

TEST_F(SceneryTest, ForcedGrassDistanceHoldsEveryFrameAndSwitchesOffWithoutATerrain) {
  auto* force = terrainObject->AddComponent<game::ForceGrassDistanceInEditor>();
  Frames(1);
  EXPECT_EQ(terrain->detailObjectDistance, 250.0f);
  // Spoiling the value by hand tells a write in each frame apart from a single write at the start.
  terrain->detailObjectDistance = 10.0f;
  Frames(1);
  EXPECT_EQ(terrain->detailObjectDistance, 250.0f) << "written again every frame";
  EXPECT_TRUE(force->Enabled());

  log::Capture capture;
  auto* stray = Object("Rock", {}).AddComponent<game::ForceGrassDistanceInEditor>();
  // Two frames but one error: the component has to disable itself after the first failure, or the
  // log would gain a line per frame.
  Frames(2);
  EXPECT_EQ(capture.Count(log::Level::Error), 1);
  EXPECT_FALSE(stray->Enabled());
}

TEST_F(SceneryTest, SurfaceHelpersPutThePivotAboveTheGroundOrLeaveItWithoutGround) {
  const LayerMask ground = LayerMask::Of(Layers::NameToLayer("Ground"));
  // Expected height is the ground's top at 0 plus the pivot offset, so an offset of 2.5 gives 2.5.
  // At x = z = 500 the ray misses the 100 m box, and the object stays at 7 without its offset of 1
  // being added.
  struct Case {
    float pivotOffset;
    glm::vec3 start;
    float expectedY;
  } cases[] = {
      {0.0f, {10, 37, 10}, 0.0f},   // pivot exactly on the ground
      {2.5f, {20, -3, 20}, 2.5f},   // below the top: the ray from above still finds it
      {1.0f, {500, 7, 500}, 7.0f},  // nothing below: stays
  };
  for (const Case& c : cases) {
    SceneObject& keep = Object("Keep", c.start);
    auto* k = keep.AddComponent<game::KeepOnSurface>();
    k->PivotOffset = c.pivotOffset;
    k->GroundLayer = ground;
    Frames(1);
    EXPECT_NEAR(keep.GetTransform().Position().y, c.expectedY, 1e-4f) << "start " << c.start.y;
    EXPECT_EQ(keep.GetTransform().Position().x, c.start.x);
    world.Destroy(keep);
  }

  // Both helpers start 5 m up and are lifted to 9 after their first frame. The second frame then
  // separates them: one comes back to the ground, the other stays where it was put.
  SceneObject& kept = Object("Keep", {30, 5, 30});
  auto* k = kept.AddComponent<game::KeepOnSurface>();
  k->GroundLayer = ground;
  SceneObject& placed = Object("Place", {40, 5, 40});
  auto* p = placed.AddComponent<game::PlaceOnSurfaceAtStart>();
  p->PivotOffset = 1.0f;
  p->GroundLayer = ground;
  Frames(1);
  EXPECT_NEAR(placed.GetTransform().Position().y, 1.0f, 1e-4f);
  kept.GetTransform().SetPosition({30, 9, 30});
  placed.GetTransform().SetPosition({40, 9, 40});
  Frames(1);
  EXPECT_NEAR(kept.GetTransform().Position().y, 0.0f, 1e-4f) << "kept on the ground every frame";
  EXPECT_EQ(placed.GetTransform().Position().y, 9.0f) << "placed only once";
}

// The object's own layer is part of the mask it searches for ground. The notice is expected at
// Info level, so the error count has to stay at zero.
TEST_F(SceneryTest, OwnLayerInTheGroundMaskIsWarnedAbout) {
  log::Capture capture;
  SceneObject& o = Object("Rock", {5, 5, 5});
  o.SetLayer(Layers::NameToLayer("Ground"));
  o.AddComponent<game::PlaceOnSurfaceAtStart>()->GroundLayer = LayerMask::Of(Layers::NameToLayer("Ground"));
  Frames(1);
  EXPECT_EQ(capture.Count(log::Level::Info), 1);
  EXPECT_EQ(capture.Count(log::Level::Error), 0);
}

// Left half black, right half white: spawns land only on the right (x above 50).
std::shared_ptr<game::PixelMap> HalfMap() {
  // Columns 0 to 4 stay black and 5 to 7 become white. A column is found by rounding x * 8 / 100,
  // so the lowest x that reaches column 5 is 4.5 * 100 / 8 = 56.25, the bound used in the spawn
  // test.
  std::vector<glm::u8vec4> px(8 * 8, glm::u8vec4(0, 0, 0, 255));
  for (int y = 0; y < 8; ++y)
    for (int x = 5; x < 8; ++x)
      px[static_cast<std::size_t>(y * 8 + x)] = {255, 255, 255, 255};
  return std::make_shared<game::PixelMap>("half", 8, 8, std::move(px));
}

TEST_F(SceneryTest, SpawnsLandOnBrightTerrainAboveTheGroundTurnedByWholeDegrees) {
  // A fixed seed makes the fifty random spawns the same in each run, so a failure can be repeated.
  platform::random::Seed(7);
  auto* spawner = Object("Spawner", {}).AddComponent<game::SpawnInArea>();
  spawner->SpawnMap = HalfMap();
  SceneObject& tree = Object("Tree", {-5, -5, -5});
  Frames(1);
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(spawner->RandomPositionOnTerrain(&tree));
    const glm::vec3 p = tree.GetTransform().Position();
    // Column round(x * 8 / 100) must be a white one (5..7 and the clamped 8).
    EXPECT_GE(p.x, 56.25f - 1e-3f);
    EXPECT_LE(p.x, 100.0f);
    // The ground lies at y = 0, so this 1 is the height the spawner adds when its settings are
    // left alone.
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    // The angle is read back from the stored rotation, hence a tolerance around the nearest whole
    // degree instead of an exact match.
    const float yaw = tree.GetTransform().EulerAngles().y;
    EXPECT_NEAR(yaw, std::round(yaw), 1e-2f);
  }
}

TEST_F(SceneryTest, SpawnGivesUpWithOneErrorAndLeavesTheObject) {
  platform::random::Seed(3);
  auto* spawner = Object("Spawner", {}).AddComponent<game::SpawnInArea>();
  SceneObject& tree = Object("Tree", {-5, -5, -5});
  Frames(1);
  // The cases run in order and their changes remain. The second drops the black map first, so that
  // the missing terrain name is the sole reason left to fail, and the check after the loop builds
  // on that state.
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"black map",
       [&] {
         spawner->SpawnMap = std::make_shared<game::PixelMap>(
             "black", 2, 2, std::vector<glm::u8vec4>(4, glm::u8vec4(0, 0, 0, 255)));
       }},
      {"no ground named Terrain",
       [&] {
         spawner->SpawnMap.reset();
         terrainObject->SetName("Hills");
       }},
  };
  for (const Case& c : cases) {
    c.arrange();
    log::Capture capture;
    EXPECT_FALSE(spawner->RandomPositionOnTerrain(&tree)) << c.what;
    EXPECT_EQ(capture.Count(log::Level::Error), 1) << c.what;
    // The starting point is off the terrain and below it, so an object moved before the search
    // gave up would show here.
    EXPECT_EQ(tree.GetTransform().Position(), glm::vec3(-5, -5, -5)) << c.what;
  }
  // The ground is still called Hills and no map is set, so lifting the name restriction alone must
  // turn the failure into a success.
  spawner->TerrainOnly = false;
  EXPECT_TRUE(spawner->RandomPositionOnTerrain(&tree)) << "any ground will do";
}

TEST_F(SceneryTest, BlastReplacesNearTreesAndKeepsTheRestInOrder) {
  SceneObject& bomb = Object("Bomb", {50, 0, 50});
  auto* blast = bomb.AddComponent<game::TreeExplosion>();
  blast->BlastRange = 30.0f;
  blast->DeadReplace = "DeadTree";
  blast->Explosion = "Blast";
  // Tree positions are stored as fractions of the terrain's size, so metres are divided by 100.
  // The prototype index serves as a label that shows which trees are left and in what order.
  auto at = [](float x, float z, int kind) {
    render::TerrainInstance t;
    t.position = {x / 100.0f, 0.0f, z / 100.0f};
    t.prototypeIndex = kind;
    return t;
  };
  // Distances from the bomb at (50, 50) are about 56.6, 5, 30, 29.9, 56.6 and 5 m. With a range of
  // 30 the trees labelled 1, 3 and 5 go, and 0, 2 and 4 remain.
  terrain->treeInstances = {at(10, 10, 0),    at(55, 50, 1), at(80, 50, 2),
                            at(50, 79.9f, 3), at(90, 90, 4), at(50, 45, 5)};
  Frames(1);
  log::Capture capture;
  blast->Explode();
  EXPECT_EQ(capture.Count(log::Level::Error), 0);
  std::vector<int> kinds;
  for (const auto& t : terrain->treeInstances)
    kinds.push_back(t.prototypeIndex);
  EXPECT_EQ(kinds, (std::vector<int>{0, 2, 4})) << "the one exactly 30 m away survives";

  int dead = 0, blasts = 0;
  // Replacements and the blast effect are looked for among the scene's roots, so they must not be
  // created as children of the bomb or the terrain.
  for (const auto& root : world.ActiveScene()->Roots()) {
    if (root->Name() == "Blast") {
      ++blasts;
      EXPECT_EQ(root->GetTransform().Position(), glm::vec3(50, 0, 50));
    }
    if (root->Name() != "DeadTree") continue;
    ++dead;
    auto* body = root->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->maxAngularVelocity, 1.0f);
  }
  EXPECT_EQ(blasts, 1);
  EXPECT_EQ(dead, 3);
  // A few physics steps let the dead trees move and collide, to show that the limit set on the
  // body really bounds its spin.
  Frames(5);
  for (const auto& root : world.ActiveScene()->Roots())
    if (auto* body = root->Name() == "DeadTree" ? root->GetComponent<Rigidbody>() : nullptr) {
      EXPECT_LE(glm::length(body->AngularVelocity()), 1.0f + 1e-4f);
    }
}

// Bodies 2, 8 and 12 m from the centre meet a radius of 10, so the nearest must end up fastest and
// the last must not move. Gravity is off, which allows the exact comparison with zero velocity.
TEST(ExplosionForce, PushesAwayFallingOffToTheRadius) {
  World world;
  auto physics = PhysicsWorld::Install(world);
  Time::SetFixedDeltaTime(0.02f);
  Scene& scene = world.CreateScene("S");
  auto body = [&](glm::vec3 p) {
    SceneObject& o = scene.CreateObject("B");
    o.GetTransform().localPosition = p;
    o.AddComponent<BoxCollider>();
    auto* rb = o.AddComponent<Rigidbody>();
    rb->useGravity = false;
    return rb;
  };
  Rigidbody* near = body({2, 0, 0});
  Rigidbody* far = body({8, 0, 0});
  Rigidbody* outside = body({0, 0, 12});
  // This frame brings the new bodies into the simulation before the force is applied; the next one
  // turns the force into velocity.
  world.RunFrame(0.02f);
  for (Rigidbody* rb : {near, far, outside})
    rb->AddExplosionForce(100.0f, {0, 0, 0}, 10.0f);
  world.RunFrame(0.02f);
  EXPECT_GT(near->Velocity().x, far->Velocity().x);
  EXPECT_GT(far->Velocity().x, 0.0f);
  EXPECT_EQ(outside->Velocity(), glm::vec3(0.0f));
}

TEST(ShapeCreator, SquareWithASquareHoleGivesEightUpFacingTrianglesOfTheRingArea) {
  World world;
  Scene& scene = world.CreateScene("S");
  SceneObject& o = scene.CreateObject("Shapes");
  auto* renderer = o.AddComponent<render::MeshRenderer>();
  auto* creator = o.AddComponent<game::ShapeCreator>();
  creator->meshFilter = renderer;
  // Outer clockwise from above, hole counter-clockwise: windings must not matter.
  creator->shapes = {
      {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}},
      {{3, 0, 3}, {3, 0, 7}, {7, 0, 7}, {7, 0, 3}},
  };
  creator->UpdateMeshDisplay();
  ASSERT_TRUE(renderer->mesh);
  const render::Mesh& m = *renderer->mesh;
  // A polygon with a hole splits into corners + 2 * holes - 2 triangles, here 8 + 2 - 2 = 8.
  EXPECT_EQ(m.TriangleCount(), 8);
  float area = 0.0f;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                    c = m.vertices[m.indices[i + 2]];
    // The cross product points up for a triangle wound counter-clockwise from above, and half its
    // length is the triangle's area.
    const glm::vec3 n = glm::cross(b - a, c - a);
    EXPECT_GT(n.y, 0.0f) << "counter-clockwise seen from above";
    area += 0.5f * glm::length(n);
    const glm::vec3 centre = (a + b + c) / 3.0f;
    EXPECT_FALSE(centre.x > 3 && centre.x < 7 && centre.z > 3 && centre.z < 7) << "nothing inside the hole";
  }
  // The outer square has 10 * 10 = 100 and the hole 4 * 4 = 16, which leaves 84. A filled hole or
  // a missing piece would change the sum.
  EXPECT_NEAR(area, 84.0f, 1e-3f);
}

}  // namespace
