/*
 * Builds the compound shapes and ready-made emblems that the pictures are assembled from. The
 * shape builders only combine distance functions and paint nothing; the Draw functions colour such
 * shapes on a Canvas. Each of those paints back to front, with its shadow before the part that
 * casts it, so the order of the calls decides what stays visible. Except in the fixed-size badge,
 * their measures are fractions of one given radius, width or height, which keeps the proportions
 * at different sizes.
 */
#include "shapes.h"

#include <cmath>
#include <vector>

namespace sprite_gen {
namespace {

double Deg(double d) {
  return d * kPi / 180.0;
}

}  // namespace

// Works backwards: each picture point is moved, unscaled and turned back into the unit square,
// where `s` is asked for its distance. At a quarter turn, a point 0.25 to the right of `at` (scale
// 1) looks up (0.5, 0.25), the top of `s`, so the top ends up on the right. The result is
// multiplied by `scale` to be a distance in picture units again; `scale` must be above zero.
Shape Place(Shape s, Vec2 at, double scale, double angle) {
  const double cs = std::cos(angle), sn = std::sin(angle);
  return [=](Vec2 p) {
    const double dx = (p.x - at.x) / scale, dy = (p.y - at.y) / scale;
    return s({0.5 + dx * cs + dy * sn, 0.5 - dx * sn + dy * cs}) * scale;
  };
}

Shape DollarSign(Vec2 c, double h, double stroke) {
  // Each loop has a quarter of the height as its radius, so the two circles touch at `c`. With y
  // down, 90 degrees is a circle's lowest point: the upper loop runs from there over the left and
  // top, the lower one from its top over the right and bottom.
  const double r = h / 4;
  // Two loops meeting at the centre make the S; the bar runs through it.
  const Shape upper = Arc({c.x, c.y - r}, r, Deg(90), Deg(325), stroke);
  const Shape lower = Arc({c.x, c.y + r}, r, Deg(-90), Deg(145), stroke);
  // At 0.62 of the height each way, the bar sticks out past the loops, whose centre lines end at
  // 0.5.
  const Shape bar = Capsule({c.x, c.y - h * 0.62}, {c.x, c.y + h * 0.62}, stroke * 0.8);
  return Union(Union(upper, lower), bar);
}

Shape StarShape(Vec2 c, double outer, double inner, double rounding) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const double a = Deg(-90 + 36 * i);
    // Pulling the corners in by `rounding` makes up for the Grow below, which rounds the tips and
    // brings them back to `outer`: 0.46 with 0.05 is built at 0.41. `inner` must be larger than
    // `rounding`.
    const double r = (i % 2 == 0 ? outer : inner) - rounding;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Grow(Polygon(pts), rounding);
}

Shape CircularArrow(Vec2 c, double radius, double a0, double a1, double hw) {
  const double headBack = 0.35;  // radians of arc the head covers
  // The shaft stops 0.21 radians short of the tip, inside the head, where the head is still wider
  // than the shaft. Run to a1, its end would show on both sides of the point.
  const Shape arc = Arc(c, radius, a0, a1 - headBack * 0.6, hw);
  const double tipA = a1;
  const double baseA = a1 - headBack;
  const Vec2 tip{c.x + radius * std::cos(tipA), c.y + radius * std::sin(tipA)};
  // The head's base is 2.6 times as wide as the shaft. For radius 0.23 and hw 0.05 it reaches from
  // 0.10 to 0.36 off the centre.
  const double wide = hw * 2.6;
  const Vec2 outer{c.x + (radius + wide) * std::cos(baseA), c.y + (radius + wide) * std::sin(baseA)};
  const Vec2 inner{c.x + (radius - wide) * std::cos(baseA), c.y + (radius - wide) * std::sin(baseA)};
  return Union(arc, Polygon({tip, outer, inner}));
}

void DrawCoin(Canvas& c, Vec2 at, double r, Color face, Color rim, Color sign, bool shadow) {
  if (shadow) c.Shadow(Circle(at, r), {r * 0.06, r * 0.12}, r * 0.18, 0.45);
  c.Fill(Circle(at, r), Vertical(Shade(rim, 1.25), Shade(rim, 0.7), at.y - r, at.y + r));
  c.Fill(Circle(at, r * 0.8), Radial(Shade(face, 1.3), face, {at.x - r * 0.3, at.y - r * 0.35}, r * 1.2));
  c.Fill(Outline(Circle(at, r * 0.7), r * 0.025), Shade(rim, 0.8));
  // Embossed: a dark copy below, the sign, a light edge above.
  const Shape mark = DollarSign(at, r * 0.82, r * 0.085);
  c.Fill(Move(mark, {0, r * 0.05}), Shade(face, 0.55));
  c.Fill(mark, sign);
  // The shine lies on the upper left of the rim, halfway between the face's edge at 0.8 r and the
  // coin's edge.
  c.Fill(Arc(at, r * 0.9, Deg(200), Deg(255), r * 0.04), {1, 1, 1, 0.55});
}

void DrawIngot(Canvas& c, Vec2 at, double w, bool shadow) {
  const double h = w * 0.42;
  const double inset = w * 0.16;
  const Color gold = Rgb(0xf7b526);
  const std::vector<Vec2> front = {{at.x - w / 2, at.y + h / 2},
                                   {at.x + w / 2, at.y + h / 2},
                                   {at.x + w / 2 - inset * 0.5, at.y - h * 0.05},
                                   {at.x - w / 2 + inset * 0.5, at.y - h * 0.05}};
  const std::vector<Vec2> top = {{at.x - w / 2 + inset * 0.5, at.y - h * 0.05},
                                 {at.x + w / 2 - inset * 0.5, at.y - h * 0.05},
                                 {at.x + w / 2 - inset * 1.3, at.y - h / 2},
                                 {at.x - w / 2 + inset * 1.3, at.y - h / 2}};
  const Shape whole = Grow(Union(Polygon(front), Polygon(top)), w * 0.01);
  if (shadow) c.Shadow(whole, {w * 0.03, w * 0.06}, w * 0.08, 0.4);
  c.Fill(whole, Shade(gold, 0.62));
  // Both faces are shrunk over the dark backing, so a thin line of it shows around them and along
  // the edge they share.
  c.Fill(Grow(Polygon(front), -w * 0.012),
         Vertical(Shade(gold, 1.05), Shade(gold, 0.72), at.y, at.y + h / 2));
  c.Fill(Grow(Polygon(top), -w * 0.012), Vertical(Shade(gold, 1.55), Shade(gold, 1.2), at.y - h / 2, at.y));
  c.Fill(Capsule({at.x - w * 0.28, at.y + h * 0.12}, {at.x - w * 0.1, at.y + h * 0.12}, w * 0.025),
         {1, 1, 1, 0.45});
}

void DrawFuelCan(Canvas& c, Vec2 at, double h, bool shadow) {
  const double w = h * 0.78;
  const Color red = Rgb(0xe0392b);
  const Shape body = Box({at.x, at.y + h * 0.06}, {w / 2, h * 0.44}, w * 0.14);
  // The handle: a bar with a slot, on the top left.
  const Shape handle = Subtract(Box({at.x - w * 0.12, at.y - h * 0.38}, {w * 0.3, h * 0.1}, h * 0.06),
                                Box({at.x - w * 0.12, at.y - h * 0.37}, {w * 0.19, h * 0.04}, h * 0.03));
  // Place scales the unit-square sizes by h * 0.5, so the spout's half height of 0.2 becomes 0.1
  // h.
  const Shape spout =
      Place(Box({0.5, 0.5}, {0.1, 0.2}, 0.04), {at.x + w * 0.33, at.y - h * 0.42}, h * 0.5, Deg(35));
  const Shape cap =
      Place(Box({0.5, 0.5}, {0.14, 0.07}, 0.03), {at.x + w * 0.4, at.y - h * 0.5}, h * 0.5, Deg(35));
  const Shape whole = Union(Union(body, handle), Union(spout, cap));
  if (shadow) c.Shadow(whole, {h * 0.04, h * 0.06}, h * 0.08, 0.45);
  c.Fill(spout, Rgb(0x555a63));
  c.Fill(cap, Rgb(0xf2c230));
  c.Fill(handle, Vertical(Shade(red, 1.2), Shade(red, 0.75), at.y - h * 0.48, at.y - h * 0.28));
  // The body comes after the handle and the spout to cover their lower ends, which reach below its
  // top edge.
  c.Fill(body, Vertical(Shade(red, 1.15), Shade(red, 0.7), at.y - h * 0.38, at.y + h * 0.5));
  // The pressed X on the face, dark below and light above.
  const double fx = w * 0.27, fy = h * 0.27;
  const Vec2 fc{at.x, at.y + h * 0.1};
  const Shape cross = Union(Capsule({fc.x - fx, fc.y - fy}, {fc.x + fx, fc.y + fy}, w * 0.06),
                            Capsule({fc.x + fx, fc.y - fy}, {fc.x - fx, fc.y + fy}, w * 0.06));
  c.Fill(Outline(Box(fc, {w * 0.36, h * 0.34}, w * 0.08), w * 0.012), Shade(red, 0.82));
  c.Fill(Move(cross, {0, h * 0.02}), Shade(red, 0.62));
  c.Fill(cross, Vertical(Shade(red, 1.25), Shade(red, 0.95), fc.y - fy, fc.y + fy));
  c.Fill(Capsule({at.x - w * 0.4, at.y - h * 0.2}, {at.x - w * 0.4, at.y + h * 0.35}, w * 0.03),
         {1, 1, 1, 0.35});
}

void DrawWheel(Canvas& c, Vec2 at, double r, bool shadow) {
  static const int kColors[8] = {0x2fa35a, 0xf2b32a, 0x3b63d9, 0xe0483a,
                                 0x2fa35a, 0xf2b32a, 0x9b4fd6, 0xe0483a};
  if (shadow) c.Shadow(Circle(at, r), {r * 0.05, r * 0.1}, r * 0.15, 0.45);
  c.Fill(Circle(at, r), Vertical(Rgb(0xffe08a), Rgb(0xc98a16), at.y - r, at.y + r));
  const double inner = r * 0.84;
  // Segment 0 is centred on straight up, from -112.5 to -67.5 degrees, so the pointer stands on
  // its middle.
  for (int i = 0; i < 8; ++i) {
    const double a0 = Deg(-90 - 22.5 + 45 * i), a1 = a0 + Deg(45);
    // The wedge's outer corners lie well beyond the disc, so the circle alone gives the segment
    // its round edge.
    const double far = inner * 1.6;
    const Shape wedge =
        Polygon({at,
                 {at.x + far * std::cos(a0), at.y + far * std::sin(a0)},
                 {at.x + far * std::cos((a0 + a1) / 2) * 1.2, at.y + far * std::sin((a0 + a1) / 2) * 1.2},
                 {at.x + far * std::cos(a1), at.y + far * std::sin(a1)}});
    const Color col = Rgb(kColors[i]);
    c.Fill(Intersect(Circle(at, inner), wedge), Radial(Shade(col, 1.3), Shade(col, 0.85), at, inner));
  }
  // A second pass, because a spoke drawn along with its own segment would be half covered by the
  // neighbouring one.
  for (int i = 0; i < 8; ++i) {
    const double a = Deg(-90 - 22.5 + 45 * i);
    c.Fill(Capsule(at, {at.x + inner * std::cos(a), at.y + inner * std::sin(a)}, r * 0.015), {1, 1, 1, 0.7});
    c.Fill(Circle({at.x + r * 0.92 * std::cos(a), at.y + r * 0.92 * std::sin(a)}, r * 0.045), Rgb(0xfff4d0));
  }
  c.Fill(Circle(at, r * 0.2), Vertical(Rgb(0xffe7a0), Rgb(0xc98a16), at.y - r * 0.2, at.y + r * 0.2));
  c.Fill(Circle(at, r * 0.09), Rgb(0x8a5a0c));
  // The pointer at the top, over the rim.
  const Shape pointer = Grow(
      Polygon(
          {{at.x - r * 0.16, at.y - r * 1.08}, {at.x + r * 0.16, at.y - r * 1.08}, {at.x, at.y - r * 0.72}}),
      r * 0.03);
  // The pointer rises to about 1.11 r above the centre, so callers must leave more room above the
  // wheel than its radius.
  c.Shadow(pointer, {r * 0.02, r * 0.05}, r * 0.06, 0.4);
  c.Fill(pointer, Vertical(Rgb(0xff6a5a), Rgb(0xb81f1f), at.y - r * 1.1, at.y - r * 0.7));
}

void DrawSparkle(Canvas& c, Vec2 at, double r) {
  // The notches between the points sit at 0.22 r on both axes; a smaller share makes the glint
  // thinner.
  const double t = r * 0.22;
  const Shape glint = Polygon({{at.x, at.y - r},
                               {at.x + t, at.y - t},
                               {at.x + r, at.y},
                               {at.x + t, at.y + t},
                               {at.x, at.y + r},
                               {at.x - t, at.y + t},
                               {at.x - r, at.y},
                               {at.x - t, at.y - t}});
  c.Fill(glint, Radial({1, 1, 1, 1}, {1, 0.95, 0.7, 0.9}, at, r));
}

// Placed and sized for the whole picture, so it has to be drawn before the symbol that goes on it.
void DrawBadge(Canvas& c, Color base) {
  const Vec2 at{0.5, 0.5};
  c.Shadow(Circle(at, 0.44), {0.015, 0.03}, 0.05, 0.45);
  c.Fill(Circle(at, 0.44), Vertical(Shade(base, 1.6), Shade(base, 0.8), 0.06, 0.94));
  c.Fill(Circle(at, 0.385), Radial(Shade(base, 1.2), Shade(base, 0.7), {0.42, 0.36}, 0.5));
  c.Fill(Arc(at, 0.41, Deg(200), Deg(250), 0.012), {1, 1, 1, 0.5});
}

}  // namespace sprite_gen
