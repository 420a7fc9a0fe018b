/*
 * Builds six aircraft seen from above out of distance shapes and paints them in layers. A maker
 * function returns a Jet holding an outline and a closure that paints the parts, and one table
 * maps names to makers. DrawJet lays down the outline's shadow and then runs the closure, while
 * JetSilhouette hands back the outline alone. Fill order is the only depth there is, so moving a
 * Fill call changes which part seems to lie on top.
 */
#include "jets.h"

#include <functional>
#include <map>

#include "shapes.h"

namespace sprite_gen {
namespace {

// One jet's look: the parts that make its outline, drawn in order, then its markings on top.
struct Jet {
  // Feeds the shadow and the silhouette. Nothing links it to draw, so a part added to draw alone
  // casts no shadow.
  Shape outline;
  // Holds copies of the shapes and colours, because it runs after the maker has returned; captured
  // references would point at dead locals.
  std::function<void(Canvas&)> draw;
};

// The highlight is fixed in the picture, not in the part, so parts filled separately share one
// light from the upper left and match where they meet.
Paint Body(Color c) {
  return Radial(Shade(c, 1.25), Shade(c, 0.78), {0.46, 0.35}, 0.6);
}

Jet Sparrow() {
  const Color cream = Rgb(0xeddcb3), red = Rgb(0xc72420), glass = Rgb(0x2e4d6b);
  const Shape body =
      Mirror({{0.5, 0.13}, {0.545, 0.15}, {0.555, 0.3}, {0.548, 0.6}, {0.525, 0.86}, {0.5, 0.88}});
  const Shape wing = Box({0.5, 0.4}, {0.45, 0.065}, 0.03);
  const Shape tail = Box({0.5, 0.8}, {0.17, 0.04}, 0.02);
  const Shape prop = Circle({0.5, 0.115}, 0.12);
  return {Union(Union(body, wing), tail), [=](Canvas& c) {
            c.Fill(tail, Body(cream));
            c.Fill(body, Body(cream));
            // Filled before the wing, which then hides it from y 0.335 to 0.465 (0.4 ± 0.065).
            c.Fill(Capsule({0.5, 0.16}, {0.5, 0.84}, 0.012), red);
            c.Fill(Box({0.5, 0.27}, {0.035, 0.035}, 0.012), glass);
            c.Fill(wing, Body(cream));
            // The tip caps end flush with the wing: 0.075 - 0.025 = 0.05, the same edge as 0.5 -
            // 0.45. A change of span has to move both caps.
            c.Fill(Box({0.075, 0.4}, {0.025, 0.065}, 0.02), red);
            c.Fill(Box({0.925, 0.4}, {0.025, 0.065}, 0.02), red);
            c.Fill(Capsule({0.5, 0.74}, {0.5, 0.86}, 0.012), red);
            c.Fill(prop, {0.85, 0.87, 0.9, 0.35});
            c.Fill(Capsule({0.39, 0.115}, {0.61, 0.115}, 0.012), Rgb(0x393b42));
            c.Fill(Circle({0.5, 0.125}, 0.025), red);
          }};
}

Jet Kestrel() {
  const Color grey = Rgb(0x99a6b3), navy = Rgb(0x334566), glass = Rgb(0x2e4d6b);
  const Shape body =
      Mirror({{0.5, 0.05}, {0.525, 0.14}, {0.55, 0.3}, {0.56, 0.5}, {0.56, 0.82}, {0.54, 0.9}, {0.5, 0.9}});
  const Shape wing = Mirror({{0.5, 0.37}, {0.9, 0.66}, {0.9, 0.71}, {0.5, 0.68}});
  const Shape tail = Mirror({{0.5, 0.74}, {0.69, 0.86}, {0.69, 0.9}, {0.5, 0.89}});
  return {Union(Union(body, wing), tail), [=](Canvas& c) {
            c.Fill(wing, Body(grey));
            c.Fill(tail, Body(grey));
            // Capsules are not mirrored for us, so the second of a pair uses 1 - x: 0.62 and 0.86
            // here become 0.38 and 0.14 below. Edit both together.
            c.Fill(Capsule({0.62, 0.5}, {0.86, 0.67}, 0.01), navy);
            c.Fill(Capsule({0.38, 0.5}, {0.14, 0.67}, 0.01), navy);
            c.Fill(Box({0.575, 0.43}, {0.018, 0.08}, 0.01), navy);
            c.Fill(Box({0.425, 0.43}, {0.018, 0.08}, 0.01), navy);
            // Comes after the wing and tail, which run straight through the centre line, so that
            // it covers their middles.
            c.Fill(body, Body(grey));
            c.Fill(Mirror({{0.5, 0.05}, {0.515, 0.1}, {0.5, 0.1}}), navy);
            c.Fill(Capsule({0.5, 0.2}, {0.5, 0.3}, 0.024), glass);
            c.Fill(Capsule({0.495, 0.21}, {0.495, 0.25}, 0.007), {1, 1, 1, 0.6});
            c.Fill(Capsule({0.5, 0.7}, {0.5, 0.86}, 0.01), Shade(grey, 0.7));
            c.Fill(Circle({0.5, 0.9}, 0.03), Rgb(0x393b42));
          }};
}

Jet Albatross() {
  const Color white = Rgb(0xf2f4f7), blue = Rgb(0x1f52b3), glass = Rgb(0x2e4d6b);
  const Shape body = Union(Capsule({0.5, 0.1}, {0.5, 0.78}, 0.055),
                           Mirror({{0.5, 0.7}, {0.555, 0.72}, {0.53, 0.9}, {0.5, 0.92}}));
  const Shape wing = Mirror({{0.5, 0.38}, {0.94, 0.6}, {0.94, 0.635}, {0.5, 0.56}});
  const Shape tail = Mirror({{0.5, 0.8}, {0.68, 0.88}, {0.68, 0.905}, {0.5, 0.885}});
  const Shape engines =
      Union(Capsule({0.31, 0.4}, {0.31, 0.52}, 0.028), Capsule({0.69, 0.4}, {0.69, 0.52}, 0.028));
  return {Union(Union(body, wing), Union(tail, engines)), [=](Canvas& c) {
            c.Fill(wing, Body(white));
            c.Fill(tail, Body(white));
            c.Fill(engines, Body(blue));
            c.Fill(Circle({0.31, 0.405}, 0.016), Rgb(0x393b42));
            c.Fill(Circle({0.69, 0.405}, 0.016), Rgb(0x393b42));
            c.Fill(body, Body(white));
            c.Fill(Capsule({0.5, 0.78}, {0.5, 0.92}, 0.012), blue);
            c.Fill(Mirror({{0.5, 0.1}, {0.53, 0.12}, {0.535, 0.14}, {0.5, 0.14}}), glass);
            c.Fill(Capsule({0.5, 0.2}, {0.5, 0.7}, 0.008), Shade(blue, 1.3));
          }};
}

Jet Pelican() {
  const Color yellow = Rgb(0xf5c71f), red = Rgb(0xcc1f1a), grey = Rgb(0xd9dbe0), glass = Rgb(0x2e4d6b);
  const Shape body = Box({0.5, 0.5}, {0.065, 0.36}, 0.055);
  const Shape wing = Box({0.5, 0.42}, {0.46, 0.07}, 0.025);
  const Shape tail = Box({0.5, 0.85}, {0.2, 0.035}, 0.02);
  const Shape nacelles =
      Union(Capsule({0.3, 0.3}, {0.3, 0.48}, 0.035), Capsule({0.7, 0.3}, {0.7, 0.48}, 0.035));
  const Shape floats =
      Union(Capsule({0.09, 0.36}, {0.09, 0.5}, 0.022), Capsule({0.91, 0.36}, {0.91, 0.5}, 0.022));
  return {Union(Union(body, wing), Union(Union(tail, nacelles), floats)), [=](Canvas& c) {
            // Floats lie beneath the wing. They reach from y 0.338 to 0.522 and the wing from 0.35
            // to 0.49, so just their ends show.
            c.Fill(floats, Body(grey));
            c.Fill(body, Body(yellow));
            c.Fill(Box({0.5, 0.52}, {0.035, 0.09}, 0.015), red);
            c.Fill(Box({0.5, 0.2}, {0.05, 0.03}, 0.015), glass);
            c.Fill(tail, Body(yellow));
            c.Fill(Capsule({0.5, 0.8}, {0.5, 0.9}, 0.012), Shade(yellow, 0.8));
            c.Fill(wing, Body(yellow));
            c.Fill(Box({0.5, 0.465}, {0.44, 0.012}, 0.006), red);
            c.Fill(nacelles, Body(red));
            for (double x : {0.3, 0.7}) {
              c.Fill(Circle({x, 0.29}, 0.1), {0.85, 0.87, 0.9, 0.35});
              // The blade's half length plus its cap, 0.09 + 0.01, equals the disc's radius of
              // 0.1, so it ends on the disc's edge.
              c.Fill(Capsule({x - 0.09, 0.29}, {x + 0.09, 0.29}, 0.01), Rgb(0x393b42));
              c.Fill(Circle({x, 0.295}, 0.02), Rgb(0x393b42));
            }
          }};
}

Jet Falcon() {
  const Color dark = Rgb(0x3a3d45), yellow = Rgb(0xf2b81a);
  const Shape body = Mirror({{0.5, 0.05}, {0.53, 0.15}, {0.56, 0.3}, {0.57, 0.86}, {0.5, 0.86}});
  const Shape wing = Mirror({{0.5, 0.36}, {0.92, 0.79}, {0.92, 0.84}, {0.5, 0.84}});
  const Shape canards = Mirror({{0.5, 0.27}, {0.71, 0.37}, {0.71, 0.4}, {0.5, 0.37}});
  return {Union(Union(body, wing), canards), [=](Canvas& c) {
            c.Fill(wing, Body(dark));
            c.Fill(canards, Body(dark));
            c.Fill(Capsule({0.57, 0.42}, {0.9, 0.78}, 0.012), yellow);
            c.Fill(Capsule({0.43, 0.42}, {0.1, 0.78}, 0.012), yellow);
            c.Fill(body, Body(dark));
            c.Fill(Capsule({0.455, 0.7}, {0.455, 0.84}, 0.011), yellow);
            c.Fill(Capsule({0.545, 0.7}, {0.545, 0.84}, 0.011), yellow);
            c.Fill(Capsule({0.5, 0.17}, {0.5, 0.27}, 0.024), Rgb(0xf7c23a));
            c.Fill(Capsule({0.495, 0.18}, {0.495, 0.22}, 0.007), {1, 1, 1, 0.7});
            c.Fill(Circle({0.47, 0.875}, 0.022), Rgb(0x222328));
            c.Fill(Circle({0.53, 0.875}, 0.022), Rgb(0x222328));
          }};
}

Jet Phoenix() {
  const Color red = Rgb(0xd91a29), gold = Rgb(0xffb31f), orange = Rgb(0xff7319), glass = Rgb(0x2e4d6b);
  const Shape body = Union(Capsule({0.5, 0.14}, {0.5, 0.74}, 0.075),
                           Mirror({{0.5, 0.7}, {0.56, 0.72}, {0.53, 0.86}, {0.5, 0.86}}));
  const Shape wing = Mirror({{0.5, 0.33}, {0.94, 0.7}, {0.93, 0.77}, {0.5, 0.56}});
  const Shape pods = Union(Capsule({0.39, 0.5}, {0.39, 0.7}, 0.03), Capsule({0.61, 0.5}, {0.61, 0.7}, 0.03));
  return {Union(Union(body, wing), pods), [=](Canvas& c) {
            c.Fill(wing, Body(red));
            c.Fill(Capsule({0.56, 0.4}, {0.92, 0.7}, 0.016), orange);
            c.Fill(Capsule({0.44, 0.4}, {0.08, 0.7}, 0.016), orange);
            c.Fill(Capsule({0.935, 0.68}, {0.935, 0.8}, 0.016), gold);
            c.Fill(Capsule({0.065, 0.68}, {0.065, 0.8}, 0.016), gold);
            c.Fill(pods, Body(gold));
            // The glow fades towards a clear colour at radius 0.05, just past the disc's 0.045,
            // which leaves its rim faint. The body, filled next, covers its upper part. It is not
            // in the outline, so it casts no shadow.
            c.Fill(Circle({0.5, 0.88}, 0.045), Radial(Rgb(0xfff2c0), {1, 0.55, 0.18, 0}, {0.5, 0.88}, 0.05));
            c.Fill(body, Body(red));
            c.Fill(Capsule({0.5, 0.56}, {0.5, 0.8}, 0.012), gold);
            c.Fill(Capsule({0.5, 0.24}, {0.5, 0.36}, 0.03), glass);
            c.Fill(Capsule({0.492, 0.25}, {0.492, 0.3}, 0.008), {1, 1, 1, 0.6});
          }};
}

// Stores makers rather than finished jets, so shapes are built on request. The static map is
// filled on the first call and the reference stays valid until the program exits.
const std::map<std::string, std::function<Jet()>>& Jets() {
  static const std::map<std::string, std::function<Jet()>> jets = {
      {"Sparrow", Sparrow}, {"Kestrel", Kestrel}, {"Albatross", Albatross},
      {"Pelican", Pelican}, {"Falcon", Falcon},   {"Phoenix", Phoenix}};
  return jets;
}

}  // namespace

// Names come out in the map's sorted order, Albatross first and Sparrow last, not in the table's
// order.
std::vector<std::string> JetNames() {
  std::vector<std::string> names;
  for (const auto& [name, make] : Jets())
    names.push_back(name);
  return names;
}

// An unknown name makes at() throw std::out_of_range. The Jet is a temporary, but the outline is
// returned by value and outlives it.
Shape JetSilhouette(const std::string& name) {
  return Jets().at(name)().outline;
}

void DrawJet(Canvas& c, const std::string& name) {
  const Jet jet = Jets().at(name)();
  // Has to precede draw, since later fills go over earlier ones.
  c.Shadow(jet.outline, {0.03, 0.05}, 0.04, 0.5);
  jet.draw(c);
}

}  // namespace sprite_gen
