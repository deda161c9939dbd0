// The column shapes of the emergence profile: the flat column is the straight segment whatever
// the normal, the milling column a quarter ellipse up the normal that degenerates to the segment
// when the normal part vanishes, and a column of n steps covers 2 n - 1 samples.
#include "xFlatSurfaceInterpolation.h"
#include "xMillingToolInterpolation.h"
#include "xProfileSamples.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

void ExpectPoint(const float p[3], double x, double y, double z) {
  EXPECT_NEAR(p[0], x, 1e-5);
  EXPECT_NEAR(p[1], y, 1e-5);
  EXPECT_NEAR(p[2], z, 1e-5);
}

}  // namespace

TEST(ProfileColumnShapes, TheFlatColumnIsTheSegmentWhateverTheNormal) {
  const float first[6] = {9, 9, 9, 1, 2, 3};
  const float second[3] = {5, 2, 7};
  for (const auto& n : {std::array<float, 3>{0, 0, 1}, {1, 0, 0}, {0.6f, 0.8f, 0}, {0, 0, 0}}) {
    xFlatSurfaceInterpolation column(first, 1, 2, second, 0, 1, n.data());
    float p[3];
    column.Evaluate(0.25f, p);
    ExpectPoint(p, 2, 2, 4);
    column.Evaluate(0.0f, p);
    ExpectPoint(p, 1, 2, 3);
    column.Evaluate(1.0f, p);
    ExpectPoint(p, 5, 2, 7);
  }
  // An index past the curve wraps round it.
  const float normal[3] = {0, 0, 1};
  xFlatSurfaceInterpolation wrapped(first, 3, 2, second, 0, 1, normal);
  float p[3];
  wrapped.Evaluate(0.0f, p);
  ExpectPoint(p, 1, 2, 3);
}

TEST(ProfileColumnShapes, TheMillingColumnRisesAlongTheNormalAndRunsFlatWithoutIt) {
  const float s[3] = {0, 0, 0};
  const float up[3] = {0, 0, 2};
  const float across[3] = {3, 0, 0};
  const float ramp[3] = {3, 0, 2};
  const float normal[3] = {0, 0, 1};
  constexpr double kHalfPi = 1.5707963267948966;
  for (const float t : {0.1f, 0.5f, 0.9f}) {
    SCOPED_TRACE(t);
    float p[3];
    xMillingToolInterpolation alongNormal(s, 0, 1, up, 0, 1, normal);
    alongNormal.Evaluate(t, p);
    ExpectPoint(p, 0, 0, 2 * std::sin(t * kHalfPi));
    xMillingToolInterpolation inPlane(s, 0, 1, across, 0, 1, normal);
    EXPECT_EQ(inPlane.GetNormalLength(), 0.0f);
    inPlane.Evaluate(t, p);
    ExpectPoint(p, 3 * t, 0, 0);
    xMillingToolInterpolation both(s, 0, 1, ramp, 0, 1, normal);
    both.Evaluate(t, p);
    ExpectPoint(p, 3 * (1 - std::cos(t * kHalfPi)), 0, 2 * std::sin(t * kHalfPi));
  }
  xMillingToolInterpolation both(s, 0, 1, ramp, 0, 1, normal);
  EXPECT_FLOAT_EQ(both.GetNormalLength(), 2.0f);
  EXPECT_FLOAT_EQ(both.GetPlaneLength(), 3.0f);
  float p[3];
  both.Evaluate(1.0f, p);
  ExpectPoint(p, 3, 0, 2);
}

TEST(ProfileColumnShapes, AColumnOfNStepsCoversTwoNMinusOneSamples) {
  float samples[3 * 16] = {};
  struct Case {
    int n, advanced;
  };
  for (const Case& k : {Case{3, 5}, Case{1, 1}, Case{0, 0}, Case{-2, 0}, Case{8, 15}})
    for (const bool last : {false, true}) {
      SCOPED_TRACE(k.n);
      float* cursor = samples;
      int counter = 4;
      SkipProfileSamples(cursor, counter, last, k.n);
      EXPECT_EQ(cursor - samples, 3 * k.advanced);
      EXPECT_EQ(counter, 4 + k.advanced);
    }
}
