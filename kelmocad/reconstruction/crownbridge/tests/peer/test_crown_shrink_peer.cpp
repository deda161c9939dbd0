// The full shrink of a crown on its bottom, judged by VTK, admesh and CGAL: the shrunk dome lies the
// shrink value under the crown away from the margin and on it at the margin, ends a little inside
// the margin line, and stitched to its bottom makes one closed, consistently oriented part.
#include "../../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../../../tests/ShrinkOpsFixture.h"
#include "xCrownShrink.h"
#include "xMeshAppend.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/boost/graph/helpers.h>

#include <cmath>
#include <vector>

TEST(CrownShrinkPeer, AShrunkDomeFollowsTheMarginGradedDepthAndClosesOnItsBottom) {
  shrinkfixture::Fixture f;
  // The fixture's stump rises through the round dome, and the shrunk surface is held clear of
  // the bottom it stands on: here a stump that stays under the dome by more than the depth.
  f.Find(f.record.CrownBottoms.at(0)->CreatedId)->SetMesh(shrinkfixture::FrustumStump(0, 3, 2, 2), true);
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

namespace {

// Closed and free of self-intersections, as the screw channel's booleans take it.
::testing::AssertionResult SoundSolid(vtkPolyData* mesh) {
  const vltest::CgalMesh body = vltest::ToCgalMesh(mesh);
  if (!CGAL::is_closed(body)) return ::testing::AssertionFailure() << "not closed";
  std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> pairs;
  CGAL::Polygon_mesh_processing::self_intersections(body, std::back_inserter(pairs));
  if (!pairs.empty()) return ::testing::AssertionFailure() << pairs.size() << " self-intersecting facet pairs";
  return ::testing::AssertionSuccess();
}

}  // namespace

// A crown drawn up over its stump stands only a few tenths of a millimetre over the stump's top
// edge, less than the shrink depth: the shrunk surface is held clear of the bottom there, and the
// shrunk crown closed on its bottom, like the crown itself, is a sound solid for the channel cut.
TEST(CrownShrinkPeer, AShrunkCrownThinOverItsBottomStaysClearOfItAndClosesIntoASoundSolid) {
  shrinkfixture::Fixture f;
  f.KeepOpenCrownsForTheMerge();
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  xCrownShrink& shrink = *f.record.CrownShrinks.at(2);
  shrink.MinimalThicknessId = -1;  // a bottom without that layer, as a support bottom may come
  ASSERT_NE(shrink.GetInnerMesh(), nullptr);
  vtkNew<vtkPolyData> closedCrown;
  {
    std::vector<vtkPolyData*> parts{shrink.GetOuterMesh(), shrink.GetInnerMesh()};
    AppendMeshes(parts, closedCrown, false, false, false);
  }
  EXPECT_TRUE(SoundSolid(closedCrown)) << "the crown closed on its bottom";
  QString message;
  ASSERT_TRUE(shrink.Shrink(0.4f, 0.8f, 0.0f, message)) << message.toStdString();
  vtkNew<vtkPolyData> stitched;
  shrink.GetStitchedMesh(stitched);
  EXPECT_TRUE(SoundSolid(stitched)) << "the shrunk crown closed on its bottom";
}
