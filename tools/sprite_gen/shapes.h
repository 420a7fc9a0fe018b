#pragma once

#include <numbers>

#include "canvas.h"

// Picture pieces the icons share: coins, ingots, the fuel can, the wheel, arrows, stars.
namespace sprite_gen {

// Angles in these pictures are in radians.
inline constexpr double kPi = std::numbers::pi;

// `s`, drawn for the unit square, placed with its centre at `at`, scaled by `scale` and turned by
// `angle` radians (clockwise on screen).
Shape Place(Shape s, Vec2 at, double scale, double angle = 0);
Shape DollarSign(Vec2 centre, double height, double stroke);
Shape StarShape(Vec2 centre, double outer, double inner, double rounding);
// The circle's arc with an arrow head at its clockwise end.
Shape CircularArrow(Vec2 centre, double radius, double a0, double a1, double halfWidth);

// A coin of radius `r` with a dollar sign: rim, face, engraved ring, embossed sign, a shine.
void DrawCoin(Canvas& c, Vec2 at, double r, Color face, Color rim, Color sign, bool shadow = true);
// A gold ingot seen from the front and above, `w` wide.
void DrawIngot(Canvas& c, Vec2 at, double w, bool shadow = true);
// A jerry can for fuel, `h` tall.
void DrawFuelCan(Canvas& c, Vec2 at, double h, bool shadow = true);
// The lucky wheel: eight segments, rim with pegs, hub and the pointer on top.
void DrawWheel(Canvas& c, Vec2 at, double r, bool shadow = true);
// A four-pointed glint.
void DrawSparkle(Canvas& c, Vec2 at, double r);
// A round badge of the wheel's prize row: a coloured disc with a light rim.
void DrawBadge(Canvas& c, Color base);

}  // namespace sprite_gen
