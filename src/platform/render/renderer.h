#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/world.h"
#include "platform/ui/draw_list.h"

namespace platform::render {

class Window;
class ImageEffect;
class RenderTexture;
class ScenePass;
class UiPass;

// Draws the world once a frame from the world's render stage: the 3D scene through the main camera,
// the camera object's image effects in component order, the UI draw list, and the F3 overlay. Made
// with a window it draws with OpenGL; made without one it is the null renderer: no GL at all, but
// image effects still run (on images that only carry their size) and the UI source is still asked
// for its list, so their state can be tested.
class Renderer {
 public:
  // Fills `out` (already cleared) with the UI to draw over a picture of `screenPixels`. Called once a
  // frame on the main thread from the render stage; must not add or remove render stages.
  using UiSource = std::function<void(glm::ivec2 screenPixels, ui::DrawList& out)>;
  // The picture a UI texture id stands for, or nullptr (drawn white). Called on the main thread from the
  // render stage for each id the draw list uses; the image must stay valid until the draw list is
  // drawn, and the source must not change the draw list.
  using ImageSource = std::function<const ui::Image*(ui::TextureId)>;
  // Appends the F3 overlay's lines of text to `out`; called once a frame on the main thread from the
  // render stage while the overlay shows; must not render or add render stages.
  using OverlaySource = std::function<void(std::string& out)>;

  // The null renderer; `headlessSize` is the picture size effects see.
  explicit Renderer(World& world, glm::ivec2 headlessSize = {1280, 720});
  // When a GL renderer draws: every frame into the window, or only when a picture is asked for
  // (Screenshot, ReadPixels), for headless runs that keep their speed between pictures.
  enum class Drawing { EveryFrame, OnRequest };

  // Draws into `window`'s context, which must outlive the renderer.
  Renderer(World& world, Window& window, Drawing drawing = Drawing::EveryFrame);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer drawing the current world, if any (for the console's screenshot).
  static Renderer* Current();

  bool HasGpu() const { return window_ != nullptr; }
  bool DrawsOnRequest() const { return drawing_ == Drawing::OnRequest; }
  glm::ivec2 FrameSize() const { return size_; }

  void SetUiSource(UiSource source) { uiSource_ = std::move(source); }
  void SetImageSource(ImageSource source);
  void SetOverlaySource(OverlaySource source) { overlaySource_ = std::move(source); }
  void SetOverlayVisible(bool visible) { overlayVisible_ = visible; }
  bool OverlayVisible() const { return overlayVisible_; }

  // Writes the current frame to a PNG. Returns an empty string, or what went wrong. The window's own
  // picture cannot be read back once shown, so the current state is drawn again into an image.
  std::string Screenshot(const std::filesystem::path& path);
  // The current frame (drawn again, as for Screenshot) as RGBA8 rows, top row first; false headless.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size);

  // Draw calls and triangles of the last frame.
  int LastDrawCalls() const { return lastDrawCalls_; }
  std::int64_t LastTriangles() const { return lastTriangles_; }

  // Renders one frame now (the render stage calls this; tests may too).
  void RenderFrame();

 private:
  // Draws the whole frame into `target`; `report` sends the frame figures.
  void Draw(RenderTexture& target, bool report);
  void RunEffects(RenderTexture& scene, RenderTexture& frame);

  World& world_;
  Window* window_ = nullptr;
  Drawing drawing_ = Drawing::EveryFrame;
  World::StageToken stage_ = 0;
  glm::ivec2 size_{0, 0};
  std::unique_ptr<RenderTexture> frame_;   // offscreen picture: headless frames, screenshots
  std::unique_ptr<RenderTexture> screen_;  // the window
  std::unique_ptr<ScenePass> scene_;
  std::unique_ptr<UiPass> ui_;
  UiSource uiSource_;
  OverlaySource overlaySource_;
  bool overlayVisible_ = false;
  ui::DrawList uiList_;
  std::string overlayText_;
  std::vector<ImageEffect*> effects_;
  int lastDrawCalls_ = 0;
  std::int64_t lastTriangles_ = 0;
};

}  // namespace platform::render
