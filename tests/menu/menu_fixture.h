#pragma once

#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_layout.h"

#include "../support/game_fixture.h"
#include "menu/menue_manager.h"

// A menu scene with one canvas, and panels built in code.
class MenuFixture : public GameFixture {
 protected:
  platform::Scene* scene = nullptr;
  platform::SceneObject* canvas = nullptr;

  void SetUp() override {
    GameFixture::SetUp();
    // Class-wide events outlive a test's world, which tears down without disabling anyone.
    game::MenueManager::OnNotEnoughCash.Clear();
    game::MenueManager::OnNotEnoughGold.Clear();
    game::MenueManager::OnNotEnoughFuel.Clear();
    scene = &world.CreateScene("Menu");
    canvas = &scene->CreateObject("Canvas");
    canvas->AddComponent<platform::ui::Canvas>();
  }

  // A UI object under the canvas with its layout rectangle and canvas group.
  platform::SceneObject& Widget(const std::string& name, platform::SceneObject* parent = nullptr) {
    platform::SceneObject& o = (parent ? *parent : *canvas).CreateChild(name);
    o.AddComponent<platform::ui::RectLayout>();
    o.AddComponent<platform::ui::CanvasGroup>();
    return o;
  }
};
