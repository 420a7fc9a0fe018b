#pragma once

#include <functional>
#include <vector>

namespace sprite_gen {

struct Vec2 {
  double x = 0, y = 0;
};

struct Color {
  double r = 0, g = 0, b = 0, a = 1;  // straight (not premultiplied), 0..1
};

// A signed distance in picture units (the picture spans 0..1 on both axes, y down): negative inside.
using Shape = std::function<double(Vec2)>;
// The colour of a shape at a point, in picture units.
using Paint = std::function<Color(Vec2)>;

Shape Circle(Vec2 centre, double radius);
Shape Box(Vec2 centre, Vec2 half, double cornerRadius = 0);
Shape Polygon(std::vector<Vec2> points);  // any simple polygon, either winding
Shape Capsule(Vec2 a, Vec2 b, double radius);
// A stroke of `halfWidth` along the circle's arc from angle a0 to a1 (radians, clockwise on screen).
Shape Arc(Vec2 centre, double radius, double a0, double a1, double halfWidth);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape cut);
Shape Grow(Shape s, double by);            // negative shrinks
Shape Outline(Shape s, double halfWidth);  // a band along the edge
Shape Move(Shape s, Vec2 by);
Shape Mirror(const std::vector<Vec2>& rightHalf);  // a polygon from its right half, mirrored about x = 0.5

Paint Solid(Color c);
Paint Vertical(Color top, Color bottom, double y0 = 0, double y1 = 1);
Paint Radial(Color inner, Color outer, Vec2 centre, double radius);

Color Rgb(int hex, double alpha = 1);
Color Shade(Color c, double k);  // k < 1 darkens, k > 1 lightens towards white

// A square RGBA picture drawn shape over shape with anti-aliased edges.
class Canvas {
 public:
  explicit Canvas(int size);

  void Fill(const Shape& s, const Paint& p);
  void Fill(const Shape& s, Color c) { Fill(s, Solid(c)); }
  // A soft shadow of the shape, moved by `offset` and blurred over `blur` (picture units).
  void Shadow(const Shape& s, Vec2 offset, double blur, double alpha);

  int Size() const { return size_; }
  // 8-bit straight RGBA, rows from the top. Fully clear pixels take the colour of their visible
  // neighbours so that filtering and mipmaps never pull a dark fringe into the edges.
  std::vector<unsigned char> Rgba() const;

 private:
  void Blend(int index, Color c, double coverage);

  int size_;
  std::vector<double> px_;  // premultiplied RGBA
};

}  // namespace sprite_gen
