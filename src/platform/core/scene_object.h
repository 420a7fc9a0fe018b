#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace platform {

class Scene;

// A node of a scene: name, tag, layer, an active flag, a transform, components and child objects.
// It owns its components and children; a scene owns its root objects.
class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  // Active itself, every ancestor active, and in a loaded scene.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  Scene* GetScene() const { return scene_; }
  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  SceneObject* Child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  std::size_t ChildCount() const { return children_.size(); }
  // Moves this object under `parent` (nullptr: a root of its scene). Keeps the world pose if asked.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  // Creates a child object.
  SceneObject& CreateChild(std::string name);
  // Takes a detached object tree as the last child.
  SceneObject& AdoptChild(std::unique_ptr<SceneObject> child);
  // Child by relative path "A/B/C".
  SceneObject* Find(std::string_view path) const;
  // Path from the scene root: "Root/Child/Leaf".
  std::string Path() const;
  bool IsDescendantOf(const SceneObject& other) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), typeid(T));
    return raw;
  }
  // Adds a component made elsewhere (by the reflection factory); `type` names its dynamic type.
  Component* AttachComponent(std::unique_ptr<Component> component, const std::type_info& type);

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->DestroyPending())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (!c->DestroyPending())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_)
      child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  bool DestroyPending() const { return destroyPending_; }

 private:
  friend class Scene;
  friend class World;

  void RefreshActivation();
  void SetSceneRecursive(Scene* scene);

  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Transform transform_;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides the object a reference names; nothing when it is gone.
inline void SetActive(const Ref<SceneObject>& o, bool active) {
  if (SceneObject* p = o.Get()) p->SetActive(active);
}
// Whether the object a reference names is alive and shown in the hierarchy.
inline bool Shown(const Ref<SceneObject>& o) {
  const SceneObject* p = o.Get();
  return p && p->ActiveInHierarchy();
}

}  // namespace platform
