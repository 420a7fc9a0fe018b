#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"

// A world with its UI and one canvas of 1 unit per pixel on an 800x600 screen.
class UiTest : public ::testing::Test {
 protected:
  platform::World world;
  platform::ui::UiSystem ui{world};
  platform::Scene& scene = world.CreateScene("Test");
  platform::SceneObject& root = scene.CreateObject("Canvas");
  platform::ui::Canvas* canvas = nullptr;

  void SetUp() override {
    platform::ui::SetScreenSize({800.0f, 600.0f});
    canvas = root.AddComponent<platform::ui::Canvas>();
    canvas->scaleMode = platform::ui::CanvasScaleMode::ConstantPixelSize;
  }

  platform::ui::EventSystem& Events() { return ui.Events(); }

  // A child of `parent` at screen pixels (x, y) from the top left, w x h, when its parent sits at the
  // screen's top left (anchored and pivoted at the top left corner).
  platform::SceneObject& Box(platform::SceneObject& parent, const std::string& name, float x, float y,
                             float w, float h) {
    platform::SceneObject& o = parent.CreateChild(name);
    auto* r = o.AddComponent<platform::ui::RectLayout>();
    r->anchorMin = r->anchorMax = r->pivot = {0.0f, 1.0f};
    r->SetAnchoredPosition({x, -y});
    r->sizeDelta = {w, h};
    return o;
  }

  void Tap(glm::vec2 at, int id = 0) {
    Events().PointerDown(id, at);
    Events().PointerUp(id, at);
  }
  void Frame() { world.RunFrame(1.0f / 60.0f); }
};
