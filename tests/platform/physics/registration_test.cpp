/*
 * Two checks of how JSON turns into physics data. The first parses a scene description, builds an
 * object tree from it, attaches the tree to the fixture's world, compares component fields with
 * the text and then steps the simulation until the wheel stands on the floor. The second runs a
 * table of good and bad values through the LayerMask codec and writes two masks back. The types
 * must be registered before a tree can be built, so the suite set-up does that first; the codec
 * test has no fixture and resets the layers itself.
 */
#include <gmock/gmock.h>

#include "platform/data/scene_loader.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/layer_mask_codec.h"
#include "platform/physics/register_physics_types.h"
#include "platform/physics/wheel_collider.h"

#include "physics_fixture.h"

using namespace platform;
using namespace platform::physics;

namespace {

struct RegistrationTest : PhysicsTest {
  static void SetUpTestSuite() { RegisterPhysicsTypes(); }
};

TEST_F(RegistrationTest, SceneDataBuildsBodiesAndCollidersThatSimulate) {
  RegisterPhysicsTypes();  // a second call changes nothing
  const Json description = Json::parse(R"({"name": "Jet", "position": [0, 1.5, 0], "layer": 2, "components": [
      {"type": "Rigidbody", "mass": 300, "isKinematic": false, "useGravity": true, "drag": 0.1,
       "collisionDetectionMode": "ContinuousSpeculative", "constraints": 56},
      {"type": "CapsuleCollider", "radius": 0.5, "height": 3, "direction": "Z", "center": [0, 0, 0.5]},
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 1, 1]}],
    "children": [{"name": "Wheel", "position": [0, -0.5, 0],
      "components": [{"type": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.2, "spring": 90000}]}]})");
  std::string error;
  auto tree = BuildObjectTree(description, "test.json", &error);
  ASSERT_TRUE(tree) << error;
  // Attach takes over the tree through the move, so from here on the test holds only a reference
  // into the world.
  SceneObject& jet = world.Attach(std::move(tree));
  auto* rb = jet.GetComponent<Rigidbody>();
  ASSERT_TRUE(rb);
  EXPECT_EQ(rb->mass, 300.0f);
  EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::ContinuousSpeculative);
  // The description gives the constraints as the number 56, binary 111000, which must equal the
  // freeze-rotation flags.
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::kFreezeRotation);
  auto* capsule = jet.GetComponent<CapsuleCollider>();
  ASSERT_TRUE(capsule);
  EXPECT_EQ(capsule->direction, CapsuleDirection::Z);
  EXPECT_TRUE(jet.GetComponent<BoxCollider>()->isTrigger);
  EXPECT_EQ(jet.Find("Wheel")->GetComponent<WheelCollider>()->spring, 90000.0f);

  const TypeInfo* type = TypeRegistry::Get().Find("BoxCollider");
  ASSERT_TRUE(type);
  EXPECT_TRUE(type->FindField("isTrigger")) << "fields of Collider are inherited";
  EXPECT_FALSE(TypeRegistry::Get().Find("Collider")->create) << "the base cannot be made from data";

  // The wheel starts at height 1.5 - 0.5 = 1.0 with a radius of 0.3, so the jet has to fall before
  // it can be grounded.
  Floor();
  Steps(100);
  EXPECT_TRUE(jet.Find("Wheel")->GetComponent<WheelCollider>()->IsGrounded()) << "it fell onto its wheel";
  EXPECT_EQ(TypeRegistry::Get().Find("Rigidbody")->FindField("velocity")->get(*rb).size(), 3u);
}

TEST(LayerMaskCodecTest, ReadsNamesMasksAndWordsAndRejectsTheRest) {
  Layers::Reset();
  struct NoRefs : ReferenceResolver {
    Object* Resolve(std::string_view, std::string*) const override { return nullptr; }
  } refs;
  struct Case {
    const char* json;
    bool ok;
    // The two names and the number 6 must agree: 6 is binary 110, the bits of layers 1 and 2. The
    // refused 4294967296 is 2^32, one more than 32 bits can hold.
    std::uint32_t value;
  } cases[] = {
      {R"(["Ground", "Player"])", true, 0b110u},
      {"6", true, 0b110u},
      {R"("Everything")", true, 0xffffffffu},
      {R"("Nothing")", true, 0u},
      {R"(["Lava"])", false, 0u},
      {"-1", false, 0u},
      {"4294967296", false, 0u},
      {R"("Ground")", false, 0u},
      {"1.5", false, 0u},
  };
  for (const Case& c : cases) {
    // No case yields this start value, so a decoder that wrote to the mask before finding the
    // error would be noticed.
    LayerMask mask{12345u};
    const std::string err = Codec<LayerMask>::FromJson(Json::parse(c.json), mask, refs);
    EXPECT_EQ(err.empty(), c.ok) << c.json << ": " << err;
    EXPECT_EQ(mask.value, c.ok ? c.value : 12345u) << c.json << " (a refused value changes nothing)";
  }
  EXPECT_EQ(Codec<LayerMask>::ToJson(LayerMask::GetMask("Ground", "Camera")),
            Json::parse(R"(["Ground", "Camera"])"));
  EXPECT_EQ(Codec<LayerMask>::ToJson(LayerMask{1u << 20}), Json(1u << 20))
      << "unnamed layers print as a mask";
}

}  // namespace
