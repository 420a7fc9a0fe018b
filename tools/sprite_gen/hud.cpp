#include "hud.h"

#include <cmath>

#include "shapes.h"

namespace sprite_gen {
namespace {

// The dial's sweep matches the speed gauge's needle: 120 degrees either side of straight up.
constexpr double kSweepDegrees = 120;

// A screen angle (radians, clockwise from +x) for `degrees` clockwise from straight up.
double FromUp(double degrees) {
  return (degrees - 90) * kPi / 180;
}

Vec2 OnCircle(Vec2 c, double r, double angle) {
  return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
}

const Color kHudRim = Rgb(0xdfe8f5);

// The speed dial: a dark face, a light rim, minor and major ticks over the needle's sweep and a red
// band at the top of the range. The bottom stays open for the speed label.
void SpeedDial(Canvas& c) {
  const Vec2 at{0.5, 0.5};
  c.Shadow(Circle(at, 0.47), {0.0, 0.015}, 0.03, 0.5);
  c.Fill(Circle(at, 0.475), Vertical(Rgb(0x5b6b85), Rgb(0x1c2433), 0.02, 0.98));
  c.Fill(Circle(at, 0.445), Radial(Rgb(0x1d2a40, 0.92), Rgb(0x070b14, 0.92), {0.5, 0.42}, 0.5));
  c.Fill(Outline(Circle(at, 0.445), 0.004), {1, 1, 1, 0.35});
  const double r = 0.4;
  c.Fill(Arc(at, r - 0.035, FromUp(kSweepDegrees * 0.6), FromUp(kSweepDegrees), 0.022), Rgb(0xe8432e, 0.9));
  c.Fill(Arc(at, r - 0.035, FromUp(kSweepDegrees * 0.2), FromUp(kSweepDegrees * 0.6), 0.022),
         Rgb(0xf5b21c, 0.8));
  for (int i = 0; i <= 24; ++i) {
    const double a = FromUp(-kSweepDegrees + i * (2 * kSweepDegrees / 24));
    const bool major = i % 4 == 0;
    const double inner = major ? r - 0.085 : r - 0.05;
    const Color tick = major ? kHudRim : Color{0.75, 0.8, 0.9, 0.8};
    c.Fill(Capsule(OnCircle(at, inner, a), OnCircle(at, r, a), major ? 0.012 : 0.006), tick);
  }
  // A faint glass highlight on the upper half.
  c.Fill(Intersect(Circle(at, 0.43), Circle({0.5, 0.18}, 0.36)), {1, 1, 1, 0.06});
}

// The landing-speed band: a white ring just inside the dial's ticks, tinted and cut to the jet's
// touch-down speeds by the gauge (a radial fill).
void SpeedBand(Canvas& c) {
  c.Fill(Outline(Circle({0.5, 0.5}, 0.29), 0.017), {1, 1, 1, 1});
}

// The needle, pointing up from its pivot at the bottom centre; the scene stretches it to length.
void SpeedNeedle(Canvas& c) {
  const Shape needle = Polygon({{0.5, 0.02}, {0.78, 0.92}, {0.5, 1.0}, {0.22, 0.92}});
  c.Fill(needle, Vertical(Rgb(0xffb08a), Rgb(0xe8432e), 0.0, 0.9));
  c.Fill(Polygon({{0.5, 0.06}, {0.56, 0.9}, {0.5, 0.96}}), {1, 1, 1, 0.45});
}

// The needle's cap: a metal boss.
void Hub(Canvas& c) {
  c.Shadow(Circle({0.5, 0.5}, 0.4), {0, 0.04}, 0.06, 0.5);
  c.Fill(Circle({0.5, 0.5}, 0.42), Vertical(Rgb(0xf4f7fb), Rgb(0x7d8796)));
  c.Fill(Circle({0.5, 0.5}, 0.26), Radial(Rgb(0x3a4558), Rgb(0x141a24), {0.45, 0.42}, 0.3));
}

// A round touch button with a light rim: the pause button's and the steering arrows' base.
void RoundBase(Canvas& c, double alpha) {
  const Vec2 at{0.5, 0.5};
  c.Shadow(Circle(at, 0.44), {0, 0.025}, 0.04, 0.45 * alpha);
  c.Fill(Circle(at, 0.46), Vertical(Color{0.85, 0.9, 1, 0.9 * alpha}, Color{0.45, 0.5, 0.6, 0.9 * alpha}));
  c.Fill(Circle(at, 0.42), Radial(Rgb(0x24324a, 0.85 * alpha), Rgb(0x0b1220, 0.85 * alpha), {0.5, 0.4}, 0.5));
}

void PauseIcon(Canvas& c) {
  RoundBase(c, 1.0);
  const Shape bars = Union(Box({0.4, 0.5}, {0.05, 0.17}, 0.03), Box({0.6, 0.5}, {0.05, 0.17}, 0.03));
  c.Shadow(bars, {0, 0.02}, 0.02, 0.5);
  c.Fill(bars, Vertical({1, 1, 1, 1}, Rgb(0xc9d6e8), 0.33, 0.67));
}

// A steering arrow: a bold rounded triangle on the round base, turned to `angle` (0 points up).
void SteerArrow(Canvas& c, double angle) {
  RoundBase(c, 0.8);
  const Shape head =
      Place(Grow(Polygon({{0.5, 0.28}, {0.75, 0.66}, {0.25, 0.66}}), 0.03), {0.5, 0.5}, 1.0, angle);
  c.Shadow(head, {0, 0.02}, 0.02, 0.45);
  c.Fill(head, {1, 1, 1, 0.95});
}

// The on-screen joystick's pad: a translucent disc with a ring and a faint cross the arrows sit on.
void SteerPad(Canvas& c) {
  const Vec2 at{0.5, 0.5};
  c.Fill(Circle(at, 0.49), Radial(Rgb(0x1a2538, 0.25), Rgb(0x0b1220, 0.5), at, 0.49));
  c.Fill(Outline(Circle(at, 0.47), 0.008), {1, 1, 1, 0.45});
  c.Fill(Outline(Circle(at, 0.2), 0.005), {1, 1, 1, 0.3});
  c.Fill(Union(Box(at, {0.006, 0.14}), Box(at, {0.14, 0.006})), {1, 1, 1, 0.25});
}

// The next checkpoint's pointer: an arrow head with a notched tail, pointing up, outlined in dark.
void CheckpointPointer(Canvas& c) {
  const Shape arrow = Polygon({{0.5, 0.08}, {0.86, 0.84}, {0.5, 0.66}, {0.14, 0.84}});
  c.Shadow(arrow, {0, 0.04}, 0.05, 0.55);
  c.Fill(Grow(arrow, 0.035), Rgb(0x0b1220, 0.9));
  c.Fill(arrow, Vertical(Rgb(0xfff1a0), Rgb(0xf5a818), 0.1, 0.84));
  c.Fill(Polygon({{0.5, 0.14}, {0.5, 0.62}, {0.22, 0.76}}), {1, 1, 1, 0.3});
}

// The altimeter's scale, stretched along its track: a tick every tenth, longer ones at the ends and
// the middle, right-aligned against the track.
void AltitudeScale(Canvas& c) {
  for (int i = 0; i <= 10; ++i) {
    const double y = 0.02 + 0.96 * (1.0 - i / 10.0);
    const bool major = i % 5 == 0;
    c.Fill(Box({major ? 0.5 : 0.7, y}, {major ? 0.46 : 0.26, 0.006}), {1, 1, 1, major ? 0.9 : 0.6});
  }
}

// The tutorials' pointer at a control: a bold arrow pointing down, gold with a dark outline.
void HintArrow(Canvas& c) {
  const Shape arrow =
      Union(Box({0.5, 0.3}, {0.12, 0.2}, 0.03), Polygon({{0.2, 0.46}, {0.8, 0.46}, {0.5, 0.9}}));
  c.Shadow(arrow, {0, 0.03}, 0.04, 0.5);
  c.Fill(Grow(arrow, 0.035), Rgb(0x0b1220, 0.9));
  c.Fill(arrow, Vertical(Rgb(0xfff1a0), Rgb(0xf5a818), 0.1, 0.9));
}

// The landing-gear icon: a strut with a wheel, drawn white so the scene tints it.
void GearIcon(Canvas& c) {
  const Shape strut =
      Union(Capsule({0.5, 0.14}, {0.5, 0.56}, 0.055), Capsule({0.5, 0.3}, {0.28, 0.14}, 0.04));
  const Shape tyre = Circle({0.5, 0.68}, 0.22);
  const Shape all = Union(strut, tyre);
  c.Shadow(all, {0, 0.03}, 0.04, 0.5);
  c.Fill(strut, {0.85, 0.85, 0.88, 1});
  c.Fill(tyre, {1, 1, 1, 1});
  c.Fill(Circle({0.5, 0.68}, 0.15), {0.25, 0.25, 0.28, 1});
  c.Fill(Circle({0.5, 0.68}, 0.07), {1, 1, 1, 1});
}

// The throttle's grip: a rounded bar with grooves across it.
void ThrottleHandle(Canvas& c) {
  const Shape grip = Box({0.5, 0.5}, {0.46, 0.3}, 0.14);
  c.Shadow(grip, {0, 0.05}, 0.06, 0.55);
  c.Fill(grip, Vertical(Rgb(0xf4f7fb), Rgb(0x8d97a6), 0.2, 0.8));
  for (double y : {0.4, 0.5, 0.6})
    c.Fill(Box({0.5, y}, {0.3, 0.014}, 0.01), Rgb(0x4a5464, 0.8));
}

}  // namespace

// Each picture is as many pixels wide as the HUD draws it on a 1280x720 screen, so there it is drawn
// texel for texel: sharpest, and cheapest to sample.
std::vector<SpriteDef> HudSprites() {
  return {
      {"hud/speed_dial", 230, SpeedDial},
      {"hud/speed_band", 230, SpeedBand},
      {"hud/needle", 64, SpeedNeedle},
      {"hud/hub", 34, Hub},
      {"hud/pause", 84, PauseIcon},
      {"hud/pad", 300, SteerPad},
      {"hud/arrow_up", 96, [](Canvas& c) { SteerArrow(c, 0); }},
      {"hud/arrow_down", 96, [](Canvas& c) { SteerArrow(c, kPi); }},
      {"hud/arrow_left", 96, [](Canvas& c) { SteerArrow(c, -kPi / 2); }},
      {"hud/arrow_right", 96, [](Canvas& c) { SteerArrow(c, kPi / 2); }},
      {"hud/checkpoint", 70, CheckpointPointer},
      {"hud/gear", 52, GearIcon},
      {"hud/hint_arrow", 64, HintArrow},
      {"hud/altitude_scale", 64, AltitudeScale},
      {"hud/throttle_handle", 64, ThrottleHandle},
  };
}

}  // namespace sprite_gen
