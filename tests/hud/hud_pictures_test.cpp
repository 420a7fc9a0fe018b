// The HUD's pictures agree with the scene that uses them: the speed dial's scale covers exactly the
// sweep the gauge's needle is configured for.

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

namespace {

const std::string kContent = SKYLARK_SOURCE_DIR "/content";

std::optional<nlohmann::json> FindComponent(const nlohmann::json& j, const std::string& type) {
  if (j.is_object()) {
    if (j.value("type", "") == type) return j;
    for (const auto& [key, value] : j.items())
      if (auto found = FindComponent(value, type)) return found;
  } else if (j.is_array()) {
    for (const auto& v : j)
      if (auto found = FindComponent(v, type)) return found;
  }
  return std::nullopt;
}

struct Picture {
  int w = 0, h = 0;
  unsigned char* rgba = nullptr;
  ~Picture() { stbi_image_free(rgba); }
  // A light tick mark at this point (picture units, y down)?
  bool LightAt(double x, double y) const {
    const int px = static_cast<int>(x * w), py = static_cast<int>(y * h);
    const unsigned char* p = rgba + 4 * (py * w + px);
    return p[0] > 200 && p[1] > 200 && p[2] > 200 && p[3] > 200;
  }
};

// A tick of the scale where the needle points when turned `degrees` about z (counter-clockwise on
// screen, 0 straight up), looked for along the band the ticks occupy.
bool TickAt(const Picture& dial, double degrees) {
  for (double spread = -1.0; spread <= 1.0; spread += 0.5) {
    const double a = (degrees + spread) * 3.141592653589793 / 180;
    for (double r = 0.33; r <= 0.395; r += 0.005)
      if (dial.LightAt(0.5 - r * std::sin(a), 0.5 - r * std::cos(a))) return true;
  }
  return false;
}

TEST(HudPictures, TheSpeedDialsScaleSpansTheNeedlesSweep) {
  std::ifstream in(kContent + "/scenes/Envoirnment_a.json");
  const auto scene =
      nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
  ASSERT_FALSE(scene.is_discarded());
  const auto gauge = FindComponent(scene, "SpeedoMeter");
  ASSERT_TRUE(gauge);
  const double lo = gauge->value("minSpeedArrowAngle", 0.0), hi = gauge->value("maxSpeedArrowAngle", 0.0);
  ASSERT_GT(std::abs(hi - lo), 90) << "a gauge that hardly moves";

  Picture dial;
  int channels = 0;
  dial.rgba = stbi_load((kContent + "/textures/hud/speed_dial.png").c_str(), &dial.w, &dial.h, &channels, 4);
  ASSERT_NE(dial.rgba, nullptr) << stbi_failure_reason();

  const double beyond = lo > hi ? 15 : -15;  // past either end, away from the scale
  const struct {
    const char* where;
    double degrees;
    bool tick;
  } cases[] = {
      {"standing still", lo, true},
      {"flat out", hi, true},
      {"half speed", (lo + hi) / 2, true},
      {"below the scale", lo + beyond, false},
      {"above the scale", hi - beyond, false},
      {"the foot, where the speed is written", 180, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TickAt(dial, c.degrees), c.tick) << c.where << " (" << c.degrees << " degrees)";
}

}  // namespace
