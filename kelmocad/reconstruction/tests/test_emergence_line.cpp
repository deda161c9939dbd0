// The emergence line picked from an emergence profile's two borders by where it lies: below a
// frustum stump's margin (radius 3 in z = 0), on a circle 2 mm down that is wider or narrower
// than the margin, and the longest border when there is no bottom to tell them apart.
#include "ShrinkOpsFixture.h"
#include "xBoundaryStitcher.h"
#include "xEmergenceLine.h"
#include "xEmergencyProfile.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPoints.h>

#include <cmath>

TEST(EmergenceLine, TheProfilesBorderAwayFromTheBottomWhicheverIsLonger) {
  auto stump = shrinkfixture::FrustumStump(0, 3, 2, 4);
  vtkNew<vtkPoints> margin;
  xBoundaryStitcher::LongestRim(stump, margin);
  const float up[3] = {0, 0, 1};
  for (const double radius : {2.6, 4.0}) {
    SCOPED_TRACE(radius);
    vtkNew<vtkPoints> line;
    for (int i = 0; i < 40; ++i) {
      const double a = 2 * M_PI * i / 40;
      line->InsertNextPoint(radius * std::cos(a), radius * std::sin(a), -2.0);
    }
    xEmergencyProfile profile(margin, line, up);
    ASSERT_GT(profile.GetProfileMesh()->GetNumberOfPolys(), 0);

    vtkNew<vtkPoints> found;
    RimFarthestFromBottom(profile.GetProfileMesh(), stump, found);
    ASSERT_GT(found->GetNumberOfPoints(), 20);
    for (vtkIdType i = 0; i < found->GetNumberOfPoints(); ++i) {
      double p[3];
      found->GetPoint(i, p);
      EXPECT_NEAR(p[2], -2.0, 1e-3);
      EXPECT_NEAR(std::hypot(p[0], p[1]), radius, 0.05);
    }
    // Without a bottom: the longer border, the margin for the narrower line.
    RimFarthestFromBottom(profile.GetProfileMesh(), nullptr, found);
    double p[3];
    found->GetPoint(0, p);
    EXPECT_NEAR(p[2], radius < 3 ? 0.0 : -2.0, 1e-3);
  }
}

// A stump's bottom only rises from its rim: an emergence line below the margin and narrower than
// it (the root tapering under a supragingival margin) is left as drawn.
TEST(EmergenceLine, AStumpsLineUnderItsMarginIsLeftAsDrawn) {
  auto stump = shrinkfixture::FrustumStump(0, 3, 2, 4);
  vtkNew<vtkPoints> margin;
  xBoundaryStitcher::LongestRim(stump, margin);
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPoints> line;
  for (int i = 0; i < 40; ++i) {
    const double a = 2 * M_PI * i / 40;
    line->InsertNextPoint(2.6 * std::cos(a), 2.6 * std::sin(a), -2.0);
  }
  vtkNew<vtkPoints> kept;
  kept->DeepCopy(line);
  EXPECT_EQ(KeepEmergenceLineOutsideSunkenBottom(margin, stump, up, kept), 0);
  for (vtkIdType i = 0; i < line->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(kept->GetPoint(i)[k], line->GetPoint(i)[k]);
  // The same test tells the profile check which bottoms to test: seen along the other way, the
  // stump's top lies 4 below its rim.
  EXPECT_FALSE(BottomSinksBelowRim(margin, stump, up));
  const float down[3] = {0, 0, -1};
  EXPECT_TRUE(BottomSinksBelowRim(margin, stump, down));
}
