// Animation curves: Hermite segments between keys, clamping outside them, key order and steps.
#include "engine/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

TEST(AnimationCurveTest, LinearAndFlatEndedCurves) {
  AnimationCurve line = AnimationCurve::Linear(0, 2, 2, 6);
  EXPECT_NEAR(line.Evaluate(0.5f), 3.0f, 1e-5f);
  EXPECT_NEAR(line.Evaluate(1.5f), 5.0f, 1e-5f);
  AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-5f);  // 3t^2 - 2t^3
  EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 1e-5f);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
  // Leaving the first key at slope 2 and arriving flat: h10 * 2 + h01 at the middle.
  AnimationCurve c{{0, 0, 0, 2}, {1, 1, 0, 0}};
  EXPECT_NEAR(c.Evaluate(0.5f), 0.75f, 1e-5f);
  // Tangents are slopes per unit of time, so a longer segment keeps the same shape scaled.
  AnimationCurve wide{{0, 0, 0, 2}, {2, 2, 0, 0}};
  EXPECT_NEAR(wide.Evaluate(1.0f), 1.5f, 1e-5f);
}

TEST(AnimationCurveTest, HoldsTheEndValuesOutsideItsKeys) {
  AnimationCurve c{{0.2f, 3, 0, 0}, {0.8f, -1, 0, 0}};
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(0.8f), -1);
  EXPECT_FLOAT_EQ(c.Evaluate(9), -1);
  EXPECT_FLOAT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 3);
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  AnimationCurve one{{0.5f, 4, 0, 0}};
  EXPECT_FLOAT_EQ(one.Evaluate(0), 4);
  EXPECT_FLOAT_EQ(one.Evaluate(1), 4);
}

TEST(AnimationCurveTest, KeysAreKeptInTimeOrderAndASameTimeKeyReplaces) {
  AnimationCurve c{{1, 10, 0, 0}, {0, 0, 0, 0}, {0.5f, 7, 0, 0}};
  ASSERT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.keys()[0].time, 0);
  EXPECT_FLOAT_EQ(c.keys()[2].time, 1);
  EXPECT_EQ(c.AddKey(0.5f, 5), 1);
  EXPECT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5);
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve c{{0, 1, 0, inf}, {1, 2, inf, 0}};
  EXPECT_FLOAT_EQ(c.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 2);
}
