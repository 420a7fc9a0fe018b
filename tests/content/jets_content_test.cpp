/*
 * Checks the six jets' content against one fixed list of names, whose order is the index shared by
 * the catalogue, the starting save, the gameplay scene and the hangar. Two tests build real
 * objects under the fixture's root: one follows the flight controller's references into the jet's
 * own model and measures wheels and crash boxes, the other walks the bare model to count triangles
 * and draws. The last test builds nothing and compares the data by index. An EXPECT lets a loop go
 * on to the next jet, while an ASSERT in a test body ends that whole test.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/data/resources.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"

#include "../support/game_fixture.h"
#include "flight/check_is_grounded.h"
#include "flight/simple_air_plane_controller.h"
#include "state/runtime_resources.h"

namespace {

using platform::SceneObject;

// Hangar order: catalogue jet i, saved jet i, hangar model i and the scene's jet i are the same jet.
constexpr std::array<const char*, 6> kJets = {"Sparrow", "Kestrel", "Albatross",
                                              "Pelican", "Falcon",  "Phoenix"};

// Visits the parent before its children, depth first, and includes the starting object itself.
void Walk(const SceneObject& o, const std::function<void(const SceneObject&)>& visit) {
  visit(o);
  for (std::size_t i = 0; i < o.ChildCount(); ++i)
    Walk(*o.Child(i), visit);
}

// The two overloads let one check take references to objects and to components alike. The
// component one dereferences its argument, so callers must rule out null first.
const SceneObject* ObjectOf(const SceneObject* o) {
  return o;
}
const SceneObject* ObjectOf(const platform::Component* c) {
  return &c->Owner();
}

// Climbs the parent links from the object itself, so an object counts as below itself, and a null
// one is below nothing.
bool IsBelow(const SceneObject* o, const SceneObject& ancestor) {
  for (; o; o = o->Parent())
    if (o == &ancestor) return true;
  return false;
}

// Lowest point of an object's mesh in world space.
float MeshBottom(const SceneObject& o) {
  const auto* r = o.GetComponent<platform::render::MeshRenderer>();
  // This is also the answer for an object without a mesh: a height so far off that the comparison
  // with the ground fails instead of passing by accident.
  float lowest = 1e9f;
  if (!r || !r->mesh) return lowest;
  // Each vertex is moved to world space before comparing, because under a rotation the lowest
  // local vertex need not be the lowest in the world. Children's meshes are not counted.
  const glm::mat4 m = o.GetTransform().LocalToWorld();
  for (const glm::vec3& v : r->mesh->vertices)
    lowest = std::min(lowest, (m * glm::vec4(v, 1.0f)).y);
  return lowest;
}

class JetsContentTest : public GameFixture {
 protected:
  SceneObject* root = nullptr;
  void SetUp() override {
    GameFixture::SetUp();
    root = &world.CreateScene("Test").CreateObject("Root");
  }
};

TEST_F(JetsContentTest, EveryJetIsWiredToPartsOfItsOwnModel) {
  for (const char* name : kJets) {
    SCOPED_TRACE(name);
    // The capture must exist before the jet is built, so that errors logged while building are
    // counted. It is new for each jet, so one jet's errors don't count against the next.
    platform::log::Capture log;
    SceneObject* jet = platform::Instantiate(std::string("Jets/") + name, root);
    ASSERT_NE(jet, nullptr);
    EXPECT_EQ(log.Count(platform::log::Level::Error), 0);
    auto* c = jet->GetComponent<game::SimpleAirPlaneController>();
    ASSERT_NE(c, nullptr);
    const SceneObject* model = jet->Find("Model");
    ASSERT_NE(model, nullptr);

    // A least of 0 lets a list be empty, but entries it does have are still checked. A null entry
    // fails the ASSERT before ObjectOf can dereference it, and that leaves only this lambda, not
    // the test.
    auto inModel = [&](const auto& refs, const char* what, std::size_t least) {
      EXPECT_GE(refs.size(), least) << what;
      for (const auto& ref : refs) {
        ASSERT_TRUE(ref) << what;
        EXPECT_TRUE(IsBelow(ObjectOf(ref.Get()), *model)) << what;
      }
    };
    inModel(c->rightFlapers, "rightFlapers", 1);
    inModel(c->leftFlapers, "leftFlapers", 1);
    inModel(c->tailFlapers, "tailFlapers", 2);  // elevator and rudder
    inModel(c->wingTrailEffects, "wingTrailEffects", 2);
    inModel(c->turbineLights, "turbineLights", 1);
    inModel(c->propellers, "propellers", 0);
    inModel(c->jetEngineFlame, "jetEngineFlame", 0);
    EXPECT_FALSE(c->propellers.empty() && c->jetEngineFlame.empty()) << "neither propellers nor flames";
    // The controller shows a propeller's first child only at high spin: it must be the blur disc.
    for (const auto& p : c->propellers) {
      // At least two children: the disc at index 0 and something else beside it.
      ASSERT_GT(p->ChildCount(), 1u);
      EXPECT_FALSE(p->Child(0)->ActiveSelf());
    }

    // Same order as the wheel paths below, since one index pairs a drawn leg with its physics
    // wheel.
    const std::array<platform::Ref<SceneObject>, 3> legs = {c->frontTire, c->rightTire, c->leftTire};
    const std::array<const char*, 3> wheels = {"Wheels/FrontWheel", "Wheels/RightWheel", "Wheels/LeftWheel"};
    const auto* sensor = c->Owner().GetComponentInChildren<game::CheckIsGrounded>();
    ASSERT_NE(sensor, nullptr);
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(wheels[i]);
      ASSERT_TRUE(legs[i]);
      EXPECT_TRUE(IsBelow(legs[i].Get(), *model));
      // The model's wheel stands where the physics wheel meets the ground, and the touch-down ray
      // reaches that ground.
      const SceneObject* physical = jet->Find(wheels[i]);
      const SceneObject* drawn = legs[i]->Find("Wheel");
      ASSERT_TRUE(physical && drawn);
      const auto* wc = physical->GetComponent<platform::physics::WheelCollider>();
      ASSERT_NE(wc, nullptr);
      const glm::vec3 at = physical->GetTransform().Position();
      // With a wheel centre at height -1.2 and a radius of 0.4 the ground is at -1.6: the drawn
      // wheel's bottom must then be within 0.06 of -1.6, and the touch-down ray must end below
      // -2.1.
      const float ground = at.y - wc->radius;
      EXPECT_NEAR(MeshBottom(*drawn), ground, 0.06f);
      EXPECT_NEAR(drawn->GetTransform().Position().x, at.x, 0.1f);
      EXPECT_NEAR(drawn->GetTransform().Position().z, at.z, 0.1f);
      EXPECT_LT(sensor->Owner().GetTransform().Position().y - sensor->touchDownHeight, ground - 0.5f);
    }
    // A crash box must clear the runway with the gear fully compressed, or every touch-down crashes.
    float lowestWheel = 0, travel = 0;
    for (const char* w : wheels) {
      const SceneObject* physical = jet->Find(w);
      const auto* wc = physical->GetComponent<platform::physics::WheelCollider>();
      // The lowest wheel and the longest travel are gathered separately and may come from
      // different wheels, which makes the clearance below the strictest one.
      lowestWheel = std::min(lowestWheel, physical->GetTransform().Position().y - wc->radius);
      travel = std::max(travel, wc->suspensionDistance);
    }
    for (std::size_t i = 0; i < c->crashCollidersRoot->ChildCount(); ++i) {
      const SceneObject* part = c->crashCollidersRoot->Child(i);
      const auto* box = part->GetComponent<platform::physics::BoxCollider>();
      if (!box) continue;
      // Offset and half height are added as plain world heights, which fits a part with no
      // rotation and a scale of 1. A part at 0 with centre 0.1 and height 1 has its bottom at
      // -0.4; above a lowest wheel of -1.6 that leaves 1.2, which must exceed the travel.
      const float bottom = part->GetTransform().Position().y + box->center.y - box->size.y / 2;
      EXPECT_GT(bottom - lowestWheel, travel) << part->Name() << " touches the runway on landing";
    }
    EXPECT_NE(legs[0].Get(), legs[1].Get());
    EXPECT_NE(legs[1].Get(), legs[2].Get());

    ASSERT_TRUE(c->mainBody);
    EXPECT_NE(c->mainBody->GetComponent<platform::render::MeshRenderer>(), nullptr) << "no body to char";
    EXPECT_NE(c->deadMat, nullptr);
    ASSERT_TRUE(c->engineSoundSource);
    EXPECT_TRUE(c->engineSoundSource->loop);
    EXPECT_TRUE(c->engineSoundSource->clip);
    EXPECT_TRUE(c->crashCollidersRoot && c->crashCollidersRoot->ChildCount() >= 3);
    // Fire levels let any jet fly them, so every jet shows the water it drops.
    ASSERT_TRUE(c->waterShower) << "no water to show when spraying";
    EXPECT_TRUE(IsBelow(&c->waterShower->Owner(), *model));
    EXPECT_FALSE(c->waterShower->Owner().ActiveSelf());
  }
}

TEST_F(JetsContentTest, ModelsStayWithinTheirTriangleAndDrawBudget) {
  for (const char* name : kJets) {
    SceneObject* model = platform::Instantiate(std::string("Jets/Models/") + name, root);
    ASSERT_NE(model, nullptr) << name;
    std::int64_t triangles = 0;
    int renderers = 0;
    Walk(*model, [&](const SceneObject& o) {
      EXPECT_EQ(o.GetComponent<platform::Collider>(), nullptr) << name << ": a model has no physics";
      // A renderer without a mesh adds neither triangles nor a draw.
      if (const auto* r = o.GetComponent<platform::render::MeshRenderer>(); r && r->mesh) {
        triangles += r->mesh->TriangleCount();
        ++renderers;
      }
    });
    std::printf("%-10s %5lld triangles, %2d draws\n", name, static_cast<long long>(triangles), renderers);
    // The limits differ at the edge: 2000 triangles already fail, while 64 draws still pass.
    EXPECT_LT(triangles, 2000) << name;
    EXPECT_LE(renderers, 64) << name;
  }
}

TEST_F(JetsContentTest, CatalogueSaveSceneAndHangarListTheSameJetsInOrder) {
  const game::RuntimeResources* catalogue = game::RuntimeResources::Instance();
  ASSERT_NE(catalogue, nullptr);
  // The sizes are asserted before the loop because it indexes each list up to the number of names.
  ASSERT_EQ(catalogue->jets.size(), kJets.size());
  const platform::Json* start = platform::resources::Load("StartingGameData");
  const platform::Json* scene = nullptr;
  platform::Json sceneDoc;
  std::string error;
  ASSERT_TRUE(platform::resources::ReadJsonFile(
      (platform::ContentDirectory() / "scenes" / "Envoirnment_a.json").string(), sceneDoc, &error))
      << error;
  // Only top-level objects are searched, and one without a name reads as an empty string. The
  // pointer kept here points into sceneDoc, which must outlive it.
  for (const auto& o : sceneDoc["objects"])
    if (o.value("name", "") == "Jets") scene = &o;
  const platform::Json* stand = platform::resources::Load("Menu/HangarStand");
  ASSERT_TRUE(start && scene && stand);
  const platform::Json* turntable = nullptr;
  for (const auto& o : (*stand)["object"]["children"])
    if (o.value("name", "") == "Turntable") turntable = &o;
  ASSERT_NE(turntable, nullptr);

  const auto& saved = (*start)["jets"];
  ASSERT_EQ(saved.size(), kJets.size());
  ASSERT_EQ((*scene)["children"].size(), kJets.size());
  ASSERT_EQ((*turntable)["children"].size(), kJets.size());
  const std::array<game::JetType, 6> types = {game::JetType::Fokker,    game::JetType::Fighter,
                                              game::JetType::Passenger, game::JetType::Rescue,
                                              game::JetType::Fighter,   game::JetType::Special};
  for (std::size_t i = 0; i < kJets.size(); ++i) {
    const std::string name = kJets[i];
    SCOPED_TRACE(name);
    const game::JetInfo& info = catalogue->jets[i];
    EXPECT_EQ(info.jetName, name);
    EXPECT_EQ(info.jetNumber, static_cast<int>(i));
    EXPECT_EQ(info.jetType, types[i]);
    EXPECT_EQ(saved[i]["jetName"], name);
    EXPECT_EQ(saved[i]["jetNumber"], static_cast<int>(i));
    EXPECT_EQ(saved[i]["bought"], i == 0) << "only the first jet is owned from the start";
    EXPECT_EQ(saved[i]["unlocked"], i == 0);
    if (i == 0) {
      EXPECT_EQ(info.jetPrice, 0);
      EXPECT_EQ(info.adPrice, 0);
    } else {
      // Strictly rising, so equal prices fail. Index 0 takes the other branch, so i - 1 stays in
      // range.
      EXPECT_GT(info.jetPrice, catalogue->jets[i - 1].jetPrice) << "prices rise through the hangar";
      EXPECT_GT(info.adPrice, catalogue->jets[i - 1].adPrice);
    }
    EXPECT_EQ((*scene)["children"][i]["name"], name);
    EXPECT_EQ((*scene)["children"][i]["template"], "Jets/" + name);
    // The scene names its children after the jet, the turntable by index: for i = 1 they are
    // "Kestrel" from "Jets/Kestrel" and "Jet1" from "Jets/Models/Kestrel".
    EXPECT_EQ((*turntable)["children"][i]["name"], "Jet" + std::to_string(i));
    EXPECT_EQ((*turntable)["children"][i]["template"], "Jets/Models/" + name)
        << "the hangar shows the model flown";
  }
  EXPECT_EQ((*start)["selectedJetIndex"], 0);
}

}  // namespace
