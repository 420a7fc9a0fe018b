/*
 * Lays out the canvas trees, draws them into one list and finds what lies under a point. A layout
 * pass sorts the root canvases and places rectangles from parents down to children; drawing and
 * hit tests then walk the same trees on those frames, in opposite orders. Group opacity, raycast
 * blocking and mask clips travel down as arguments, so nothing has to be undone when a walk leaves
 * a branch. A built list is stamped with its frame number, so later requests in that frame reuse
 * it.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cassert>

#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mesh_builder.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/screen.h"

namespace platform::ui {
namespace {

UiSystem* gCurrent = nullptr;

// A negative width means no clip at all, which keeps it apart from a clip of zero width that hides
// everything.
constexpr glm::ivec4 kNoClip{0, 0, -1, -1};

bool IsRootCanvas(const Canvas& c) {
  const SceneObject* parent = c.Owner().Parent();
  return !parent || !parent->GetComponentInParent<Canvas>();
}

template <class T>
T* EnabledComponent(const SceneObject& o) {
  T* t = o.GetComponent<T>();
  return t && t->Enabled() ? t : nullptr;
}

const LayoutFrame& ChildFrame(const SceneObject& child, const LayoutFrame& parent) {
  const RectLayout* rl = child.GetComponent<RectLayout>();
  return rl ? rl->Frame() : parent;
}

// A child's frame is computed from its parent's, so an object is placed before the walk goes below
// it. One without a RectLayout passes its parent's frame on.
void LayoutTree(const SceneObject& o, const LayoutFrame& frame) {
  for (const auto& child : o.Children()) {
    if (!child->ActiveInHierarchy()) continue;
    if (RectLayout* rl = child->GetComponent<RectLayout>()) {
      rl->Place(rl->ComputeFrame(frame));
      LayoutTree(*child, rl->Frame());
    } else {
      LayoutTree(*child, frame);
    }
  }
}

// {0, 0, 100, 50} with {80, 10, 60, 60} gives {80, 10, 20, 40}. Rectangles that do not meet get
// size 0, since a negative width would read as no clip.
glm::ivec4 Intersect(glm::ivec4 a, glm::ivec4 b) {
  if (a.z < 0) return b;
  if (b.z < 0) return a;
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rounds outwards so that a partly covered pixel stays inside: edges at 10.4 and 30.6 become 10
// and 31, a width of 21.
glm::ivec4 ClipOf(const LayoutFrame& frame) {
  const glm::vec4 b = frame.ScreenBounds();
  const int x0 = static_cast<int>(std::floor(b.x)), y0 = static_cast<int>(std::floor(b.y));
  const int x1 = static_cast<int>(std::ceil(b.x + b.z)), y1 = static_cast<int>(std::ceil(b.y + b.w));
  return {x0, y0, x1 - x0, y1 - y0};
}

void DrawTree(const SceneObject& o, const LayoutFrame& frame, float alpha, glm::ivec4 clip,
              MeshBuilder& mesh) {
  if (const CanvasGroup* g = EnabledComponent<CanvasGroup>(o))
    alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  if (EnabledComponent<RectMask>(o)) {
    clip = Intersect(clip, ClipOf(frame));
    if (clip.z == 0 || clip.w == 0) return;
  }
  for (const auto& c : o.Components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->IsActiveAndEnabled()) continue;
    mesh.SetContext(frame, alpha, clip);
    g->Populate(mesh, frame);
  }
  for (const auto& child : o.Children())
    if (child->ActiveInHierarchy()) DrawTree(*child, ChildFrame(*child, frame), alpha, clip, mesh);
}

UiSystem::Hit RayTree(const SceneObject& o, const LayoutFrame& frame, glm::vec2 point, bool blocks) {
  if (const CanvasGroup* g = EnabledComponent<CanvasGroup>(o))
    blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
  if (EnabledComponent<RectMask>(o) && !frame.rect.Contains(frame.ToLocal(point))) return {};
  const auto& kids = o.Children();
  for (std::size_t i = kids.size(); i-- > 0;) {
    const SceneObject& child = *kids[i];
    if (!child.ActiveInHierarchy()) continue;
    if (UiSystem::Hit h = RayTree(child, ChildFrame(child, frame), point, blocks); h.object) return h;
  }
  // Tested after the children, because a group further down that ignores its parents can turn
  // blocking back on.
  if (!blocks) return {};
  const auto& comps = o.Components();
  for (std::size_t i = comps.size(); i-- > 0;) {
    auto* g = dynamic_cast<Graphic*>(comps[i].get());
    if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
    if (g->HitTest(frame.ToLocal(point), frame)) return {g, const_cast<SceneObject*>(&o)};
  }
  return {};
}

}  // namespace

UiSystem::Hit UiSystem::RaycastLaidOut(glm::vec2 screenPoint) const {
  const glm::vec2 screen = ScreenSize();
  for (std::size_t i = canvases_.size(); i-- > 0;) {
    const Canvas* c = canvases_[i];
    if (!c->IsActiveAndEnabled()) continue;
    const SceneObject& o = c->Owner();
    const RectLayout* rl = o.GetComponent<RectLayout>();
    // Layout places a root's RectLayout at the canvas's root frame; a canvas without one has no
    // stored frame, so it is worked out again.
    const LayoutFrame root = rl ? rl->Frame() : c->RootFrame(screen);
    if (Hit h = RayTree(o, root, screenPoint, true); h.object) return h;
  }
  return {};
}

int UiSystem::CanvasRank(const SceneObject& o) const {
  const Canvas* root = nullptr;
  // Keeps overwriting on the way up, so the outermost canvas wins: nested canvases are not in
  // canvases_ and share the rank of their root.
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (const Canvas* c = p->GetComponent<Canvas>()) root = c;
  for (std::size_t i = 0; i < canvases_.size(); ++i)
    if (canvases_[i] == root) return static_cast<int>(i);
  return -1;
}

void UiSystem::DrawFocus() {
  if (!events_.FocusVisible()) return;
  const Selectable* s = events_.Selected();
  const RectLayout* rl = s && s->IsActiveAndEnabled() ? FindLayout(s->Owner()) : nullptr;
  if (!rl || !rl->LaidOut()) return;
  const glm::vec4 r = rl->ScreenRect();
  const float w = focusWidth;
  // A 200 by 40 widget at (100, 50) with width 4 gets corners (96, 46) and (304, 94). The side
  // strips stop short of the top and bottom ones, so a translucent colour is not blended twice in
  // the corners.
  const glm::vec2 lo(r.x - w, r.y - w), hi(r.x + r.z + w, r.y + r.w + w);
  const auto first = static_cast<std::uint32_t>(drawList_.indices.size());
  const glm::u8vec4 color = ToVertexColor(focusColor);
  drawList_.AddQuad(lo, {hi.x, lo.y + w}, color);                    // top
  drawList_.AddQuad({lo.x, hi.y - w}, hi, color);                    // bottom
  drawList_.AddQuad({lo.x, lo.y + w}, {lo.x + w, hi.y - w}, color);  // left
  drawList_.AddQuad({hi.x - w, lo.y + w}, {hi.x, hi.y - w}, color);  // right
  DrawCommand cmd;
  cmd.firstIndex = first;
  cmd.indexCount = static_cast<std::uint32_t>(drawList_.indices.size()) - first;
  drawList_.commands.push_back(cmd);
}

UiSystem::UiSystem(World& world) : world_(world), events_(*this) {
  assert(!gCurrent && "one UiSystem at a time");
  gCurrent = this;
  canvases_.reserve(16);
  stage_ = world_.AddStage(FrameStage::Render, [this] { RenderStage(); });
}

UiSystem::~UiSystem() {
  world_.RemoveStage(stage_);
  if (navigationStage_) world_.RemoveStage(navigationStage_);
  gCurrent = nullptr;
}

UiSystem* UiSystem::Current() {
  return gCurrent;
}

EventSystem* EventSystem::Current() {
  return gCurrent ? &gCurrent->Events() : nullptr;
}

void UiSystem::SortCanvases() {
  canvases_.clear();
  for (Canvas* c : Canvas::Live())
    if (c->IsActiveAndEnabled() && IsRootCanvas(*c)) canvases_.push_back(c);
  // Insertion sort: stable, in place, and the list is short.
  for (std::size_t i = 1; i < canvases_.size(); ++i)
    for (std::size_t j = i; j > 0; --j) {
      Canvas* a = canvases_[j - 1];
      Canvas* b = canvases_[j];
      // Equal sort orders fall back on EnableOrder(), the lower one lying further back. The
      // canvases before i are already sorted, so the first pair in order ends the search.
      if (a->sortOrder < b->sortOrder ||
          (a->sortOrder == b->sortOrder && a->EnableOrder() < b->EnableOrder()))
        break;
      std::swap(canvases_[j - 1], canvases_[j]);
    }
}

void UiSystem::Layout() {
  RectLayout::BeginPass();
  SortCanvases();
  const glm::vec2 screen = ScreenSize();
  for (Canvas* c : canvases_) {
    const LayoutFrame root = c->RootFrame(screen);
    SceneObject& o = c->Owner();
    if (RectLayout* rl = o.GetComponent<RectLayout>()) rl->Place(root);
    LayoutTree(o, root);
  }
}

const DrawList& UiSystem::BuildDrawList() {
  Layout();
  drawList_.Clear();
  MeshBuilder mesh(drawList_);
  const glm::vec2 screen = ScreenSize();
  for (Canvas* c : canvases_) {
    const SceneObject& o = c->Owner();
    const RectLayout* rl = o.GetComponent<RectLayout>();
    const LayoutFrame root = rl ? rl->Frame() : c->RootFrame(screen);
    DrawTree(o, root, 1.0f, kNoClip, mesh);
  }
  DrawFocus();  // over every canvas, so a pop-up never hides where the focus is
  builtFrame_ = Time::FrameCount();
  return drawList_;
}

const DrawList& UiSystem::DrawListForFrame() {
  // builtFrame_ starts at the largest value, so the first request builds. UI changes made after a
  // build wait for the next frame unless BuildDrawList is called.
  if (builtFrame_ != Time::FrameCount()) BuildDrawList();
  return drawList_;
}

UiSystem::Hit UiSystem::Raycast(glm::vec2 screenPoint) {
  Layout();
  return RaycastLaidOut(screenPoint);
}

void UiSystem::RenderStage() {
  // Added at the first frame, so it follows the input service's own Input stage (made after this
  // system at start-up) and reads the keys of the frame it runs in.
  if (!navigationStage_)
    navigationStage_ =
        world_.AddStage(FrameStage::Input, [this] { navigation_.Step(events_, Time::UnscaledDeltaTime()); });
  if (buildEveryFrame_)
    DrawListForFrame();
  else
    Layout();
}

}  // namespace platform::ui
