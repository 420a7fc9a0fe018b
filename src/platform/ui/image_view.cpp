/*
 * Turns a picture widget into textured quads: a stretched sprite, one with its clear corners cut
 * off, a nine-slice, or a partly filled gauge. Populate looks up the sprite and picks the path by
 * image type, ending in one plain quad when no special path applies. DrawRect first fits the area
 * to the sprite's shape for the Simple and Filled types. Positions have y up while v runs down
 * from the picture's top, so the code flips one against the other throughout.
 */
#include "platform/ui/image_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace platform::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

// The point where a ray from the centre at `angle` (radians, 0 = +x, counter-clockwise) leaves the rectangle.
glm::vec2 RayToEdge(glm::vec2 center, glm::vec2 half, float angle) {
  // t is the distance to the nearer side. An axis the ray hardly moves along is skipped to avoid
  // dividing by almost zero: at 90 degrees only y counts, and in the unit square the ray ends at
  // (0.5, 1).
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  float t = std::numeric_limits<float>::max();
  if (std::abs(d.x) > 1e-6f) t = std::min(t, half.x / std::abs(d.x));
  if (std::abs(d.y) > 1e-6f) t = std::min(t, half.y / std::abs(d.y));
  return center + d * t;
}

// fmod keeps the sign of its input, so -315 stays -315 and needs 360 added to become 45.
float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}

}  // namespace

// The looked-up sprite is kept until the name changes, so assigning `sprite` is enough to switch
// pictures and an unchanged name costs one string comparison.
const Sprite& ImageView::CurrentSprite() {
  static const Sprite kPlain{};
  if (sprite.empty()) return kPlain;
  if (!resolved_ || resolvedName_ != sprite) {
    resolvedName_ = sprite;
    resolved_ = &FindSprite(sprite);
  }
  return *resolved_;
}

// Shrinks one side and centres the result: a square sprite in a 200 by 100 rectangle is drawn 100
// wide, moved 50 to the right. Sizes of zero or less return the rectangle as it is, which also
// keeps the divisions valid.
LayoutRect ImageView::DrawRect(const LayoutRect& rect) {
  const Sprite& s = CurrentSprite();
  if (!preserveAspect || s.size.x <= 0 || s.size.y <= 0 || rect.size.x <= 0.0f || rect.size.y <= 0.0f)
    return rect;
  const float spriteAspect = static_cast<float>(s.size.x) / static_cast<float>(s.size.y);
  LayoutRect r = rect;
  if (rect.size.x / rect.size.y > spriteAspect)
    r.size.x = rect.size.y * spriteAspect;
  else
    r.size.y = rect.size.x / spriteAspect;
  r.min = rect.min + (rect.size - r.size) * 0.5f;
  return r;
}

void ImageView::Populate(MeshBuilder& mesh, const LayoutFrame& frame) {
  const Sprite& s = CurrentSprite();
  const glm::vec4 c = DrawColor();
  // The paths below divide by the rectangle's size or scale by it, so an empty one stops here.
  if (frame.rect.size.x <= 0.0f || frame.rect.size.y <= 0.0f) return;
  switch (imageType) {
    case ImageType::Sliced:
      // Border fractions are taken of the sprite's size; without one, the plain quad below is
      // drawn instead.
      if (s.size.x > 0 && s.size.y > 0) {
        PopulateSliced(mesh, frame.rect, s, c);
        return;
      }
      break;
    case ImageType::Filled:
      PopulateFilled(mesh, DrawRect(frame.rect), s, c);
      return;
    case ImageType::Simple:
      if (s.trimmed) {
        PopulateTrimmed(mesh, DrawRect(frame.rect), s, c);
        return;
      }
      break;
  }
  // Only Simple is fitted here, so a Sliced image that arrives without a sprite size covers the
  // whole rectangle.
  mesh.Rect(s.texture, false, imageType == ImageType::Simple ? DrawRect(frame.rect) : frame.rect, {0, 0},
            {1, 1}, c);
}

void ImageView::PopulateTrimmed(MeshBuilder& mesh, const LayoutRect& rect, const Sprite& s, glm::vec4 c) {
  // Each clear corner is a triangle with equal legs in sprite pixels. With a 64 by 64 sprite and a
  // top left leg of 16, the outline starts at (0.25, 0) and ends at (0, 0.25).
  const glm::vec2 texels(s.size);
  const glm::vec4 k = s.clearCorners;  // top left, top right, bottom right, bottom left
  // The octagon left once the clear corners are cut off, clockwise from the top edge, in picture
  // units (v runs down from the picture's top).
  const std::array<glm::vec2, 8> uv{{{k[0] / texels.x, 0.0f},
                                     {1.0f - k[1] / texels.x, 0.0f},
                                     {1.0f, k[1] / texels.y},
                                     {1.0f, 1.0f - k[2] / texels.y},
                                     {1.0f - k[2] / texels.x, 1.0f},
                                     {k[3] / texels.x, 1.0f},
                                     {0.0f, 1.0f - k[3] / texels.y},
                                     {0.0f, k[0] / texels.y}}};
  // v = 0 lies at the rectangle's highest y, so `at` subtracts as v grows.
  const glm::vec2 topLeft(rect.min.x, rect.Max().y);
  auto at = [&](int i) {
    const glm::vec2 t = uv[static_cast<std::size_t>(i)];
    return glm::vec2(topLeft.x + t.x * rect.size.x, topLeft.y - t.y * rect.size.y);
  };
  // Being convex, it splits along two of its diagonals into three quads.
  for (const std::array<int, 4>& q :
       {std::array{0, 1, 2, 3}, std::array{0, 3, 4, 7}, std::array{4, 5, 6, 7}}) {
    // Neighbouring quads share the diagonals 0-3 and 4-7 with identical end points, so they meet
    // without gap or overlap.
    const glm::vec2 pos[4] = {at(q[0]), at(q[1]), at(q[2]), at(q[3])};
    const glm::vec2 uvs[4] = {uv[static_cast<std::size_t>(q[0])], uv[static_cast<std::size_t>(q[1])],
                              uv[static_cast<std::size_t>(q[2])], uv[static_cast<std::size_t>(q[3])]};
    mesh.Quad(s.texture, false, pos, uvs, c);
  }
}

void ImageView::PopulateSliced(MeshBuilder& mesh, const LayoutRect& rect, const Sprite& s, glm::vec4 c) {
  const glm::vec2 sz(s.size);
  glm::vec4 b = glm::max(sliceBorder, glm::vec4(0.0f));  // left, bottom, right, top
  // Borders wider than the rectangle shrink together so the corners meet.
  if (b.x + b.z > rect.size.x && b.x + b.z > 0.0f) {
    // Both sides shrink by one factor and keep their ratio: borders of 30 and 30 in a width of 40
    // become 20 and 20, leaving no centre.
    const float k = rect.size.x / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > rect.size.y && b.y + b.w > 0.0f) {
    const float k = rect.size.y / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  // Taken from the unshrunk borders, so a squeezed corner still shows its whole piece of the
  // sprite. A border of 16 on a 64 pixel side gives 0.25, and one wider than the sprite stops at
  // 1.
  const glm::vec4 ub = glm::min(sliceBorder, glm::vec4(sz, sz)) / glm::vec4(sz, sz);
  const glm::vec2 lo = rect.min;
  const glm::vec2 hi = rect.Max();
  const std::array<float, 4> xs{lo.x, lo.x + b.x, hi.x - b.z, hi.x};
  const std::array<float, 4> us{0.0f, ub.x, 1.0f - ub.z, 1.0f};
  const std::array<float, 4> ys{lo.y, lo.y + b.y, hi.y - b.w, hi.y};
  const std::array<float, 4> vs{1.0f, 1.0f - ub.y, ub.w, 0.0f};  // v runs from the picture's top
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      LayoutRect cell{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
      // A border of zero or a centre squeezed away leaves cells with no area.
      if (cell.size.x <= 0.0f || cell.size.y <= 0.0f) continue;
      // Rows go upwards, so the cell's top edge takes vs[j + 1] and its bottom edge vs[j].
      mesh.Rect(s.texture, false, cell, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, c);
    }
}

void ImageView::PopulateFilled(MeshBuilder& mesh, const LayoutRect& rect, const Sprite& s, glm::vec4 c) {
  const float a = std::clamp(fillAmount, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  const glm::vec2 lo = rect.min;
  const glm::vec2 size = rect.size;
  if (fillMethod == FillMethod::Horizontal) {
    LayoutRect r = rect;
    r.size.x = size.x * a;
    if (fillOrigin == 1) {
      r.min.x = lo.x + size.x - r.size.x;
      mesh.Rect(s.texture, false, r, {1.0f - a, 0.0f}, {1.0f, 1.0f}, c);
    } else {
      mesh.Rect(s.texture, false, r, {0.0f, 0.0f}, {a, 1.0f}, c);
    }
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    LayoutRect r = rect;
    r.size.y = size.y * a;
    if (fillOrigin == 1) {
      r.min.y = lo.y + size.y - r.size.y;
      mesh.Rect(s.texture, false, r, {0.0f, 0.0f}, {1.0f, a}, c);
    } else {
      // The lower part of the picture has the larger v, so filling from the bottom begins at 1 -
      // a.
      mesh.Rect(s.texture, false, r, {0.0f, 1.0f - a}, {1.0f, 1.0f}, c);
    }
    return;
  }
  if (a >= 1.0f) {
    mesh.Rect(s.texture, false, rect, {0, 0}, {1, 1}, c);
    return;
  }
  // Radial: a fan from the centre through the corners the sweep passes, worked out on the unit square
  // so that an eighth of the amount always reaches a corner, whatever the rectangle's shape.
  static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  // Angles run counter-clockwise from +x, so origin 0, the bottom, is -90. Origins out of range go
  // to the nearest valid one.
  const float start = kStart[std::clamp(fillOrigin, 0, 3)];
  const float sign = fillClockwise ? -1.0f : 1.0f;
  const float sweep = a * 360.0f;
  const glm::vec2 half(0.5f);

  // At most six points are used: the start, up to four corners and the end.
  std::array<glm::vec2, 7> unit;
  int n = 0;
  unit[static_cast<std::size_t>(n++)] = RayToEdge(half, half, start * kPi / 180.0f);
  std::array<std::pair<float, glm::vec2>, 4> corners;
  int nc = 0;
  for (const auto& [angle, corner] :
       {std::pair{45.0f, glm::vec2(1, 1)}, std::pair{135.0f, glm::vec2(0, 1)},
        std::pair{225.0f, glm::vec2(0, 0)}, std::pair{315.0f, glm::vec2(1, 0)}}) {
    // u is how far the sweep turns from its start to reach this corner. Clockwise from the bottom,
    // the bottom left corner gives -(225 + 90) = -315, wrapped to 45. An amount of 0.25 sweeps 90
    // degrees, so it passes that corner alone and ends at the middle of the left side.
    const float u = Wrap360(sign * (angle - start));
    if (u > 0.0f && u < sweep) corners[static_cast<std::size_t>(nc++)] = {u, corner};
  }
  // The corners are listed counter-clockwise from 45 degrees, but the fan needs them in the order
  // the sweep meets them.
  for (int i = 1; i < nc; ++i)  // at most four: insertion sort by angle
    for (int j = i;
         j > 0 && corners[static_cast<std::size_t>(j)].first < corners[static_cast<std::size_t>(j - 1)].first;
         --j)
      std::swap(corners[static_cast<std::size_t>(j)], corners[static_cast<std::size_t>(j - 1)]);
  for (int k = 0; k < nc; ++k)
    unit[static_cast<std::size_t>(n++)] = corners[static_cast<std::size_t>(k)].second;
  unit[static_cast<std::size_t>(n++)] = RayToEdge(half, half, (start + sign * sweep) * kPi / 180.0f);

  const glm::vec2 center = lo + half * size;
  std::array<glm::vec2, 7> pts;
  // Scaling the unit square to the rectangle takes corners to corners, so the order found above
  // still holds.
  for (int k = 0; k < n; ++k)
    pts[static_cast<std::size_t>(k)] = lo + unit[static_cast<std::size_t>(k)] * size;
  auto uv = [&](glm::vec2 p) { return glm::vec2((p.x - lo.x) / size.x, 1.0f - (p.y - lo.y) / size.y); };
  for (int k = 0; k + 1 < n; ++k) {
    const glm::vec2 p1 = pts[static_cast<std::size_t>(k)];
    const glm::vec2 p2 = pts[static_cast<std::size_t>(k + 1)];
    // Quad takes four points, so each triangle of the fan repeats its last one, and the other half
    // of the quad has no area.
    const glm::vec2 pos[4] = {center, p1, p2, p2};
    const glm::vec2 uvs[4] = {uv(center), uv(p1), uv(p2), uv(p2)};
    mesh.Quad(s.texture, false, pos, uvs, c);
  }
}

}  // namespace platform::ui
