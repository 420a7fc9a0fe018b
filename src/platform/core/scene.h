#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_object.h"

namespace platform {

// A set of root objects loaded together. Hooks of its objects run only while the scene is live;
// a scene being loaded in the background is built first and goes live in one step.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  bool Live() const { return live_; }
  bool Unloading() const { return unloading_; }

  SceneObject& CreateObject(std::string name);
  // Takes a detached object tree (built by a loader) as a new root.
  SceneObject& AdoptRoot(std::unique_ptr<SceneObject> root);
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  SceneObject* FindRoot(std::string_view name) const;
  // Object by path from this scene's roots: "Root/Child".
  SceneObject* Find(std::string_view path) const;

 private:
  friend class World;
  friend class SceneObject;

  std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& root);

  std::string name_;
  bool live_ = false;
  bool unloading_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace platform
