/*
 * Shared base for the physics tests: a world with physics installed, one scene and a few helpers
 * that build objects. A test creates objects, adds colliders and bodies, then calls Steps() to let
 * time pass. Layer names and collision pairs are global, so they are reset before and after each
 * test. TriggerLog writes trigger callbacks into a list owned by the test, so that their order can
 * be checked.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

// A world with physics and one scene, stepped at a fixed 0.02 s per frame (one physics step each).
class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  // The order of these members matters: physics and scene are made from world, so it must be built
  // before them and destroyed after them.
  platform::World world;
  std::unique_ptr<platform::physics::PhysicsWorld> physics = platform::physics::PhysicsWorld::Install(world);
  platform::Scene& scene = world.CreateScene("Test");

  // A derived fixture that overrides SetUp() must call this first, or its layers and step length
  // depend on the test before.
  void SetUp() override {
    platform::physics::Layers::Reset();
    platform::Time::SetFixedDeltaTime(kStep);
  }
  void TearDown() override { platform::physics::Layers::Reset(); }

  // The frame time equals the fixed step, so n frames are n steps: Steps(50) is 1 s.
  void Steps(int n) {
    for (int i = 0; i < n; ++i)
      world.RunFrame(kStep);
  }

  platform::SceneObject& Object(const std::string& name, glm::vec3 position,
                                glm::vec3 scale = glm::vec3(1.0f)) {
    platform::SceneObject& o = scene.CreateObject(name);
    o.GetTransform().localPosition = position;
    o.GetTransform().localScale = scale;
    return o;
  }
  // The size is multiplied by the object's scale: a box of 1 on an object scaled by 3 is 3 across.
  platform::physics::BoxCollider* Box(platform::SceneObject& o, glm::vec3 size, bool trigger = false) {
    auto* b = o.AddComponent<platform::physics::BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }
  platform::physics::Rigidbody* Body(platform::SceneObject& o, bool kinematic = false) {
    auto* rb = o.AddComponent<platform::physics::Rigidbody>();
    rb->isKinematic = kinematic;
    return rb;
  }
  // A static floor whose top face is at y = 0.
  platform::SceneObject& Floor() {
    // 1 thick and centred at -0.5, so it reaches from -1 to 0.
    platform::SceneObject& f = Object("Floor", glm::vec3(0.0f, -0.5f, 0.0f));
    Box(f, glm::vec3(50.0f, 1.0f, 50.0f));
    return f;
  }
};

// Logs every trigger callback as "Object.enter:Other" / "Object.exit:Other".
class TriggerLog : public platform::Component {
 public:
  // The journal is not owned and must outlive this component.
  explicit TriggerLog(std::vector<std::string>* journal) : journal_(journal) {}
  // Optional; called after the line is logged, so whatever it causes comes later in the journal.
  std::function<void(platform::Collider&)> onEnter;

 protected:
  void OnTriggerEnter(platform::Collider& other) override {
    journal_->push_back(Owner().Name() + ".enter:" + other.Owner().Name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(platform::Collider& other) override {
    journal_->push_back(Owner().Name() + ".exit:" + other.Owner().Name());
  }

 private:
  std::vector<std::string>* journal_;
};
