// Eases at sample points, their ends, the Flash curve's shape, and the names used in data files.
#include "engine/Ease.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {
struct EaseSample {
  Ease ease;
  float t;
  float expected;
};
}  // namespace

TEST(EaseTest, SamplePoints) {
  // The values can be worked out by hand. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and OutBounce
  // at 0.2 is 7.5625 * 0.2^2 = 0.3025. The Flash samples fit t - sin(2 pi t) / (2 pi): at 0.25
  // that is 0.25 - 0.1591549 = 0.0908451.
  const std::vector<EaseSample> samples = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::OutBounce, 0.95f, 0.9845312f}, {Ease::Flash, 0.25f, 0.0908451f},
      {Ease::Flash, 0.5f, 0.5f},            {Ease::Flash, 0.75f, 0.9091549f},
  };
  for (const auto& s : samples) {
    SCOPED_TRACE(std::string(ToString(s.ease)) + " at " + std::to_string(s.t));
    EXPECT_NEAR(Evaluate(s.ease, s.t), s.expected, 1e-5f);
  }
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
  // This covers the whole enum only while Flash is its last value and the values run from 0
  // without gaps. An ease added after Flash would go untested here and in the name test.
  for (int i = 0; i <= static_cast<int>(Ease::Flash); ++i) {
    const Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(ToString(e));
    EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(e, -3.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(e, 7.0f), 1.0f, 1e-6f);
  }
}

TEST(EaseTest, FlashIsASymmetricRampWithFlatEnds) {
  float last = 0;
  for (int i = 0; i <= 100; ++i) {
    const float t = i / 100.0f;
    const float f = Evaluate(Ease::Flash, t);
    // The small allowance keeps rounding from counting as a step back.
    EXPECT_GE(f, last - 1e-6f) << "t=" << t;
    // A point and its mirror add up to 1, as 0.0908451 at 0.25 and 0.9091549 at 0.75 do.
    EXPECT_NEAR(f + Evaluate(Ease::Flash, 1.0f - t), 1.0f, 1e-5f) << "t=" << t;
    last = f;
  }
  // Zero speed at both ends: the first and last hundredth cover almost nothing.
  EXPECT_LT(Evaluate(Ease::Flash, 0.01f), 1e-4f);
  EXPECT_GT(Evaluate(Ease::Flash, 0.99f), 1.0f - 1e-4f);
}

TEST(EaseTest, BackEasesLeaveTheUnitRange) {
  // The starting values lie on the wrong side of the expected extremes, so they cannot pass for a
  // result.
  float minIn = 1, maxOut = 0;
  for (int i = 0; i <= 100; ++i) {
    minIn = std::min(minIn, Evaluate(Ease::InBack, i / 100.0f));
    maxOut = std::max(maxOut, Evaluate(Ease::OutBack, i / 100.0f));
  }
  EXPECT_NEAR(minIn, -0.1f, 0.01f);
  EXPECT_NEAR(maxOut, 1.1f, 0.01f);
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int i = 0; i <= static_cast<int>(Ease::Flash); ++i) {
    const Ease e = static_cast<Ease>(i);
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(TryParseEase(ToString(e), parsed)) << ToString(e);
    EXPECT_EQ(parsed, e);
  }
  // Starting from a value other than the first ease shows that a refused name leaves the output
  // untouched.
  Ease out = Ease::OutBack;
  EXPECT_FALSE(TryParseEase("flash", out));
  EXPECT_FALSE(TryParseEase("", out));
  EXPECT_EQ(out, Ease::OutBack);
}
