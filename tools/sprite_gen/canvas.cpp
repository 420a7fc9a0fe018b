/*
 * Draws smooth-edged pictures from distance functions. A Shape returns how far a point lies from
 * its edge, negative inside, and a Paint returns the colour at a point; both work in coordinates
 * where the canvas spans 0 to 1 and y grows with the row. Combining shapes only nests closures,
 * which run when Fill or Shadow samples them at every pixel. Each of those calls blends over what
 * is already there, so layers go from back to front, and Rgba converts the result to bytes at the
 * end.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sprite_gen {
namespace {

constexpr double kTau = 6.283185307179586;

double Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
Vec2 Sub(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
double Length(Vec2 a) {
  return std::sqrt(Dot(a, a));
}
double Clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}
double Mix(double a, double b, double t) {
  return a + (b - a) * t;
}
Color MixColor(Color a, Color b, double t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

}  // namespace

Shape Circle(Vec2 centre, double radius) {
  return [=](Vec2 p) { return Length(Sub(p, centre)) - radius; };
}

// The half size includes the rounded corners, so the radius should not exceed the smaller half.
// With half 0.3 by 0.2 and radius 0.05, a point on the middle of the right side has qx 0.05 and qy
// -0.15, giving 0.05 + 0 - 0.05 = 0.
Shape Box(Vec2 centre, Vec2 half, double cornerRadius) {
  return [=](Vec2 p) {
    const double qx = std::abs(p.x - centre.x) - half.x + cornerRadius;
    const double qy = std::abs(p.y - centre.y) - half.y + cornerRadius;
    const double outside = Length({std::max(qx, 0.0), std::max(qy, 0.0)});
    return outside + std::min(std::max(qx, qy), 0.0) - cornerRadius;
  };
}

// Needs at least one point, and neighbouring points must differ, because each edge's squared
// length is a divisor.
Shape Polygon(std::vector<Vec2> points) {
  return [pts = std::move(points)](Vec2 p) {
    double best = Dot(Sub(p, pts[0]), Sub(p, pts[0]));
    double sign = 1.0;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Vec2 e = Sub(pts[j], pts[i]);
      const Vec2 w = Sub(p, pts[i]);
      // Finds the nearest place on the edge, held between its two ends. Squared distances are
      // compared so that one square root at the end is enough.
      const double t = Clamp01(Dot(w, e) / Dot(e, e));
      const Vec2 b{w.x - e.x * t, w.y - e.y * t};
      best = std::min(best, Dot(b, b));
      const bool c1 = p.y >= pts[i].y;
      const bool c2 = p.y < pts[j].y;
      const bool c3 = e.x * w.y > e.y * w.x;
      // Each edge that crosses the horizontal ray from p flips the sign, so an odd number of
      // crossings means inside. The >= and < pair makes a corner shared by two edges count once.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(best);
  };
}

Shape Capsule(Vec2 a, Vec2 b, double radius) {
  return [=](Vec2 p) {
    const Vec2 pa = Sub(p, a);
    const Vec2 ba = Sub(b, a);
    const double t = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Length({pa.x - ba.x * t, pa.y - ba.y * t}) - radius;
  };
}

Shape Arc(Vec2 centre, double radius, double a0, double a1, double halfWidth) {
  const Vec2 e0{centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)};
  const Vec2 e1{centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)};
  return [=](Vec2 p) {
    const Vec2 d = Sub(p, centre);
    // fmod keeps the sign of its input, so negative angles are moved up by a full turn. With a0 =
    // 3, a point at angle -3 gives -6 and then about 0.28, just past the start. The sweep expects
    // a1 to be no less than a0.
    double rel = std::fmod(std::atan2(d.y, d.x) - a0, kTau);
    if (rel < 0) rel += kTau;
    if (rel <= a1 - a0) return std::abs(Length(d) - radius) - halfWidth;
    // Beyond the sweep the nearer end point counts, which gives the arc round caps.
    return std::min(Length(Sub(p, e0)), Length(Sub(p, e1))) - halfWidth;
  };
}

Shape Union(Shape a, Shape b) {
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
Shape Intersect(Shape a, Shape b) {
  // The edge is exact, but outside a corner the maximum can be less than the true distance. That
  // shows when Grow or a wide Shadow reads the shape away from its edge.
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Shape Subtract(Shape a, Shape cut) {
  // Negating the distance swaps inside and outside, so this intersects with everything outside the
  // cut.
  return [=](Vec2 p) { return std::max(a(p), -cut(p)); };
}
Shape Grow(Shape s, double by) {
  return [=](Vec2 p) { return s(p) - by; };
}
Shape Outline(Shape s, double halfWidth) {
  return [=](Vec2 p) { return std::abs(s(p)) - halfWidth; };
}
Shape Move(Shape s, Vec2 by) {
  // The sample point moves the opposite way, which makes the shape appear shifted by the given
  // amount.
  return [=](Vec2 p) { return s({p.x - by.x, p.y - by.y}); };
}

Shape Mirror(const std::vector<Vec2>& rightHalf) {
  std::vector<Vec2> pts(rightHalf);
  // Walking backwards continues the outline along the other side without crossing itself. A point
  // at x 0.7 returns at 0.3, while points on the centre line are not repeated, which would create
  // edges of zero length.
  for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it)
    if (it->x > 0.5) pts.push_back({1.0 - it->x, it->y});
  return Polygon(std::move(pts));
}

Paint Solid(Color c) {
  return [=](Vec2) { return c; };
}
Paint Vertical(Color top, Color bottom, double y0, double y1) {
  return [=](Vec2 p) { return MixColor(top, bottom, Clamp01((p.y - y0) / (y1 - y0))); };
}
Paint Radial(Color inner, Color outer, Vec2 centre, double radius) {
  return [=](Vec2 p) { return MixColor(inner, outer, Clamp01(Length(Sub(p, centre)) / radius)); };
}

Color Rgb(int hex, double alpha) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

// Up to 1 this darkens; above 1 it mixes towards white, so 1.5 is halfway and 2 or more is white.
// Alpha is kept.
Color Shade(Color c, double k) {
  if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
  const double t = std::min(k - 1, 1.0);
  return {Mix(c.r, 1, t), Mix(c.g, 1, t), Mix(c.b, 1, t), c.a};
}

Canvas::Canvas(int size)
    : size_(size), px_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4) {}

// Pixels hold colour already multiplied by alpha, which lets one formula serve all four channels.
// Painting alpha 0.5 twice over a clear pixel gives 0.5 and then 0.75.
void Canvas::Blend(int index, Color c, double coverage) {
  const double a = Clamp01(c.a * coverage);
  if (a <= 0) return;
  double* d = &px_[static_cast<std::size_t>(index) * 4];
  d[0] = c.r * a + d[0] * (1 - a);
  d[1] = c.g * a + d[1] * (1 - a);
  d[2] = c.b * a + d[2] * (1 - a);
  d[3] = a + d[3] * (1 - a);
}

void Canvas::Fill(const Shape& s, const Paint& p) {
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x) {
      const Vec2 at{(x + 0.5) / size_, (y + 0.5) / size_};
      // One pixel of soft edge, from the distance in pixels.
      const double coverage = Clamp01(0.5 - s(at) * size_);
      // A pixel whose centre lies on the edge gets 0.5; half a pixel further out gets 0, and the
      // paint is not called.
      if (coverage > 0) Blend(y * size_ + x, p(at), coverage);
    }
}

void Canvas::Shadow(const Shape& s, Vec2 offset, double blur, double alpha) {
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x) {
      const Vec2 at{(x + 0.5) / size_ - offset.x, (y + 0.5) / size_ - offset.y};
      // The blur is the full width of the soft band in canvas units, centred on the edge, and must
      // not be zero. A quarter of it outside the edge gives t = 0.25 and a coverage of about 0.16.
      const double t = Clamp01(0.5 - s(at) / blur);
      const double coverage = t * t * (3 - 2 * t);
      if (coverage > 0) Blend(y * size_ + x, {0.02, 0.03, 0.08, alpha}, coverage);
    }
}

std::vector<unsigned char> Canvas::Rgba() const {
  const std::size_t n = static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_);
  std::vector<double> straight(n * 4, 0.0);
  std::vector<bool> known(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    const double a = px_[i * 4 + 3];
    // Alpha that would round to a zero byte counts as clear, which also avoids dividing by zero or
    // a tiny value.
    if (std::lround(a * 255) == 0) continue;
    for (int k = 0; k < 3; ++k)
      straight[i * 4 + static_cast<std::size_t>(k)] = px_[i * 4 + static_cast<std::size_t>(k)] / a;
    straight[i * 4 + 3] = a;
    known[i] = true;
  }
  // Spread the edge colours a few pixels into the clear area, at zero alpha.
  for (int pass = 0; pass < 4; ++pass) {
    // New pixels are marked in a copy, so each pass grows by exactly one pixel whatever the scan
    // order. Without the spread, smooth scaling of the image could mix black from clear pixels
    // into the edges.
    std::vector<bool> next = known;
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * size_ + x);
        if (known[i]) continue;
        double sum[3] = {0, 0, 0};
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= size_ || ny >= size_) continue;
            const std::size_t j = static_cast<std::size_t>(ny * size_ + nx);
            if (!known[j]) continue;
            for (int k = 0; k < 3; ++k)
              sum[k] += straight[j * 4 + static_cast<std::size_t>(k)];
            ++count;
          }
        if (count == 0) continue;
        for (int k = 0; k < 3; ++k)
          straight[i * 4 + static_cast<std::size_t>(k)] = sum[k] / count;
        next[i] = true;
      }
    known = std::move(next);
  }
  std::vector<unsigned char> out(n * 4);
  for (std::size_t i = 0; i < n * 4; ++i)
    out[i] = static_cast<unsigned char>(std::lround(255 * Clamp01(straight[i])));
  return out;
}

}  // namespace sprite_gen
