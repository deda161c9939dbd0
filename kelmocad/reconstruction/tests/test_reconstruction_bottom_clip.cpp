// The crown merge's cut along its bottom's rim: a tilted margin is followed, not flattened to a
// plane above its highest point; the near side and an empty band.
#include "xReconstructionBottomClip.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCylinderSource.h>
#include <vtkFeatureEdges.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSlope = 0.3;
constexpr double kRadius = 2.0;
constexpr int kSegments = 64;

double PlaneHeight(double x) { return kSlope * x; }

// A disk of radius kRadius on the tilted plane z = kSlope x, rings of triangles around its
// centre; rim gets its outer ring in order.
void TiltedDisk(vtkPolyData* out, vtkPoints* rim) {
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> polys;
  points->InsertNextPoint(0, 0, 0);
  const int rings = 4;
  for (int r = 1; r <= rings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const double a = 2.0 * M_PI * s / kSegments;
      const double x = kRadius * r / rings * std::cos(a);
      const double y = kRadius * r / rings * std::sin(a);
      points->InsertNextPoint(x, y, PlaneHeight(x));
      if (r == rings) rim->InsertNextPoint(x, y, PlaneHeight(x));
    }
  auto id = [](int r, int s) { return vtkIdType(1 + (r - 1) * kSegments + (s % kSegments)); };
  for (int s = 0; s < kSegments; ++s) {
    const vtkIdType t[3] = {0, id(1, s), id(1, s + 1)};
    polys->InsertNextCell(3, t);
  }
  for (int r = 1; r < rings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const vtkIdType a[3] = {id(r, s), id(r + 1, s), id(r + 1, s + 1)};
      const vtkIdType b[3] = {id(r, s), id(r + 1, s + 1), id(r, s + 1)};
      polys->InsertNextCell(3, a);
      polys->InsertNextCell(3, b);
    }
  out->SetPoints(points);
  out->SetPolys(polys);
}

// The crown's wall as it runs down past the margin: an open tube of the rim's radius along z.
void WallTube(vtkPolyData* out) {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(kRadius);
  cylinder->SetHeight(8.0);
  cylinder->SetResolution(kSegments);
  cylinder->CappingOff();
  vtkNew<vtkTransform> upright;
  upright->RotateX(90.0);
  vtkNew<vtkTransformPolyDataFilter> turn;
  turn->SetInputConnection(cylinder->GetOutputPort());
  turn->SetTransform(upright);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(turn->GetOutputPort());
  triangles->Update();
  out->DeepCopy(triangles->GetOutput());
}

vtkNew<vtkPolyData> Boundary(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->NonManifoldEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  vtkNew<vtkPolyData> out;
  out->DeepCopy(edges->GetOutput());
  return out;
}

}  // namespace

TEST(ReconstructionBottomClip, TheCutFollowsATiltedRimAtTheOffset) {
  vtkNew<vtkPolyData> disk;
  vtkNew<vtkPoints> rim;
  TiltedDisk(disk, rim);
  const float up[3] = {0, 0, 1};
  const float offset = 0.05f;
  vtkNew<vtkPolyData> band;
  BuildRimOffsetBand(disk, rim, offset, 0.25f, up, band);
  ASSERT_GT(band->GetNumberOfPolys(), 0);
  vtkNew<vtkPolyData> tube;
  WallTube(tube);

  struct Case {
    bool insideOut;
    double keptSign;  // +1: the kept part lies above the cut
  };
  for (const Case c : {Case{false, 1.0}, Case{true, -1.0}}) {
    SCOPED_TRACE(c.insideOut);
    vtkNew<vtkPolyData> kept;
    ClipMeshBySurfaceAlongDirection(tube, band, up, c.insideOut, 0.0f, false, kept);
    ASSERT_GT(kept->GetNumberOfPolys(), 0);
    // Every kept point is on its side of the lifted rim; the cut rim lies on it all round.
    double worst = 0.0;
    for (vtkIdType i = 0; i < kept->GetNumberOfPoints(); ++i) {
      double p[3];
      kept->GetPoint(i, p);
      EXPECT_GE(c.keptSign * (p[2] - PlaneHeight(p[0]) - offset), -1e-3) << i;
    }
    vtkNew<vtkPolyData> rims = Boundary(kept);
    int onCut = 0;
    for (vtkIdType i = 0; i < rims->GetNumberOfPoints(); ++i) {
      double p[3];
      rims->GetPoint(i, p);
      if (std::abs(p[2]) > 3.9) continue;  // the tube's far end
      ++onCut;
      worst = std::max(worst, std::abs(p[2] - PlaneHeight(p[0]) - offset));
    }
    EXPECT_GE(onCut, kSegments);
    EXPECT_LT(worst, 0.01) << "the cut rises and falls with the rim";
  }
}

TEST(ReconstructionBottomClip, AnEmptyBandKeepsTheMeshWhole) {
  vtkNew<vtkPolyData> tube;
  WallTube(tube);
  vtkNew<vtkPolyData> band;
  vtkNew<vtkPolyData> kept;
  const float up[3] = {0, 0, 1};
  ClipMeshBySurfaceAlongDirection(tube, band, up, false, 0.0f, false, kept);
  EXPECT_EQ(kept->GetNumberOfPolys(), tube->GetNumberOfPolys());
  vtkNew<vtkPoints> tooShort;
  tooShort->InsertNextPoint(0, 0, 0);
  BuildRimOffsetBand(tube, tooShort, 0.05f, 0.25f, up, band);
  EXPECT_EQ(band->GetNumberOfPolys(), 0);
}

namespace {

// An open crown over the tilted rim: its own rim stands kLift over the margin all round, while
// its flat top (every point inside the rim, at kTop) lies under the margin's high side but over
// its low side, as a crown set low on a sloping margin does.
constexpr double kLift = 0.3;
constexpr double kTop = 0.2;

void LowTopCrown(vtkPolyData* out) {
  vtkNew<vtkPolyData> disk;
  vtkNew<vtkPoints> rim;
  TiltedDisk(disk, rim);
  vtkNew<vtkPoints> points;
  points->DeepCopy(disk->GetPoints());
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    const bool onRim = std::hypot(p[0], p[1]) > kRadius - 1e-6;
    p[2] = onRim ? PlaneHeight(p[0]) + kLift : kTop;
    points->SetPoint(i, p);
  }
  out->SetPoints(points);
  out->SetPolys(disk->GetPolys());
}

}  // namespace

TEST(ReconstructionBottomClip, ATopUnderTheMarginsHighSideIsKeptWholeWhenEnclosedPatchesAreKept) {
  vtkNew<vtkPolyData> disk;
  vtkNew<vtkPoints> rim;
  TiltedDisk(disk, rim);
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPolyData> band;
  BuildRimOffsetBand(disk, rim, 0.05f, 0.25f, up, band);
  vtkNew<vtkPolyData> crown;
  LowTopCrown(crown);

  struct Case {
    bool keepEnclosed;
    vtkIdType rimEdges;  // open edges of the kept part
  };
  // Read against the band across the crown, the top's high side lies under it; cut as it stands,
  // it leaves a hole there besides the crown's rim.
  for (const Case c : {Case{true, kSegments}, Case{false, 0}}) {
    SCOPED_TRACE(c.keepEnclosed);
    vtkNew<vtkPolyData> kept;
    ClipMeshBySurfaceAlongDirection(crown, band, up, false, 0.0f, c.keepEnclosed, kept);
    vtkNew<vtkPolyData> open = Boundary(kept);
    if (c.keepEnclosed) {
      EXPECT_EQ(kept->GetNumberOfPolys(), crown->GetNumberOfPolys()) << "nothing is cut";
      EXPECT_EQ(open->GetNumberOfCells(), c.rimEdges) << "the crown's own rim only";
    } else {
      EXPECT_GT(open->GetNumberOfCells(), kSegments) << "the cut leaves a hole in the top";
    }
  }
}
