#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace platform {

class SceneObject;
class Transform;
class Collider;
struct TypeInfo;

using SequenceId = std::uint32_t;

// Base of every behaviour. The engine calls the hooks below only while the component is enabled and
// its object is active in the hierarchy of a loaded scene, in this order:
//   OnCreate once, when the object is first active (even if the component is disabled);
//   OnEnable each time it becomes enabled and active; OnStart once, before its first OnFrame;
//   OnPhysicsStep / OnFrame / OnLateFrame while live; OnDisable when it or an ancestor goes inactive;
//   OnDestroyed once, at the end of the frame it was destroyed in (only if OnCreate ran).
// Hooks run on the main thread. A hook may create, destroy, activate or deactivate anything: structural
// changes are applied so that iteration in progress stays valid.
class Component : public Object {
 public:
  ~Component() override;

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in a loaded scene: the hooks run.
  bool IsActiveAndEnabled() const { return live_; }
  bool DestroyPending() const { return destroyPending_; }

  // Reflection record of the concrete type, if it was registered.
  const TypeInfo* Type() const { return type_; }

  // Starts a timed sequence owned by this component; it runs to its first wait right away. Refused,
  // with an error line, while the object is inactive. Returns 0 when refused or already finished.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();
  bool SequenceRunning(SequenceId id) const;
  bool HasSequences() const { return !sequences_.empty(); }

 protected:
  Component() = default;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroyed() {}
  // Trigger contacts, delivered after the physics step that found them, once per pair and change.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // The app was sent to the background (true) or came back (false).
  virtual void OnAppPause(bool /*paused*/) {}

 private:
  friend class SceneObject;
  friend class World;
  friend struct ComponentAccess;

  struct RunningSequence {
    SequenceId id;
    Sequence sequence;
    bool stopRequested = false;  // stopped while it was running
  };
  void TickSequences();

  SceneObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;
  bool destroyPending_ = false;
  bool inSequenceList_ = false;
  std::vector<RunningSequence> sequences_;
};

// The most derived type of a component (typeid of a reference, which clang wants spelled out).
inline const std::type_info& DynamicType(const Component& c) {
  return typeid(c);
}

// Lets platform services (physics, app pause) raise the protected hooks.
struct ComponentAccess {
  static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
  static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
  static void AppPause(Component& c, bool paused) { c.OnAppPause(paused); }
};

}  // namespace platform
