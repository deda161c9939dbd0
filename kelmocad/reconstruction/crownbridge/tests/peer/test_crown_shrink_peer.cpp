// The full shrink of a crown on its bottom, judged by VTK, admesh and CGAL: the shrunk dome lies the
// shrink value under the crown away from the margin and on it at the margin, ends a little inside
// the margin line, and stitched to its bottom makes one closed, consistently oriented part; held
// clear of a bottom it comes near, also on the coarse map of a large crown; with a screw channel,
// the channel's wall joins it inside the crown.
#include "../../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../../../tests/DomeOnLowStump.h"
#include "../../../tests/ShrinkOpsFixture.h"
#include "../MeshMeasures.h"
#include "xCrownShrink.h"
#include "MeshFixtures.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xPillar.h"

#include <gtest/gtest.h>

#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectEnclosedPoints.h>
#include <vtkTransform.h>

#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/boost/graph/helpers.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

std::size_t PartCount(vtkPolyData* mesh) {
  vltest::CgalMesh body = vltest::ToCgalMesh(mesh);
  auto parts = body.add_property_map<vltest::CgalMesh::Face_index, std::size_t>("f:part").first;
  return CGAL::Polygon_mesh_processing::connected_components(body, parts);
}

// The crown closed on its bottom, facing outward.
vtkSmartPointer<vtkPolyData> ClosedCrown(const xCrownShrink& shrink) {
  auto closed = vtkSmartPointer<vtkPolyData>::New();
  std::vector<vtkPolyData*> parts{shrink.GetOuterMesh(), shrink.GetInnerMesh()};
  AppendMeshes(parts, closed, false, false, false);
  MakeOrientationConsistent(closed, closed, true);
  return closed;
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

namespace {

// Tooth 16 of the fixture made large (a molar of about 14 mm, whose map is coarse: about 0.11 mm
// voxels): its stump scaled by 2, its crown drawn up so that it stands only gap over the stump's
// top edge, thinner than the shrink depth there.
void MakeLargeThinCrown(shrinkfixture::Fixture& f, double gap) {
  constexpr double kScale = 2.0;
  const double x = shrinkfixture::Fixture::kToothX[2];
  xCrownBottom& bottom = *f.record.CrownBottoms.at(2);
  f.Find(bottom.CreatedId)->SetMesh(shrinkfixture::FrustumStump(x, 3 * kScale, 2 * kScale, 4 * kScale, 48), true);
  const double rim = 3.5 * kScale;
  const double edge = 2 * kScale / rim;
  const double height = (4 * kScale + gap) / std::sqrt(1 - edge * edge);
  vtkSmartPointer<vtkPolyData> crown = shrinkfixture::Dome(x, rim);
  for (vtkIdType i = 0; i < crown->GetNumberOfPoints(); ++i) {
    double p[3];
    crown->GetPoint(i, p);
    crown->GetPoints()->SetPoint(i, p[0], p[1], p[2] * height / rim);
  }
  f.Find(f.record.CrownMergedId.at(2))->SetMesh(crown, true);
  f.Find(bottom.MergedId)->GetWorldMesh(bottom.CrownMergedMesh);
}

}  // namespace

// A clearance of a fixed 0.05 is less than a voxel of this map: the level surface still came down
// onto the stump's top edge (to 0.04 of it) and the shrunk crown closed on the stump crossed itself
// there.  Graded by the map's voxels it stays clear.
TEST(CrownShrinkPeer, ALargeCrownThinOverItsBottomStaysClearOfItOnItsCoarseMap) {
  for (double gap : {0.25, 0.5}) {
    SCOPED_TRACE(gap);
    shrinkfixture::Fixture f;
    MakeLargeThinCrown(f, gap);
    ASSERT_TRUE(f.record.CreateCrownShrinks(false));
    xCrownShrink& shrink = *f.record.CrownShrinks.at(2);
    shrink.MinimalThicknessId = -1;
    QString message;
    ASSERT_TRUE(shrink.Shrink(0.4f, 0.8f, 0.0f, message)) << message.toStdString();
    vtkPolyData* result = shrink.GetShrinkResultMesh();
    vtkNew<vtkImplicitPolyDataDistance> toBottom;
    toBottom->SetInput(shrink.GetInnerMesh());
    double nearest = 1e30;
    for (vtkIdType i = 0; i < result->GetNumberOfPoints(); ++i) {
      double p[3];
      result->GetPoint(i, p);
      if (p[2] < 2.0) continue;  // the rim comes down to the margin, where the band joins it
      nearest = std::min(nearest, std::abs(toBottom->EvaluateFunction(p)));
    }
    EXPECT_GT(nearest, xBaseShrink::kBottomClearance) << "clear of the stump";
    vtkNew<vtkPolyData> stitched;
    shrink.GetStitchedMesh(stitched);
    EXPECT_TRUE(SoundSolid(stitched)) << "the shrunk crown closed on its bottom";
  }
}

// Crowns on implants with a screw channel up the stump's axis (grown by the tube thickness to
// radius 0.7): the round dome over a low stump, and the crown drawn up over a tall stump, thin
// over it.  The tube is the grown channel inside the crown: it joins the shrunk crown as one
// sound part that keeps within the crown, and fills the shell round the channel between the
// shrunk surface and the crown's top.  (Cut by the crown's outside instead, it stood 15 mm out
// of the crown as a second part and left the shell round the channel empty.)
TEST(CrownShrinkPeer, TheScrewAccessTubeJoinsTheShrunkCrownInsideTheCrown) {
  struct Case {
    const char* name;
    double x;             // the channel's axis
    double wallZ0, wallZ1;  // the shell between the shrunk surface and the top, 0.6 off the axis
  };
  for (const Case& c : {Case{"round dome", 0.0, 4.65, 4.9}, Case{"thin crown", 20.0, 5.2, 5.45}}) {
    SCOPED_TRACE(c.name);
    shrinkfixture::Fixture f;
    std::unique_ptr<xCrownShrink> own;
    xCrownShrink* shrink = nullptr;
    if (c.x == 0.0) {
      // A dome of radius 5 over a stump 2.5 high, joined at the margin by a band.
      const shrinkfixture::DomeOnLowStump crown;
      ASSERT_TRUE(crown.stitched);
      const float up[3] = {0, 0, 1};
      own = std::make_unique<xCrownShrink>(crown.dome, crown.bottom, true, up, false, 0.05f);
      shrink = own.get();
    } else {
      f.KeepOpenCrownsForTheMerge();
      ASSERT_TRUE(f.record.CreateCrownShrinks(false));
      shrink = f.record.CrownShrinks.at(2).get();
      shrink->MinimalThicknessId = -1;
    }
    auto pillar = std::make_shared<xPillar>(nullptr, true);
    xPillarParameters params = pillar->GetParameters();
    params.PillarOuterRadii = 1.2f;
    params.PillarInnerRadii = 0.8f;
    params.SlotRadii = 0.5f;
    pillar->SetParams(params);
    pillar->GetTransform()->Translate(c.x, 0, 0);
    shrink->SetPillar(pillar);
    QString message;
    ASSERT_TRUE(shrink->Shrink(0.4f, 0.8f, 0.2f, message)) << message.toStdString();
    vtkNew<vtkPolyData> stitched;
    shrink->GetStitchedMesh(stitched);
    EXPECT_TRUE(SoundSolid(stitched));
    EXPECT_EQ(PartCount(stitched), 1u);
    // The margin's own rounding leaves the shrunk crown a few hundredths outside it there.
    EXPECT_LT(vltest::FarthestOutside(stitched, ClosedCrown(*shrink)), 0.1) << "nothing stands out of the crown";

    vtkNew<vtkPoints> samples;
    for (int k = 0; k < 24; ++k)
      for (int j = 0; j <= 4; ++j) {
        const double a = 2 * M_PI * k / 24;
        samples->InsertNextPoint(c.x + 0.6 * std::cos(a), 0.6 * std::sin(a), c.wallZ0 + (c.wallZ1 - c.wallZ0) * j / 4);
      }
    vtkNew<vtkPolyData> points;
    points->SetPoints(samples);
    vtkNew<vtkSelectEnclosedPoints> enclosed;
    enclosed->SetInputData(points);
    enclosed->SetSurfaceData(stitched);
    enclosed->Update();
    vtkIdType inside = 0;
    for (vtkIdType i = 0; i < samples->GetNumberOfPoints(); ++i) inside += enclosed->IsInside(i);
    EXPECT_EQ(inside, samples->GetNumberOfPoints()) << "the wall round the channel reaches the crown's top";
  }
}
