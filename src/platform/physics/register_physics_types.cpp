/*
 * Describes the physics components to the reflection registry by name: plain members as fields,
 * getters as properties and, for Rigidbody, some methods as ops. The two EnumNames specialisations
 * give enum values their text and stand ahead of RegisterPhysicsTypes, because a specialisation
 * must be declared before code that would instantiate it. The strings are the names scene data
 * uses, so renaming one breaks data that holds the old name.
 */
#include "platform/physics/register_physics_types.h"

#include "platform/data/field_codec.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"

namespace platform {

// Entries follow the declaration order of the enumerators, which count up from 0: entry 2,
// ContinuousSpeculative, is the enumerator with value 2. Moving or adding an enumerator means
// changing this list at the same place.
template <>
struct EnumNames<physics::CollisionDetectionMode> {
  static constexpr const char* names[] = {"Discrete", "Continuous", "ContinuousSpeculative",
                                          "ContinuousDynamic"};
};
template <>
struct EnumNames<physics::CapsuleDirection> {
  static constexpr const char* names[] = {"X", "Y", "Z"};
};

}  // namespace platform

namespace platform::physics {

void RegisterPhysicsTypes() {
  // Registering again would append the fields a second time.
  static bool registered = false;
  if (registered) return;
  registered = true;

  // isTrigger is listed here alone; the collider types below name Collider as their base instead
  // of repeating it.
  RegisterType<Collider>("Collider").Field("isTrigger", &Collider::isTrigger);
  RegisterType<BoxCollider, Collider>("BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  RegisterType<SphereCollider, Collider>("SphereCollider")
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
  RegisterType<CapsuleCollider, Collider>("CapsuleCollider")
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  RegisterType<MeshCollider, Collider>("MeshCollider")
      .Field("vertices", &MeshCollider::vertices)
      .Field("indices", &MeshCollider::indices);
  // cellSize and heightScale are passed with a lower and an upper limit. ShapeDescription lays
  // heights out by rows as z * samplesX + x: with samplesX = 4, the sample at x = 2, z = 1 is
  // entry 6, so changing samplesX alone moves the same numbers to other places.
  RegisterType<HeightfieldCollider, Collider>("HeightfieldCollider")
      .Field("samplesX", &HeightfieldCollider::samplesX)
      .Field("samplesZ", &HeightfieldCollider::samplesZ)
      .Field("cellSize", &HeightfieldCollider::cellSize, HeightfieldCollider::kMinCellSize,
             HeightfieldCollider::kMaxCellSize)
      .Field("heights", &HeightfieldCollider::heights)
      .Field("heightmap", &HeightfieldCollider::heightmap)
      .Field("heightScale", &HeightfieldCollider::heightScale, 0.0f, HeightfieldCollider::kMaxHeightScale);
  // isGrounded and rpm are simulation results held in private members, so they go out through
  // getters.
  RegisterType<WheelCollider, Collider>("WheelCollider")
      .Field("center", &WheelCollider::center)
      .Field("radius", &WheelCollider::radius)
      .Field("suspensionDistance", &WheelCollider::suspensionDistance)
      .Field("spring", &WheelCollider::spring)
      .Field("damper", &WheelCollider::damper)
      .Field("motorTorque", &WheelCollider::motorTorque)
      .Field("brakeTorque", &WheelCollider::brakeTorque)
      .Field("rollingResistance", &WheelCollider::rollingResistance)
      .Field("forwardFriction", &WheelCollider::forwardFriction)
      .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .Property("isGrounded", &WheelCollider::IsGrounded)
      .Property("rpm", &WheelCollider::Rpm);
  // Velocities are read through getters and changed through the Set ops, as they are not plain
  // members. constraints travels as a bit mask: freezing all three rotations is 8 + 16 + 32 = 56.
  RegisterType<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
      .Field("constraints", &Rigidbody::constraints)
      .Property("velocity", &Rigidbody::Velocity)
      .Property("angularVelocity", &Rigidbody::AngularVelocity)
      .Property("isSleeping", &Rigidbody::IsSleeping)
      .Op("SetVelocity", &Rigidbody::SetVelocity)
      .Op("SetAngularVelocity", &Rigidbody::SetAngularVelocity)
      .Op("AddForce", &Rigidbody::AddForce)
      .Op("AddImpulse", &Rigidbody::AddImpulse)
      .Op("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace platform::physics
