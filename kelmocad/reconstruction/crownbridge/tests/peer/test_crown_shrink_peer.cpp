// The full shrink of a crown on its bottom, judged by VTK and admesh: the shrunk dome lies the
// shrink value under the crown away from the margin and on it at the margin, ends a little inside
// the margin line, and stitched to its bottom makes one closed, consistently oriented part.
#include "../../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../tests/ShrinkOpsFixture.h"
#include "xCrownShrink.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>

TEST(CrownShrinkPeer, AShrunkDomeFollowsTheMarginGradedDepthAndClosesOnItsBottom) {
  shrinkfixture::Fixture f;
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  xCrownShrink& shrink = *f.record.CrownShrinks.at(0);
  shrink.MinimalThicknessId = -1;  // the stump's body would rise through the dome
  QString message;
  ASSERT_TRUE(shrink.Shrink(0.4f, 0.8f, 0.2f, message)) << message.toStdString();
  vtkPolyData* result = shrink.GetShrinkResultMesh();
  ASSERT_GT(result->GetNumberOfPolys(), 0);

  vtkNew<vtkImplicitPolyDataDistance> toResult;
  toResult->SetInput(result);
  vtkPolyData* crown = shrink.GetOuterMesh();
  int far = 0;
  for (vtkIdType i = 0; i < crown->GetNumberOfPoints(); ++i) {
    double p[3];
    crown->GetPoint(i, p);
    // Beyond 1.25 along the surface from the rim the full depth holds.
    if (p[2] < 2.0) continue;
    ++far;
    EXPECT_NEAR(std::abs(toResult->EvaluateFunction(p)), 0.4, 0.08) << "at z " << p[2];
  }
  EXPECT_GT(far, 50);

  // The result's rim lies on the crown about 0.05 inside the margin circle (radius 3.5, z = 0).
  vtkNew<vtkImplicitPolyDataDistance> toCrown;
  toCrown->SetInput(crown);
  vtkSmartPointer<vtkPolyData> rim = vltest::BoundaryEdges(result);
  ASSERT_GT(rim->GetNumberOfPoints(), 0);
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) {
    double p[3];
    rim->GetPoint(i, p);
    EXPECT_LT(std::abs(toCrown->EvaluateFunction(p)), 0.03) << "no depth at the margin";
    EXPECT_GT(p[2], 0.0);
    EXPECT_LT(p[2], 0.3) << "just inside the margin";
  }

  vtkNew<vtkPolyData> stitched;
  shrink.GetStitchedMesh(stitched);
  const vltest::AdmeshReport report = vltest::RunAdmesh(stitched);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0) << "consistently oriented";
}
