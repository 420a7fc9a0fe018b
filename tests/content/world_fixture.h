#pragma once

#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/data/scene_loader.h"

#include "../support/game_fixture.h"

// The gameplay scene's world templates placed as the scene places them, with no level on top.
class WorldFixture : public GameFixture {
 protected:
  platform::SceneObject* Place(const std::string& name) { return platform::Instantiate(name); }

  // Every object in the tree under `root` whose name is `name`.
  static void Collect(platform::SceneObject& root, const std::string& name,
                      std::vector<platform::SceneObject*>& out) {
    if (root.Name() == name) out.push_back(&root);
    for (const auto& child : root.Children())
      Collect(*child, name, out);
  }
};
