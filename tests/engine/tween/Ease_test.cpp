// Easing curves: their ends, known midpoints, and the symmetries that tie each family together.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace dl {
namespace {

// Tests the easing functions through evaluateEase, first against fixed values and then against
// each other. The enumeration order carries much of the weight: Linear comes first, followed by
// families laid out as In, Out, InOut, so the loops reach a curve's relatives by adding 1 or 2 to
// its index. Adding or moving an enumerator without keeping that pattern makes the symmetry tests
// compare unrelated curves. The conversion here does no range check; callers stay below
// kEaseCount.
Ease easeAt(int i) {
  return static_cast<Ease>(i);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    SCOPED_TRACE(easeName(easeAt(i)));
    // The ends are held to 1e-6, tighter than the 1e-5 used for values inside the curves, since a
    // tween has to land on its target.
    EXPECT_NEAR(evaluateEase(easeAt(i), 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(evaluateEase(easeAt(i), 1.0f), 1.0f, 1e-6f);
  }
}

// One row of the table below: the curve, the time to sample it at and the value it should give.
struct Midpoint {
  Ease ease;
  float t;
  float expected;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Midpoint. Without it a failing row would be printed as raw bytes.
void PrintTo(const Midpoint& m, std::ostream* os) {
  *os << easeName(m.ease) << " at " << m.t;
}

// Runs the test below once per row. OutBounce has two rows, so the name generator appends the row
// index to keep the test names unique.
class EaseMidpoints : public ::testing::TestWithParam<Midpoint> {};

TEST_P(EaseMidpoints, KnownValue) {
  // The expected values are rounded to about seven decimals, which the tolerance has to absorb.
  EXPECT_NEAR(evaluateEase(GetParam().ease, GetParam().t), GetParam().expected, 1e-5f);
}

// Values worked out by hand from the curves' definitions.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseMidpoints,
    ::testing::Values(Midpoint{Ease::Linear, 0.3f, 0.3f},
                      Midpoint{Ease::InSine, 0.5f, 0.2928932f},      // 1 - cos(pi/4)
                      Midpoint{Ease::OutSine, 0.5f, 0.7071068f},     // sin(pi/4)
                      Midpoint{Ease::InOutSine, 0.25f, 0.1464466f},  // (1 - cos(pi/4)) / 2
                      Midpoint{Ease::InQuad, 0.5f, 0.25f}, Midpoint{Ease::OutQuad, 0.5f, 0.75f},
                      Midpoint{Ease::InOutQuad, 0.25f, 0.125f}, Midpoint{Ease::InCubic, 0.5f, 0.125f},
                      Midpoint{Ease::OutCubic, 0.5f, 0.875f}, Midpoint{Ease::InOutCubic, 0.25f, 0.0625f},
                      Midpoint{Ease::InQuart, 0.5f, 0.0625f}, Midpoint{Ease::OutQuart, 0.5f, 0.9375f},
                      Midpoint{Ease::InOutQuart, 0.75f, 0.96875f}, Midpoint{Ease::InQuint, 0.5f, 0.03125f},
                      Midpoint{Ease::OutQuint, 0.5f, 0.96875f}, Midpoint{Ease::InOutQuint, 0.25f, 0.015625f},
                      Midpoint{Ease::InExpo, 0.5f, 0.03125f},  // 2^-5
                      Midpoint{Ease::OutExpo, 0.5f, 0.96875f}, Midpoint{Ease::InOutExpo, 0.5f, 0.5f},
                      Midpoint{Ease::InCirc, 0.5f, 0.1339746f},  // 1 - sqrt(3/4)
                      Midpoint{Ease::OutCirc, 0.5f, 0.8660254f}, Midpoint{Ease::InOutCirc, 0.25f, 0.0669873f},
                      Midpoint{Ease::InBack, 0.5f, -0.0876975f},  // 2.70158/8 - 1.70158/4: dips below 0
                      Midpoint{Ease::OutBack, 0.5f, 1.0876975f},  // and overshoots 1
                      Midpoint{Ease::InOutBack, 0.5f, 0.5f}, Midpoint{Ease::InElastic, 0.5f, -0.015625f},
                      Midpoint{Ease::OutElastic, 0.5f, 1.015625f}, Midpoint{Ease::InOutElastic, 0.5f, 0.5f},
                      Midpoint{Ease::OutBounce, 0.5f, 0.765625f},     // 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
                      Midpoint{Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first touch of the floor
                      Midpoint{Ease::InBounce, 0.5f, 0.234375f}, Midpoint{Ease::InOutBounce, 0.5f, 0.5f}),
    [](const auto& p) { return std::string(easeName(p.param.ease)) + "_" + std::to_string(p.index); });

TEST(Ease, InIsOutMirrored) {
  // For each family (In, Out, InOut in that order after Linear): In(t) = 1 - Out(1 - t).
  for (int family = 1; family + 2 < kEaseCount; family += 3) {
    const Ease in = easeAt(family), out = easeAt(family + 1);
    SCOPED_TRACE(easeName(in));
    // Samples 0.05, 0.15 and so on up to 0.95. For the Quad family at 0.05, In gives 0.0025 and
    // Out at 0.95 gives 0.9975, which add up to 1.
    for (float t = 0.05f; t < 1.0f; t += 0.1f)
      EXPECT_NEAR(evaluateEase(in, t), 1.0f - evaluateEase(out, 1.0f - t), 1e-5f);
  }
}

TEST(Ease, InOutIsPointSymmetricAboutTheMiddle) {
  for (int family = 1; family + 2 < kEaseCount; family += 3) {
    const Ease inOut = easeAt(family + 2);
    SCOPED_TRACE(easeName(inOut));
    EXPECT_NEAR(evaluateEase(inOut, 0.5f), 0.5f, 1e-5f);
    // The first half is enough, because each step also evaluates the mirrored time 1 - t.
    // InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75.
    for (float t = 0.05f; t < 0.5f; t += 0.1f)
      EXPECT_NEAR(evaluateEase(inOut, t), 1.0f - evaluateEase(inOut, 1.0f - t), 1e-5f);
  }
}

TEST(Ease, InOutFirstHalfIsTheInCurveCompressed) {
  // Holds for every family but Back and Elastic, whose halves use constants of their own.
  for (Ease family : {Ease::InSine, Ease::InQuad, Ease::InCubic, Ease::InQuart, Ease::InQuint, Ease::InExpo,
                      Ease::InCirc, Ease::InBounce}) {
    // The list holds In curves only, so adding 2 reaches the InOut curve of the same family.
    const Ease inOut = static_cast<Ease>(static_cast<int>(family) + 2);
    SCOPED_TRACE(easeName(inOut));
    // Staying below 0.5 keeps 2t inside the In curve's range. InOutQuad at 0.25 is InQuad at 0.5,
    // which is 0.25, halved to 0.125.
    for (float t = 0.05f; t < 0.5f; t += 0.1f)
      EXPECT_NEAR(evaluateEase(inOut, t), evaluateEase(family, 2.0f * t) / 2.0f, 1e-5f);
  }
}

// The samples are spread over the enumeration, so names that slip out of step with the enumerators
// partway through are likely to show up here.
TEST(Ease, NamesFollowTheEnumeration) {
  EXPECT_STREQ(easeName(Ease::Linear), "Linear");
  EXPECT_STREQ(easeName(Ease::InOutQuart), "InOutQuart");
  EXPECT_STREQ(easeName(Ease::OutElastic), "OutElastic");
  EXPECT_STREQ(easeName(Ease::InOutBounce), "InOutBounce");
}

}  // namespace
}  // namespace dl
