/*
 * Tests the mapping from device state to axis values as plain functions, with no World, service or
 * SDL. Map fills a DeviceState with held keys and a left stick, runs MapInput once and returns the
 * first two axes. A table then goes through keys, dead zone and competing sources, and a second
 * test calls the dead zone functions directly.
 */
#include "platform/input/input_mapper.h"

#include <initializer_list>

#include <gtest/gtest.h>

using namespace platform::input;

namespace {

struct Mapped {
  float horizontal;
  float vertical;
};

Mapped Map(std::initializer_list<int> keys, glm::vec2 leftStick,
           const InputSettings& s = InputSettings::Defaults()) {
  DeviceState d;
  for (int k : keys)
    d.keysHeld[static_cast<std::size_t>(k)] = true;
  d.gamepads[1].connected = true;  // not the first slot: every connected pad counts
  d.gamepads[1].axes[static_cast<std::size_t>(GamepadAxis::LeftX)] = leftStick.x;
  d.gamepads[1].axes[static_cast<std::size_t>(GamepadAxis::LeftY)] = leftStick.y;
  FrameInput out;
  // One slot for each configured axis has to be there before MapInput runs. In the default
  // settings the first is Horizontal and the second Vertical.
  out.axes.resize(s.axes.size());
  MapInput(s, d, VirtualAxes(), 1.0f / 60.0f, false, out);
  return {out.axes[0].value, out.axes[1].value};
}

TEST(InputMapperTest, KeysAndTheLeftStickMapToTheAxesThroughARadialDeadZone) {
  const float diag = 0.70710678f;
  // The zone of 0.2 applies to the stick's length, not to each axis. For (0.15, 0.15) the length
  // is 0.2121, which becomes (0.2121 - 0.2) / 0.8 = 0.0152, or 0.0107 on each axis; a test per
  // axis would give zero. Where a key gives 1 and the stick -0.5, the result is 1 and not 0.5.
  const struct Case {
    const char* what;
    std::initializer_list<int> keys;
    glm::vec2 stick;
    Mapped expected;
  } cases[] = {
      {"at rest", {}, {0, 0}, {0, 0}},
      {"right arrow", {key::kRight}, {0, 0}, {1, 0}},
      {"D", {key::kD}, {0, 0}, {1, 0}},
      {"left arrow and A together count once", {key::kLeft, key::kA}, {0, 0}, {-1, 0}},
      {"left and right cancel", {key::kLeft, key::kRight}, {0, 0}, {0, 0}},
      {"up arrow is +Vertical", {key::kUp}, {0, 0}, {0, 1}},
      {"S is -Vertical", {key::kS}, {0, 0}, {0, -1}},
      {"stick inside the dead zone", {}, {0.1f, 0.05f}, {0, 0}},
      {"stick exactly at the dead zone", {}, {0.2f, 0}, {0, 0}},
      {"stick half-way past the dead zone", {}, {0.6f, 0}, {0.5f, 0}},
      {"stick full left", {}, {-1, 0}, {-1, 0}},
      {"stick pushed up", {}, {0, 1}, {0, 1}},
      {"diagonal beyond the edge is cut to length 1", {}, {1, 1}, {diag, diag}},
      {"diagonal just past the zone is small, not zero", {}, {0.15f, 0.15f}, {0.0107f, 0.0107f}},
      {"the strongest source wins, not the sum", {key::kRight}, {-0.6f, 0}, {1, 0}},
      {"a stick stronger than no key", {key::kUp}, {-0.9f, 0}, {-0.875f, 1}},
  };
  for (const Case& c : cases) {
    const Mapped m = Map(c.keys, c.stick);
    EXPECT_NEAR(m.horizontal, c.expected.horizontal, 1e-3) << c.what;
    EXPECT_NEAR(m.vertical, c.expected.vertical, 1e-3) << c.what;
  }
}

TEST(InputMapperTest, TriggersAndNonsenseValuesStayInRange) {
  EXPECT_FLOAT_EQ(ApplyTriggerDeadZone(0.2f, 0.2f), 0.0f);
  EXPECT_FLOAT_EQ(ApplyTriggerDeadZone(0.6f, 0.2f), 0.5f);
  EXPECT_FLOAT_EQ(ApplyTriggerDeadZone(1.0f, 0.0f), 1.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Ordered comparisons with NaN are false, so a check for length <= zone would not stop it on its
  // own.
  EXPECT_EQ(ApplyStickDeadZone({nan, 0.5f}, 0.2f), glm::vec2(0));
  EXPECT_EQ(ApplyStickDeadZone({0, 0}, 0.0f), glm::vec2(0)) << "no division by a zero length";
}

}  // namespace
