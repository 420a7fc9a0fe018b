/*
 * Keeps the object tree consistent: who owns a node, which scene it belongs to and whether it is
 * active. Adopting or moving a node first updates its links and owner, then calls
 * RefreshActivation, which passes the active state down and lets World run the component hooks.
 * That order matters, because hooks may inspect or change the tree.
 */
#include "platform/core/scene_object.h"

#include <cassert>

#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace platform {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  // Children first, then our components, so no component outlives the object it points at.
  children_.clear();
  components_.clear();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

void SceneObject::RefreshActivation() {
  // A root takes its state from the scene instead of a parent, so objects in a scene that is not
  // yet live stay inactive.
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->live_);
  const bool want = activeSelf_ && parentActive;
  // Children depend on this object only through activeInHierarchy_, so if it is unchanged the
  // subtree needs no visit.
  if (want == activeInHierarchy_) return;
  // Stored before the hooks and the children run, as both read it.
  activeInHierarchy_ = want;
  if (World::HasCurrent()) {
    World& world = World::Current();
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i)
      world.ApplyComponentState(*components_[i]);
  }
  for (std::size_t i = 0; i < children_.size(); ++i)
    children_[i]->RefreshActivation();
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  // Changes only the links. Activation may be stale afterwards, so callers refresh it once the
  // tree is in place.
  scene_ = scene;
  for (auto& c : children_)
    c->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  assert(!(parent && parent->IsDescendantOf(*this)) && "cannot parent an object under its own descendant");
  if (parent && parent->IsDescendantOf(*this)) return;

  // World values are computed through the parent chain, so they must be read before parent_
  // changes.
  const glm::vec3 worldPos = transform_.Position();
  const glm::quat worldRot = transform_.Rotation();
  const glm::vec3 worldScale = transform_.LossyScale();

  // Holds ownership between the old list and the new one; erasing the entry without it would
  // destroy this object.
  std::unique_ptr<SceneObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == this) {
        self = std::move(*it);
        siblings.erase(it);
        break;
      }
  } else if (scene_) {
    self = scene_->ReleaseRoot(*this);
  }
  assert(self && "object to re-parent is owned by nobody");
  if (!self) return;

  parent_ = parent;
  if (parent) {
    SetSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(self));
  } else if (scene_) {
    scene_->roots_.push_back(std::move(self));
  } else {
    (void)self.release();  // a detached root is owned by whoever built it
  }
  if (keepWorldPose) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const glm::vec3 parentScale = parent ? parent->transform_.LossyScale() : glm::vec3(1.0f);
    // Divides per axis: a world scale of 6 under a parent scale of 2 gives a local scale of 3.
    transform_.localScale = worldScale / parentScale;
  }
  RefreshActivation();
}

SceneObject& SceneObject::CreateChild(std::string name) {
  return AdoptChild(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
  SceneObject& ref = *child;
  child->parent_ = this;
  child->SetSceneRecursive(scene_);
  children_.push_back(std::move(child));
  ref.RefreshActivation();
  return ref;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  // Each pass consumes one name: "A/B" looks for A among the children, then for B among the
  // children of A. An empty path returns this object, and a missing name ends the loop with null.
  while (!path.empty() && cur) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : cur->children_)
      if (c->name_ == head && !c->destroyPending_) {
        next = c.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
  // Starts at this object, so an object counts as its own descendant and SetParent also refuses to
  // put it under itself.
  for (const SceneObject* p = this; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component, const std::type_info& type) {
  Component* raw = component.get();
  raw->owner_ = this;
  raw->type_ = FindTypeInfo(type);
  // Falls back to the object's real type when the type passed in has no entry.
  if (!raw->type_) raw->type_ = FindTypeInfo(DynamicType(*raw));
  components_.push_back(std::move(component));
  // On an inactive object the component just waits; RefreshActivation applies its state later.
  if (activeInHierarchy_ && World::HasCurrent()) World::Current().ApplyComponentState(*raw);
  return raw;
}

}  // namespace platform
