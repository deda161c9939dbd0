// The crown cuts judged by independent tools: the area cut of a crown by a closed body (alone,
// or several crowns by one body) has the volume of CGAL's own corefine_and_compute_difference
// of the same operands; the pair cut of two
// overlapping balls leaves both closed with nothing to mend (admesh) and at least the gap apart
// (vtkDistancePolyDataFilter), the planes meeting for a negative gap.
#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../../geometry/tests/peer/xCgalJudges.h"
#include "../CrownCutChecks.h"
#include "xCrownAreaCut.h"
#include "xCrownPairCut.h"
#include "MeshChecks.h"

#include <gtest/gtest.h>

#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkCubeSource.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <vector>

namespace {

// Every ball is centred at y = 0.05, so two of them differ in place only by x and z. The result
// goes into a smart pointer because the raw pointer from GetOutput would dangle once the filter is
// destroyed on return.
vtkSmartPointer<vtkPolyData> Ball(double radius, double x, double z, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetCenter(x, 0.05, z);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  vtkSmartPointer<vtkPolyData> out = triangles->GetOutput();
  return out;
}

// The enclosed volume is summed over the triangles, so the number means something only for a
// closed triangle mesh. The tests therefore pair it with admesh's check of the same result.
double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

// A gum-like open patch over x in [-10, 30], y in [-8, 8], swelling gently across the arch,
// shifted by `shift` in x and z.
vtkSmartPointer<vtkPolyData> GumPatch(double shift) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(-10 + shift, -8, 0);
  plane->SetPoint1(30 + shift, -8, 0);
  plane->SetPoint2(-10 + shift, 8, 0);
  // 80 by 32 cells over 40 by 16 units make squares of side 0.5, fine enough to follow the swell.
  plane->SetResolution(80, 32);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  vtkSmartPointer<vtkPolyData> gum = triangles->GetOutput();
  for (vtkIdType i = 0; i < gum->GetNumberOfPoints(); ++i) {
    double p[3];
    gum->GetPoint(i, p);
    // The x read back already holds the shift, so the wave travels with the patch. With shift 0
    // the height peaks near 0.8 + 0.3 = 1.1.
    gum->GetPoints()->SetPoint(i, p[0], p[1], shift + 0.8 * std::cos(p[1] * 0.2) + 0.3 * std::sin(p[0] * 0.3));
  }
  return gum;
}

}  // namespace

TEST(CrownCutsPeer, TheOffsetCutBodyIsClosedWhereverItsAreaLiesOnTheVoxelGrid) {
  // The crowns' region: a box over three teeth along x above the gum.
  vtkNew<vtkCubeSource> cube;
  // The patch reaches at least 4 units past this box in y and nearly 6 in x, so its open rim stays
  // outside the region for every shift below.
  cube->SetBounds(-4, 24, -4, 4, 0, 8);
  vtkNew<vtkTriangleFilter> boxTriangles;
  boxTriangles->SetInputConnection(cube->GetOutputPort());
  boxTriangles->Update();
  const double up[3] = {0, 0, 1};
  // The box stays put while the gum moves by fractions of a tenth, so each shift places the area
  // differently against the fixed region.
  for (const double shift : {0.0, 0.013, 0.029, 0.047})
    for (const float offset : {0.2f, 0.35f}) {
      SCOPED_TRACE(::testing::Message() << "shift " << shift << " offset " << offset);
      vtkSmartPointer<vtkPolyData> body = GumPatch(shift);
      // The body is both input and output: the open gum patch goes in and the cut body is read
      // from the same object, hence a new patch for each case.
      BuildOffsetCutBody(body, boxTriangles->GetOutput(), up, offset);
      // An empty mesh has no open edges and would pass the next check, so it is ruled out first.
      ASSERT_GT(body->GetNumberOfPolys(), 0);
      EXPECT_EQ(vltest::OpenEdgeCount(body, vltest::kWithNonManifold), 0) << "open or non-manifold edges";
      EXPECT_TRUE(cgaljudge::IsClosed(cgaljudge::ToMesh(body)));
    }
}

TEST(CrownCutsPeer, TheAreaCutEqualsCgalsDifferenceWithTheSameBody) {
  vtkSmartPointer<vtkPolyData> crown = Ball(2, 0, 0, 48);
  // The centres lie about 7.0 apart and the radii add up to 8, so the body bites about 1 deep into
  // the crown and takes about 4 of its 33 units of volume.
  vtkSmartPointer<vtkPolyData> body = Ball(6, 0.3, -7, 64);
  vtkNew<vtkPolyData> ours;
  ASSERT_TRUE(CutCrownByBody(crown, body, false, ours, nullptr));
  vltest::CgalMesh a = cgaljudge::ToMesh(crown), b = cgaljudge::ToMesh(body), difference;
  // A boolean difference needs both surfaces to bound a volume, with their facets turned
  // consistently, before inside and outside have a meaning.
  cgaljudge::OrientToBoundAVolume(a);
  cgaljudge::OrientToBoundAVolume(b);
  ASSERT_TRUE(cgaljudge::Difference(a, b, difference));
  const double peer = cgaljudge::Volume(difference);
  // Equal volumes alone would also be found if neither tool had cut anything, so a real loss is
  // required before the two are compared.
  EXPECT_LT(peer, Volume(crown) - 1.0) << "the body took a piece";
  EXPECT_NEAR(Volume(ours), peer, 1e-6 * peer);
  EXPECT_TRUE(vltest::RunAdmesh(ours).NothingToMend());
}

TEST(CrownCutsPeer, SeveralCrownsCutByOneBodyEachEqualCgalsDifference) {
  vtkSmartPointer<vtkPolyData> body = Ball(6, 0.3, -6, 64);
  // Neighbours are 3.0 and 2.8 apart with radius 2, so the crowns overlap each other; each must
  // still lose only what the body covers. Their differing resolutions give three distinct meshes.
  const std::vector<vtkSmartPointer<vtkPolyData>> crowns = {Ball(2, -2.6, 0.3, 40), Ball(2, 0.4, 0.3, 48),
                                                            Ball(2, 3.2, 0, 36)};
  std::vector<vtkSmartPointer<vtkPolyData>> results;
  std::vector<vtkPolyData*> in, out;
  for (const auto& crown : crowns) {
    // The results vector owns the meshes, while in and out borrow raw pointers in the same order,
    // so index i means the same crown in all of them.
    results.push_back(vtkSmartPointer<vtkPolyData>::New());
    in.push_back(crown);
    out.push_back(results.back());
  }
  const std::vector<BooleanResult> cuts = CutCrownsByBody(in, body, false, out);
  vltest::CgalMesh b = cgaljudge::ToMesh(body);
  cgaljudge::OrientToBoundAVolume(b);
  for (std::size_t i = 0; i < crowns.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(cuts[i].ok) << cuts[i].message;
    // CGAL's corefinement adds the intersection edges to its operands, so each crown meets a fresh
    // copy of b.
    vltest::CgalMesh a = cgaljudge::ToMesh(crowns[i]), second = b, difference;
    cgaljudge::OrientToBoundAVolume(a);
    ASSERT_TRUE(cgaljudge::Difference(a, second, difference));
    const double peer = cgaljudge::Volume(difference);
    EXPECT_LT(peer, Volume(crowns[i]) - 1.0) << "the body took a piece";
    EXPECT_NEAR(Volume(results[i]), peer, 1e-6 * peer);
    EXPECT_TRUE(vltest::RunAdmesh(results[i]).NothingToMend());
  }
}

TEST(CrownCutsPeer, ThePairCutLeavesTwoClosedCrownsTheGapApart) {
  struct Case {
    float offset;
    double gap;
  };
  // The balls' centres are about 3.21 apart, an overlap of about 0.79. Offset 0.4 asks for half
  // gap 0.2 on each side; offset -0.4 is expected to give half gap 0, not a negative one.
  for (const Case& c : {Case{0.4f, 0.4}, Case{-0.4f, 0.0}}) {
    SCOPED_TRACE(c.offset);
    vtkSmartPointer<vtkPolyData> a = Ball(2, 0, 0, 40);
    vtkSmartPointer<vtkPolyData> b = Ball(2, 3.2, 0.3, 40);
    xCrownPairCut pair(c.offset);
    EXPECT_FLOAT_EQ(pair.GetHalfGap(), float(c.gap / 2));
    const float up[3] = {0, 0, 1};
    ASSERT_TRUE(pair.Cut(a, b, up));
    // Both balls were cut in place. The distance from one mesh to another depends on which one it
    // starts from, so it is taken both ways.
    EXPECT_GE(vltest::SurfaceGap(a, b), c.gap - 1e-3);
    EXPECT_GE(vltest::SurfaceGap(b, a), c.gap - 1e-3);
    for (vtkPolyData* mesh : {a.Get(), b.Get()}) {
      const vltest::AdmeshReport report = vltest::RunAdmesh(mesh);
      ASSERT_TRUE(report.ran);
      EXPECT_EQ(report.parts, 1);
      EXPECT_TRUE(report.NothingToMend()) << report.text;
    }
  }
}
