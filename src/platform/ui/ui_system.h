#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/world.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/event_system.h"
#include "platform/ui/key_navigation.h"

namespace platform::ui {

class Canvas;
class Graphic;

// The UI of one world: lays out every live canvas, answers pointer hits and builds the frame's draw
// list. It runs a layout pass in the world's render stage every frame (headless runs too, so hit
// tests and console commands see current rectangles); the draw list is built only when asked
// (DrawListForFrame from the renderer's render stage, or SetBuildEveryFrame), which is the null path
// of headless runs. One at a time, on the main thread; it must not outlive its world.
class UiSystem {
 public:
  explicit UiSystem(World& world);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem* Current();

  EventSystem& Events() { return events_; }

  // Lays every live canvas out now for the current screen size.
  void Layout();
  // Lays out and builds the draw list of every live canvas, back to front, now.
  const DrawList& BuildDrawList();
  // The draw list of this frame, built on the first call in a frame.
  const DrawList& DrawListForFrame();
  const DrawList& LastDrawList() const { return drawList_; }
  void SetBuildEveryFrame(bool build) { buildEveryFrame_ = build; }

  struct Hit {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
  };
  // Lays out, then finds the front-most raycast target at a screen point.
  Hit Raycast(glm::vec2 screenPoint);
  // The same on the rectangles of the last layout (for many points in a row).
  Hit RaycastLaidOut(glm::vec2 screenPoint) const;
  // Place of the object's root canvas in the last layout's order, back to front; -1 off any canvas.
  int CanvasRank(const SceneObject& o) const;

  // Colour and width (pixels) of the frame drawn round the focused widget in keyboard mode.
  glm::vec4 focusColor{1.0f, 0.82f, 0.18f, 1.0f};
  float focusWidth = 4.0f;

 private:
  void SortCanvases();
  void RenderStage();
  void DrawFocus();

  World& world_;
  World::StageToken stage_;
  World::StageToken navigationStage_ = 0;
  EventSystem events_;
  KeyNavigation navigation_;
  DrawList drawList_;
  std::vector<Canvas*> canvases_;  // root canvases of the last pass, back to front
  std::uint64_t builtFrame_ = ~std::uint64_t{0};
  bool buildEveryFrame_ = false;
};

}  // namespace platform::ui
