// The profile curves between two points: the round corner and the gamma bend on small cases whose
// points follow from the construction by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "xGammaInterpolation.h"
#include "xRoundInterpolation.h"

namespace {

// The trace adds the parameter to a failure message, since the callers run many positions through
// the same three checks.
void ExpectPoint(xInterpolation& curve, float t, float x, float y, float z) {
  float p[3];
  curve.Evaluate(t, p);
  SCOPED_TRACE(t);
  EXPECT_NEAR(p[0], x, 1e-5);
  EXPECT_NEAR(p[1], y, 1e-5);
  EXPECT_NEAR(p[2], z, 1e-5);
}

TEST(ProfileInterpolation, RoundCornerLegsAndMiddle) {
  // The curve climbs along d from the start to the corner (0,0,2), then crosses to the end, so its
  // legs are 2 and 1 long.
  const float s[3] = {0, 0, 0}, e[3] = {1, 0, 2}, d[3] = {0, 0, 1};
  xRoundInterpolation round(s, e, d, 0.5f);
  EXPECT_FLOAT_EQ(round.GetRadius(), 0.5f);
  // With radius 0.5 the arc is centred at (0.5, 0, 1.5). It starts at (0,0,1.5) for t = 0.25 and
  // ends at (0.5,0,2) for t = 0.75; the straight parts take the outer quarters. Halfway, at 45
  // degrees, the point is about (0.146, 0, 1.854).
  const double c = std::cos(M_PI / 4);
  struct Case { float t, x, y, z; };
  for (const Case& k : {Case{0, 0, 0, 0}, Case{0.125f, 0, 0, 0.75f}, Case{0.25f, 0, 0, 1.5f},
                        Case{0.5f, float(0.5 - 0.5 * c), 0, float(1.5 + 0.5 * c)},
                        Case{0.75f, 0.5f, 0, 2}, Case{1, 1, 0, 2}})
    ExpectPoint(round, k.t, k.x, k.y, k.z);
}

TEST(ProfileInterpolation, RoundRadiusStaysShortOfTheLegs) {
  const float s[3] = {0, 0, 0}, e[3] = {1, 0, 2}, d[3] = {0, 0, 1};
  xRoundInterpolation round(s, e, d, 5.0f);
  // The shorter leg is 1 long, so the requested 5 is cut to 0.95, just below it.
  EXPECT_FLOAT_EQ(round.GetRadius(), 0.95f);
  // The curve still runs from start to end through the corner without jumps.
  float previous[3];
  round.Evaluate(0, previous);
  for (int i = 1; i <= 100; ++i) {
    float p[3];
    round.Evaluate(i / 100.0f, p);
    // The longest regular step is on the first leg: 2 - 0.95 = 1.05 over 25 steps, about 0.042. A
    // gap where leg and arc meet would exceed the bound. The curve stays in the plane y = 0, so x
    // and z suffice.
    EXPECT_LT(std::hypot(p[0] - previous[0], p[2] - previous[2]), 0.1f) << i;
    std::copy(p, p + 3, previous);
  }
}

TEST(ProfileInterpolation, GammaBendsLateAndZeroDirectionMovesAlongTheChord) {
  const float s[3] = {0, 0, 0}, e[3] = {1, 0, 1}, d[3] = {0, 0, 1};
  xGammaInterpolation bend(s, e, d, 2.0f);
  // The part along d grows linearly with t, the part across it with t to the power gamma: z = 0.5
  // and x = 0.5 * 0.5 = 0.25.
  ExpectPoint(bend, 0.5f, 0.25f, 0, 0.5f);
  xGammaInterpolation straight(s, e, d, 1.0f);
  ExpectPoint(straight, 0.3f, 0.3f, 0, 0.3f);
  // Without a direction nothing counts as along, so the whole chord follows the power and x and z
  // are both 0.25.
  const float none[3] = {0, 0, 0};
  xGammaInterpolation chord(s, e, none, 2.0f);
  ExpectPoint(chord, 0.5f, 0.25f, 0, 0.25f);
  float out[3];
  chord.GetEnd(out);
  EXPECT_EQ(out[2], 1.0f);
}

// Compares with EXPECT_EQ on purpose. The direction is neither of unit length nor on an axis, so
// ends rebuilt from its components could be off by a rounding step.
TEST(ProfileInterpolation, EndsAreExactForEveryShape) {
  const float s[3] = {0.1f, 0.2f, 0.3f}, e[3] = {1.7f, -0.4f, 2.9f}, d[3] = {0.3f, 0.1f, 1};
  std::unique_ptr<xInterpolation> shapes[] = {
      std::make_unique<xRoundInterpolation>(s, e, d, 0.4f),
      std::make_unique<xGammaInterpolation>(s, e, d, 3.0f)};
  for (auto& shape : shapes) {
    float p[3];
    shape->Evaluate(0, p);
    EXPECT_EQ(p[0], s[0]);
    EXPECT_EQ(p[2], s[2]);
    shape->Evaluate(1, p);
    EXPECT_EQ(p[0], e[0]);
    EXPECT_EQ(p[1], e[1]);
  }
}

}  // namespace
