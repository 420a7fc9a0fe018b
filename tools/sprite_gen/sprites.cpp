/*
 * Lists the pictures as a name, a pixel size and a drawing function, and renders them to PNG
 * files. Sprites() joins the reward and wheel icons, the jets, the menu pieces and the HUD's list;
 * nothing is painted until WriteAll gives each entry a new Canvas and calls its function. The
 * drawing functions work in picture units from 0 to 1, so the pixel size can change without
 * touching them. Within a function, later fills cover earlier ones.
 */
#include "sprites.h"

#include <cmath>
#include <tuple>

#include <stb_image_write.h>

#include "hud.h"
#include "jets.h"
#include "shapes.h"

namespace sprite_gen {
namespace {

const Color kCashFace = Rgb(0x2fb35f);
const Color kCashRim = Rgb(0x8fe39a);
const Color kPurple = Rgb(0x7b46c9);

// The one place that picks the coin's colours, so the reward, wheel and menu coins stay alike.
void CashCoin(Canvas& c, Vec2 at, double r, bool shadow = true) {
  DrawCoin(c, at, r, kCashFace, kCashRim, Rgb(0xf4fff2), shadow);
}

// A banknote turned by `angle`, `w` wide.
void Banknote(Canvas& c, Vec2 at, double w, double angle) {
  const double h = w * 0.5;
  // The unit box is 1 wide and 0.5 tall, which `w` scales to the note's size. The details below
  // use the same centre, scale and angle, and must keep doing so to turn with the note.
  const Shape note = Place(Box({0.5, 0.5}, {0.5, 0.25}, 0.04), at, w, angle);
  c.Shadow(note, {w * 0.02, w * 0.04}, w * 0.06, 0.35);
  // Paints work in picture units, so the light still falls from the top of the picture when the
  // note is tilted.
  c.Fill(note, Vertical(Rgb(0x7fd68a), Rgb(0x3f9f55), at.y - h / 2, at.y + h / 2));
  c.Fill(Place(Outline(Box({0.5, 0.5}, {0.43, 0.18}, 0.03), 0.012), at, w, angle), Rgb(0x2a7a3e));
  c.Fill(Place(Circle({0.5, 0.5}, 0.13), at, w, angle), Rgb(0xc9f2c2));
  c.Fill(Place(DollarSign({0.5, 0.5}, 0.16, 0.022), at, w, angle), Rgb(0x2a7a3e));
}

void RewardCash(Canvas& c) {
  // Negative angles turn the notes anticlockwise; the more tilted one goes first and peeks out
  // from behind.
  Banknote(c, {0.44, 0.42}, 0.78, -0.25);
  Banknote(c, {0.5, 0.5}, 0.78, -0.08);
  CashCoin(c, {0.68, 0.7}, 0.2);
  CashCoin(c, {0.36, 0.76}, 0.16);
}

void RewardGold(Canvas& c) {
  DrawIngot(c, {0.29, 0.7}, 0.5);
  DrawIngot(c, {0.71, 0.7}, 0.5);
  // The upper ingot is drawn last so that its shadow falls on the two below.
  DrawIngot(c, {0.5, 0.47}, 0.5);
  DrawSparkle(c, {0.78, 0.28}, 0.09);
  DrawSparkle(c, {0.24, 0.36}, 0.05);
}

void RewardFuel(Canvas& c) {
  DrawFuelCan(c, {0.5, 0.52}, 0.8);
}

void RewardSpin(Canvas& c) {
  // The centre is below the middle to make room for the pointer: with radius 0.4 it reaches up to
  // about 0.11, while the rim ends at 0.95.
  DrawWheel(c, {0.5, 0.55}, 0.4);
}

void RewardSpins(Canvas& c) {
  DrawWheel(c, {0.5, 0.55}, 0.34);
  // Two arrows of 126 degrees each, half a turn apart. Their radius of 0.44 keeps them clear of
  // the smaller wheel and its pointer, which ends about 0.38 from the centre.
  const Shape arrows = Union(CircularArrow({0.5, 0.55}, 0.44, -kPi * 0.95, -kPi * 0.25, 0.03),
                             CircularArrow({0.5, 0.55}, 0.44, kPi * 0.05, kPi * 0.75, 0.03));
  c.Shadow(arrows, {0.01, 0.02}, 0.03, 0.4);
  c.Fill(arrows, Vertical(Rgb(0xd9b8ff), Rgb(0x7b46c9), 0.1, 1.0));
}

void WheelCash(Canvas& c) {
  // The coin fills the picture and takes the place of the badge that the other wheel icons start
  // with.
  CashCoin(c, {0.5, 0.5}, 0.43);
}

void WheelGold(Canvas& c) {
  DrawBadge(c, Rgb(0xd9951a));
  DrawIngot(c, {0.5, 0.55}, 0.52, true);
  DrawSparkle(c, {0.7, 0.33}, 0.07);
}

void WheelFuel(Canvas& c) {
  DrawBadge(c, Rgb(0xe86a1c));
  DrawFuelCan(c, {0.5, 0.51}, 0.52);
}

void WheelJet(Canvas& c) {
  DrawBadge(c, Rgb(0x2f7fd9));
  // The silhouette has its nose up, so an eighth of a turn clockwise points it to the upper right.
  const Shape jet = Place(JetSilhouette("Kestrel"), {0.5, 0.5}, 0.64, kPi / 4);
  c.Shadow(jet, {0.01, 0.025}, 0.03, 0.45);
  c.Fill(jet, Vertical({1, 1, 1, 1}, Rgb(0xd6e6f7), 0.2, 0.8));
}

void WheelSpin(Canvas& c) {
  DrawBadge(c, kPurple);
  // One arrow sweeps 297 degrees, from the lower left over the top to the lower right, leaving the
  // gap at the bottom.
  const Shape arrow = CircularArrow({0.5, 0.5}, 0.23, -kPi * 1.3, kPi * 0.35, 0.05);
  c.Shadow(arrow, {0.01, 0.02}, 0.03, 0.4);
  c.Fill(arrow, {1, 1, 1, 1});
}

void WheelSpins(Canvas& c) {
  DrawBadge(c, kPurple);
  // Two sweeps of 135 degrees with gaps of 45 between them tell this icon from the single spin.
  const Shape arrows = Union(CircularArrow({0.5, 0.5}, 0.23, -kPi * 0.95, -kPi * 0.2, 0.05),
                             CircularArrow({0.5, 0.5}, 0.23, kPi * 0.05, kPi * 0.8, 0.05));
  c.Shadow(arrows, {0.01, 0.02}, 0.03, 0.4);
  c.Fill(arrows, {1, 1, 1, 1});
  c.Fill(Circle({0.5, 0.5}, 0.06), Rgb(0xffd75a));
}

// A rounded button face that the scene tints: light on top, a darker lip along the bottom. Drawn
// grey-white so that the Image colour gives the hue.
void Button(Canvas& c) {
  c.Fill(Box({0.5, 0.52}, {0.48, 0.46}, 0.3), {0.5, 0.5, 0.52, 1});
  c.Fill(Box({0.5, 0.48}, {0.48, 0.46}, 0.3), Vertical({1, 1, 1, 1}, {0.82, 0.82, 0.84, 1}, 0.02, 0.94));
  c.Fill(Box({0.5, 0.3}, {0.4, 0.16}, 0.16), {1, 1, 1, 0.22});
  c.Fill(Outline(Box({0.5, 0.48}, {0.47, 0.45}, 0.29), 0.008), {1, 1, 1, 0.5});
}

// A pop-up card: rounded, with a light rim inside the edge.
void Panel(Canvas& c) {
  c.Fill(Box({0.5, 0.5}, {0.49, 0.49}, 0.24), Vertical({0.95, 0.95, 0.97, 1}, {0.8, 0.8, 0.83, 1}));
  // The rim's corner radius is smaller than the card's by about as much as the rim is set in,
  // which keeps the two curves parallel.
  c.Fill(Outline(Box({0.5, 0.5}, {0.455, 0.455}, 0.21), 0.012), {1, 1, 1, 1});
}

// The wallet's and the top bar's holder: a pill with a soft inner shade.
void Pill(Canvas& c) {
  // The corner radius equals the half size, so in the square picture this is a full circle.
  c.Fill(Box({0.5, 0.5}, {0.49, 0.49}, 0.49), {1, 1, 1, 1});
  c.Fill(Outline(Box({0.5, 0.5}, {0.46, 0.46}, 0.46), 0.015), {1, 1, 1, 0.6});
}

void StarFull(Canvas& c) {
  // The centre is a little low because a five-pointed star reaches 0.46 up but only about 0.37
  // down.
  const Shape star = StarShape({0.5, 0.53}, 0.46, 0.2, 0.05);
  c.Shadow(star, {0.015, 0.04}, 0.05, 0.45);
  c.Fill(star, Rgb(0xc9780e));
  c.Fill(Grow(star, -0.04), Radial(Rgb(0xfff2a8), Rgb(0xf5a818), {0.45, 0.4}, 0.5));
  c.Fill(Intersect(Grow(star, -0.08), Box({0.5, 0.3}, {0.5, 0.16})), {1, 1, 1, 0.3});
}

void StarEmpty(Canvas& c) {
  // The same outline as in StarFull; keep the two equal so that one can replace the other without
  // a jump.
  const Shape star = StarShape({0.5, 0.53}, 0.46, 0.2, 0.05);
  c.Fill(star, {0.7, 0.74, 0.8, 0.9});
  c.Fill(Grow(star, -0.045), {0.05, 0.07, 0.12, 0.65});
}

void Padlock(Canvas& c) {
  const Shape shackle =
      Union(Arc({0.5, 0.38}, 0.19, kPi, 2 * kPi, 0.055),
            Union(Capsule({0.31, 0.38}, {0.31, 0.5}, 0.055), Capsule({0.69, 0.38}, {0.69, 0.5}, 0.055)));
  const Shape body = Box({0.5, 0.66}, {0.32, 0.25}, 0.07);
  c.Shadow(Union(shackle, body), {0.015, 0.04}, 0.05, 0.45);
  // The arc runs from the left over the top to the right, and the legs go on down to 0.5. The body
  // starts at 0.41 and is filled afterwards, which hides their ends.
  c.Fill(shackle, Vertical(Rgb(0xe8ecf2), Rgb(0x8a93a3), 0.15, 0.5));
  c.Fill(body, Vertical(Rgb(0xffd75a), Rgb(0xc98a16), 0.41, 0.91));
  c.Fill(Outline(Box({0.5, 0.66}, {0.27, 0.2}, 0.05), 0.01), {1, 1, 1, 0.35});
  c.Fill(Union(Circle({0.5, 0.62}, 0.06), Polygon({{0.47, 0.64}, {0.53, 0.64}, {0.55, 0.78}, {0.45, 0.78}})),
         Rgb(0x5a3a08));
}

// The splash's and the loading screen's sky: deep blue above, a pale haze at the horizon, stretched.
void Sky(Canvas& c) {
  c.Fill(Box({0.5, 0.5}, {0.5, 0.5}), [](Vec2 p) {
    const Color top = Rgb(0x12284f), mid = Rgb(0x2f6aa8), low = Rgb(0x9cc8e8);
    const Color a = p.y < 0.7 ? top : mid, b = p.y < 0.7 ? mid : low;
    // Two ramps meet at 0.7, where both give `mid`, so no step shows. At y = 0.35, k is 0.5,
    // halfway from `top` to `mid`; at 0.85 it is 0.5 again, halfway from `mid` to `low`.
    const double k = p.y < 0.7 ? p.y / 0.7 : (p.y - 0.7) / 0.3;
    return Color{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1};
  });
}

// The main menu's slideshow: one rounded scene per kind of mission, seen from above.
void SlideFrame(Canvas& c, Color top, Color bottom) {
  c.Fill(Box({0.5, 0.5}, {0.49, 0.49}, 0.12), Vertical(top, bottom));
}

void SlideRings(Canvas& c) {
  SlideFrame(c, Rgb(0x3f86d6), Rgb(0xa9d6f5));
  // The glow uses the frame's own box so that it stays inside the rounded corners.
  c.Fill(Box({0.5, 0.5}, {0.49, 0.49}, 0.12), Radial({1, 1, 1, 0.25}, {1, 1, 1, 0}, {0.3, 0.25}, 0.4));
  const Shape ring = Outline(Circle({0.5, 0.5}, 0.32), 0.045);
  c.Shadow(ring, {0.02, 0.04}, 0.04, 0.3);
  c.Fill(ring, Vertical(Rgb(0xffe27a), Rgb(0xd99a12), 0.15, 0.85));
  const Shape jet = Place(JetSilhouette("Kestrel"), {0.5, 0.52}, 0.42);
  c.Shadow(jet, {0.03, 0.06}, 0.04, 0.35);
  c.Fill(jet, Vertical({1, 1, 1, 1}, Rgb(0xc8d2de), 0.3, 0.75));
}

void SlideFire(Canvas& c) {
  SlideFrame(c, Rgb(0x4f8f3a), Rgb(0x2f6a2a));
  // Centre and radius of each fire. The first entry sets the element type for the rest, so its
  // three numbers must be written as doubles.
  for (const auto& [x, y, r] :
       {std::tuple{0.3, 0.72, 0.1}, {0.45, 0.78, 0.08}, {0.62, 0.7, 0.11}, {0.72, 0.8, 0.07}}) {
    c.Fill(Circle({x, y}, r * 1.3), {0.2, 0.2, 0.2, 0.35});
    c.Fill(Circle({x, y}, r), Radial(Rgb(0xfff1a0), Rgb(0xff5a1f, 0.9), {x, y}, r));
  }
  // The pale blue column thins out towards the fires; the jet is drawn after it and covers its
  // upper end.
  c.Fill(Capsule({0.5, 0.35}, {0.5, 0.7}, 0.07),
         Vertical({0.6, 0.85, 1, 0.7}, {0.6, 0.85, 1, 0.1}, 0.35, 0.7));
  const Shape jet = Place(JetSilhouette("Pelican"), {0.5, 0.3}, 0.5);
  c.Shadow(jet, {0.04, 0.1}, 0.05, 0.35);
  c.Fill(jet, Vertical(Rgb(0xffe06a), Rgb(0xe0a914), 0.1, 0.5));
}

void SlideLanding(Canvas& c) {
  SlideFrame(c, Rgb(0x6fae4a), Rgb(0x4f8f3a));
  c.Fill(Box({0.5, 0.55}, {0.12, 0.5}), Rgb(0x5b6270));
  // Dashes 0.1 tall are centred every 0.2 from 0.15 to 0.95, so dash and gap are equally long.
  for (int i = 0; i < 5; ++i)
    c.Fill(Box({0.5, 0.15 + 0.2 * i}, {0.012, 0.05}), {1, 1, 1, 0.85});
  c.Fill(Box({0.5, 0.9}, {0.1, 0.015}), {1, 1, 1, 0.85});
  const Shape jet = Place(JetSilhouette("Sparrow"), {0.5, 0.45}, 0.5);
  c.Shadow(jet, {0.05, 0.09}, 0.05, 0.4);
  c.Fill(jet, Vertical({1, 1, 1, 1}, Rgb(0xe6d6ae), 0.2, 0.7));
}

// The wheel's pointer, tip down, drawn light so that the scene's colour tints it.
void Pointer(Canvas& c) {
  // Growing rounds the corners and adds 0.06 on each side, taking the tip from 0.9 to 0.96, still
  // inside the picture.
  const Shape tip = Grow(Polygon({{0.2, 0.1}, {0.8, 0.1}, {0.5, 0.9}}), 0.06);
  c.Shadow(tip, {0.02, 0.05}, 0.06, 0.45);
  c.Fill(tip, Vertical({1, 1, 1, 1}, {0.7, 0.7, 0.72, 1}, 0.05, 0.95));
  c.Fill(Circle({0.5, 0.3}, 0.09), {1, 1, 1, 0.6});
}

void CoinIcon(Canvas& c) {
  // Slightly above the middle, since the coin's shadow falls downwards.
  CashCoin(c, {0.5, 0.48}, 0.42);
}

void GoldIcon(Canvas& c) {
  DrawIngot(c, {0.5, 0.56}, 0.86);
  DrawSparkle(c, {0.76, 0.24}, 0.12);
}

void FuelIcon(Canvas& c) {
  DrawFuelCan(c, {0.5, 0.5}, 0.86);
}

}  // namespace

// A name is also the file's path below the textures folder, without the extension, so names must
// be unique: a repeated one would overwrite the earlier picture.
std::vector<SpriteDef> Sprites() {
  std::vector<SpriteDef> s = {
      {"reward_cash", 128, RewardCash}, {"reward_gold", 128, RewardGold},   {"reward_fuel", 128, RewardFuel},
      {"reward_spin", 128, RewardSpin}, {"reward_spins", 128, RewardSpins}, {"wheel_cash", 128, WheelCash},
      {"wheel_gold", 128, WheelGold},   {"wheel_fuel", 128, WheelFuel},     {"wheel_jet", 128, WheelJet},
      {"wheel_spin", 128, WheelSpin},   {"wheel_spins", 128, WheelSpins},
  };
  // The lambda keeps its own copy of the name, because it is called long after the loop and its
  // list of names are gone.
  for (const std::string& jet : JetNames())
    s.push_back({"jet_" + jet, 128, [jet](Canvas& c) { DrawJet(c, jet); }});
  const std::vector<SpriteDef> ui = {
      {"ui/button", 96, Button},
      {"ui/panel", 96, Panel},
      {"ui/pill", 64, Pill},
      {"ui/star_full", 64, StarFull},
      {"ui/star_empty", 64, StarEmpty},
      {"ui/padlock", 64, Padlock},
      {"ui/pointer", 64, Pointer},
      {"ui/sky", 64, Sky},
      {"ui/slide_rings", 128, SlideRings},
      {"ui/slide_fire", 128, SlideFire},
      {"ui/slide_landing", 128, SlideLanding},
      {"ui/coin", 64, CoinIcon},
      {"ui/gold", 64, GoldIcon},
      {"ui/fuel", 64, FuelIcon},
  };
  s.insert(s.end(), ui.begin(), ui.end());
  const std::vector<SpriteDef> hud = HudSprites();
  s.insert(s.end(), hud.begin(), hud.end());
  return s;
}

bool WriteAll(const std::filesystem::path& texturesDir, std::string* error) {
  for (const SpriteDef& def : Sprites()) {
    Canvas canvas(def.size);
    def.draw(canvas);
    const std::filesystem::path file = texturesDir / (def.name + ".png");
    std::error_code ec;
    // Names such as "ui/button" need a subfolder. The error code keeps this call from throwing on
    // a file system error; if the folder is still not there, the write below fails and reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::vector<unsigned char> rgba = canvas.Rgba();
    // Rows are packed without padding, four bytes a pixel, hence the stride of size * 4.
    if (!stbi_write_png(file.string().c_str(), def.size, def.size, 4, rgba.data(), def.size * 4)) {
      if (error) *error = file.string() + ": cannot write";
      // Stops at the first failure; the pictures already written stay on disk.
      return false;
    }
  }
  return true;
}

}  // namespace sprite_gen
