/*
 * Checks the easing curves as plain functions from progress to eased value, without a world. Some
 * tests go through all eases by number, which ties them to the order of the enum: Linear first,
 * then groups of In, Out and InOut. Others compare single curves with known values or check how
 * far they leave the range from 0 to 1.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/data/field_codec.h"

using platform::tween::Ease;
using platform::tween::Evaluate;

namespace {

// Holds only while InOutBounce is the last enumerator and the values run from 0 without gaps; an
// ease added after it would go untested.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

Ease At(int i) {
  return static_cast<Ease>(i);
}
std::string Name(Ease e) {
  return platform::EnumNames<Ease>::names[static_cast<int>(e)];
}

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
  // Name indexes this table by enum value, so a table of the wrong length must stop the test
  // before the loop.
  ASSERT_EQ(std::size(platform::EnumNames<Ease>::names), static_cast<std::size_t>(kEaseCount));
  for (int i = 0; i < kEaseCount; ++i) {
    SCOPED_TRACE(Name(At(i)));
    EXPECT_NEAR(Evaluate(At(i), 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(At(i), 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(At(i), -0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(At(i), 1.5f), 1.0f, 1e-6f);
  }
}

TEST(Ease, ShapesAtKnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The values follow from the usual formulas. InOutQuad is 2t² in its first half, so 0.25 gives
  // 0.125; InExpo is 2^(10(t - 1)), so 0.5 gives 2^-5 = 1/32.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InExpo, 0.5f, 1.0f / 32.0f},
      {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first bounce touches the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.ease) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Ease, InIsOutMirroredAndInOutIsPointSymmetric) {
  // Families are laid out In, Out, InOut after Linear.
  for (int family = 0; family < (kEaseCount - 1) / 3; ++family) {
    // Family 0 takes the values 1, 2 and 3, family 1 takes 4, 5 and 6, and so on; 0 is Linear.
    const Ease in = At(1 + family * 3), out = At(2 + family * 3), inOut = At(3 + family * 3);
    SCOPED_TRACE(Name(in));
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
      EXPECT_NEAR(Evaluate(in, t), 1.0f - Evaluate(out, 1.0f - t), 1e-5f);
      EXPECT_NEAR(Evaluate(inOut, t), 1.0f - Evaluate(inOut, 1.0f - t), 1e-5f);
    }
    // Follows from the symmetry: f(0.5) = 1 - f(0.5) leaves only 0.5.
    EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f);
  }
}

TEST(Ease, BackAndElasticOvershootBounceNeverLeavesTheRange) {
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
  float maxElastic = 0.0f, minBounce = 1.0f, maxBounce = 0.0f;
  for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
    maxElastic = std::max(maxElastic, Evaluate(Ease::OutElastic, t));
    minBounce = std::min(minBounce, Evaluate(Ease::OutBounce, t));
    maxBounce = std::max(maxBounce, Evaluate(Ease::OutBounce, t));
  }
  EXPECT_GT(maxElastic, 1.1f);
  EXPECT_GE(minBounce, 0.0f);
  EXPECT_LE(maxBounce, 1.0f + 1e-5f);
}

}  // namespace
