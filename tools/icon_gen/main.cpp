// Draws the game's icon, a jet seen from above on a sky gradient, as PNGs of the sizes asked for:
//   skylark_icon_gen OUT_DIR SIZE...   writes OUT_DIR/SIZE/skylark.png
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {

// A position in the unit square, so one outline serves every icon size.
struct Point {
  double x, y;
};

// The right half of the silhouette, nose to exhaust, in a unit square with y down; mirrored for the left.
constexpr std::array<Point, 11> kRightHalf = {{{0.50, 0.08},
                                               {0.545, 0.20},
                                               {0.555, 0.40},
                                               {0.90, 0.63},
                                               {0.90, 0.69},
                                               {0.56, 0.63},
                                               {0.565, 0.77},
                                               {0.72, 0.87},
                                               {0.72, 0.91},
                                               {0.55, 0.88},
                                               {0.52, 0.93}}};

// Walks the right half backwards when mirroring, so the outline runs on from the exhaust up the
// left side to the nose. The nose lies on the axis at x = 0.5 and is not repeated: 11 points
// become 21.
std::vector<Point> Silhouette() {
  std::vector<Point> p(kRightHalf.begin(), kRightHalf.end());
  for (auto it = kRightHalf.rbegin(); it != kRightHalf.rend(); ++it)
    if (it->x > 0.5) p.push_back({1.0 - it->x, it->y});
  return p;
}

// Even-odd test: counts the edges crossed by a ray going right from the point, starting with the
// edge that joins the last point to the first. At (0.6, 0.5) the wing edge from (0.555, 0.40) to
// (0.90, 0.63) is crossed at x = 0.705 and its mirror image lies to the left at 0.295, so one
// crossing means inside.
bool Inside(const std::vector<Point>& poly, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    // Comparing both ends with the same strict test counts a shared vertex once and skips level
    // edges, so the division by b.y - a.y is never by zero.
    const Point& a = poly[i];
    const Point& b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Inside the rounded square that holds the sky.
bool InTile(double x, double y) {
  constexpr double kRadius = 0.18;
  // How far x lies outside the inner span 0.18 to 0.82, zero within it. Only near a corner are dx
  // and dy both positive, which rounds it: at (0.05, 0.05) the sum is 0.0338, above 0.0324, so the
  // point is outside.
  const double dx = std::max({kRadius - x, x - (1 - kRadius), 0.0});
  const double dy = std::max({kRadius - y, y - (1 - kRadius), 0.0});
  return dx * dx + dy * dy <= kRadius * kRadius;
}

double Mix(double a, double b, double t) {
  return a + (b - a) * t;
}

std::vector<unsigned char> Draw(int size, const std::vector<Point>& jet) {
  constexpr int kSamples = 4;  // per axis, for smooth edges at small sizes
  // Starts as all zeros, so a pixel with no sample in the tile stays fully transparent.
  std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Takes the centre of each subcell: at size 8 the first sample is at 0.125 / 8 =
          // 0.015625.
          const double x = (px + (sx + 0.5) / kSamples) / size;
          const double y = (py + (sy + 0.5) / kSamples) / size;
          if (!InTile(x, y)) continue;
          double cr = Mix(0.10, 0.62, y), cg = Mix(0.30, 0.84, y), cb = Mix(0.66, 1.00, y);
          // The jet's shadow falls a little below and to the right, then the white jet on top.
          if (Inside(jet, x - 0.025, y - 0.03)) {
            cr *= 0.7;
            cg *= 0.7;
            cb *= 0.75;
          }
          if (Inside(jet, x, y)) {
            cr = 0.97;
            cg = 0.97;
            cb = 0.99;
          }
          r += cr;
          g += cg;
          b += cb;
          a += 1;
        }
      unsigned char* out = &rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(size) +
                                  static_cast<std::size_t>(px)) *
                                 4];
      // Averages colour over the samples in the tile only, since PNG alpha is not premultiplied;
      // dividing by all 16 would darken the rounded edge. With 4 of 16 samples inside, the colour
      // is the mean of those 4 and alpha is 64.
      if (a > 0) {
        out[0] = static_cast<unsigned char>(std::lround(255 * r / a));
        out[1] = static_cast<unsigned char>(std::lround(255 * g / a));
        out[2] = static_cast<unsigned char>(std::lround(255 * b / a));
      }
      out[3] = static_cast<unsigned char>(std::lround(255 * a / (kSamples * kSamples)));
    }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: skylark_icon_gen OUT_DIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  const std::vector<Point> jet = Silhouette();
  for (int i = 2; i < argc; ++i) {
    // Text that is not a number gives 0, which the range check rejects. Sizes are handled in turn,
    // so icons before a bad one are already written.
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "skylark_icon_gen: size %s is not from 8 to 1024\n", argv[i]);
      return 2;
    }
    const std::filesystem::path dir = outDir / std::to_string(size);
    // The error is not examined here: if the directory is missing, the PNG write below fails and
    // reports it.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = (dir / "skylark.png").string();
    const std::vector<unsigned char> rgba = Draw(size, jet);
    if (!stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4)) {
      std::fprintf(stderr, "skylark_icon_gen: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
