/*
 * Owns the root objects of a scene and hands them over as unique_ptrs, and looks objects up by
 * name or path. Lookups skip roots that are waiting to be destroyed.
 */
#include "platform/core/scene.h"

namespace platform {

Scene::~Scene() {
  roots_.clear();
}

SceneObject& Scene::CreateObject(std::string name) {
  return AdoptRoot(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& Scene::AdoptRoot(std::unique_ptr<SceneObject> root) {
  SceneObject& ref = *root;
  root->parent_ = nullptr;
  root->SetSceneRecursive(this);
  roots_.push_back(std::move(root));
  // Comes last because it can run component hooks, which must find the root already linked to this
  // scene and stored.
  ref.RefreshActivation();
  return ref;
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject& root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == &root) {
      auto owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  return nullptr;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& r : roots_)
    if (r->Name() == name && !r->DestroyPending()) return r.get();
  return nullptr;
}

SceneObject* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  SceneObject* root = FindRoot(path.substr(0, slash));
  // With no slash, substr above took the whole path, so the root itself is the answer.
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

}  // namespace platform
