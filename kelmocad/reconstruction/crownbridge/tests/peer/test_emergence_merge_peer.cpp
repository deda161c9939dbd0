// A crown merged onto a bottom whose emergence profile narrows towards the implant, so that the
// profile's border on the bottom is longer than its emergence line, judged by CGAL's
// self-intersection test and by the emergence line's own circle: the merged crown comes down to
// the emergence line, and the shrink's bottom (the bottom surface, the profile and the band to
// the crown) and its shrunk crown do not cross themselves.
#include "../../../tests/ShrinkOpsFixture.h"
#include "xCgalJudges.h"
#include "xCrownShrink.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The emergence line: a circle of this radius this far below the stump's margin (radius 3 in
// z = 0), so 2 pi 2.6 against the margin's 2 pi 3.
constexpr double kLineRadius = 2.6;
constexpr double kLineHeight = -2.0;

// The pairs of triangles of the mesh that cross, as CGAL counts them.  A soup that is no polygon
// mesh reaches CGAL oriented by CGAL (its points split where it is not manifold), so that a band
// folded over the surface still reaches CGAL whole instead of failing to convert.
size_t CrossingPairs(vtkPolyData* mesh) {
  std::size_t triangles = 0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, ids);
    triangles += ids->GetNumberOfIds() == 3 ? 1 : 0;
  }
  const vltest::CgalMesh cgal = cgaljudge::ToMesh(mesh);
  EXPECT_EQ(cgal.number_of_faces(), triangles) << "every triangle reaches CGAL";
  const cgaljudge::FacePairs pairs = cgaljudge::SelfIntersections(cgal);
  return pairs.size();
}

void ExpectNoSelfIntersection(vtkPolyData* mesh, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_GT(mesh->GetNumberOfPolys(), 0);
  EXPECT_EQ(CrossingPairs(mesh), 0u) << "crossing triangle pairs";
}

}  // namespace

TEST(EmergenceMergePeer, TheCrownComesDownToAShorterEmergenceLineAndItsShrinkDoesNotCrossItself) {
  shrinkfixture::Fixture f;
  xMarginLine* line = f.record.FindToothById(0)->GetMarginLine(1);
  for (int i = 0; i < 60; ++i) {
    const double a = 2 * M_PI * i / 60;
    line->AddLinePoint({float(kLineRadius * std::cos(a)), float(kLineRadius * std::sin(a)), float(kLineHeight)});
  }
  ASSERT_TRUE(f.record.BuildEmergencyProfiles());
  ASSERT_TRUE(f.record.CreateEmergencyProfiles());
  xCrownBottom* bottom = f.record.GetCrownBottom(0);
  ASSERT_TRUE(bottom && bottom->EmergencyProfile && bottom->EmergencyProfile->GetMeshLabel());

  // The designed crown round the stump and its profile, reaching well below the emergence line.
  vtkNew<vtkSphereSource> ball;
  ball->SetCenter(0, 0, 1);
  ball->SetRadius(4.2);
  ball->SetThetaResolution(64);
  ball->SetPhiResolution(48);
  bottom->CrownId = f.Add("14", 2, shrinkfixture::Triangulated(ball))->GetId();

  ASSERT_TRUE(bottom->BuildCrownMerge(0.8f, 0.05f, false));
  ASSERT_EQ(bottom->BuildMergedCrown(), nullptr) << "the merged object there takes the mesh";
  xMeshLabel* merged = f.Find(bottom->MergedId);
  ASSERT_TRUE(merged);
  vtkNew<vtkPolyData> crown;
  merged->GetWorldMesh(crown);
  // Its rim runs round the emergence line, the stitching offset above it, not round the margin.
  vtkSmartPointer<vtkPolyData> rim = vltest::BoundaryEdges(crown);
  ASSERT_GT(rim->GetNumberOfPoints(), 20);
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) {
    double p[3];
    rim->GetPoint(i, p);
    EXPECT_NEAR(p[2], kLineHeight, 0.4) << "rim point " << i;
    EXPECT_NEAR(std::hypot(p[0], p[1]), kLineRadius, 0.2) << "rim point " << i;
  }
  ExpectNoSelfIntersection(crown, "merged crown");

  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  xCrownShrink& shrink = *f.record.CrownShrinks.at(0);
  ExpectNoSelfIntersection(shrink.GetInnerMesh(), "the shrink's bottom");
  shrink.MinimalThicknessId = -1;  // the stump's body would rise through the dome
  QString message;
  ASSERT_TRUE(shrink.Shrink(0.4f, 0.8f, 0.2f, message)) << message.toStdString();
  vtkNew<vtkPolyData> stitched;
  shrink.GetStitchedMesh(stitched);
  ExpectNoSelfIntersection(stitched, "the shrunk crown on its bottom");
}
