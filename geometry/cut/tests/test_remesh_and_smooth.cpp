// Remeshing with a locked rim and boundary-fixed smoothing: the rim comes back point for point,
// interior edges near the target, and the disk that closes a loop meets the mesh along it.

#include "MeshChecks.h"
#include "xIsotropicRemeshing.h"
#include "xLoopSurfaces.h"
#include "xMeshCleaning.h"
#include "xMeshMeasures.h"
#include "xPolyData.h"
#include "xRemeshAndSmooth.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCylinderSource.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

using FloatPoint = std::array<float, 3>;

// Spaces the loop points evenly on a circle and lets z swing by 0.1 in three waves, so the rim is
// not planar and a remesher that flattened it would fail the rim comparisons.
vtkSmartPointer<xPolyData> Disk(int loopPoints, float radius, unsigned rings) {
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  for (int i = 0; i < loopPoints; ++i) {
    const double a = 2.0 * vtkMath::Pi() * i / loopPoints;
    loop->InsertNextPoint(radius * std::cos(a), radius * std::sin(a), 0.1 * std::sin(3 * a));
  }
  auto disk = vtkSmartPointer<xPolyData>::New();
  FillLoopToCentroid(loop, disk, rings);
  return disk;
}

// Collects the boundary points as exact float triples. The set makes a comparison independent of
// point numbering, which remeshing may change, while a coordinate off by one bit still makes two
// sets differ. The raw buffer is read as float, so the mesh must hold single-precision points.
std::set<FloatPoint> RimPoints(vtkPolyData* mesh) {
  std::vector<std::uint8_t> mask;
  MarkBoundaryPoints(mesh, mask);
  std::set<FloatPoint> out;
  const float* p = static_cast<const float*>(mesh->GetPoints()->GetVoidPointer(0));
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i]) out.insert({p[3 * i], p[3 * i + 1], p[3 * i + 2]});
  }
  return out;
}

// Mean length of the edges between two interior points.
double MeanInteriorEdge(vtkPolyData* mesh) {
  std::vector<std::uint8_t> rim;
  MarkBoundaryPoints(mesh, rim);
  // The mask is indexed by point id below, so it needs one entry per point; entries added here are
  // 0 and count as interior.
  rim.resize(static_cast<size_t>(mesh->GetNumberOfPoints()), 0);
  double sum = 0.0;
  int count = 0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, ids);
    for (int k = 0; k < 3; ++k) {
      const vtkIdType a = ids->GetId(k), b = ids->GetId((k + 1) % 3);
      // Edges with an end on the rim are left out: the locked points cannot move towards the
      // target length and would skew the mean.
      if (rim[static_cast<size_t>(a)] || rim[static_cast<size_t>(b)]) continue;
      double p[3], q[3];
      mesh->GetPoint(a, p);
      mesh->GetPoint(b, q);
      // An edge between two triangles is met once from each, so it enters the sum and the count
      // twice and the mean is unaffected.
      sum += std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
      ++count;
    }
  }
  return count ? sum / count : 0.0;
}

TEST(RemeshAndSmooth, LockedRimStaysBitForBitAndInteriorMeetsTheTarget) {
  auto disk = Disk(120, 5.f, 1);
  const auto rim = RimPoints(disk);
  vtkNew<xPolyData> out;
  RemeshAndSmooth(disk, 0.3, 10, out, true);
  EXPECT_EQ(RimPoints(out), rim);
  // One open edge per loop point: a split rim edge or a hole torn in the interior would change the
  // count.
  EXPECT_EQ(vltest::OpenEdgeCount(out, vltest::kWithNonManifold), 120);
  // Accepts a mean from 0.24 to 0.36. The rim's own chords are 2 * 5 * sin(1.5 degrees), about
  // 0.26.
  EXPECT_NEAR(MeanInteriorEdge(out), 0.3, 0.3 * 0.2);
  EXPECT_GT(out->GetNumberOfPolys(), 500);
}

TEST(RemeshAndSmooth, EmptyInputZeroPassesAndInPlace) {
  vtkNew<xPolyData> empty, out;
  auto disk = Disk(60, 3.f, 1);
  // The output is filled first, so that its triangle count shows whether an empty input leaves it
  // alone.
  CopyMesh(disk, out, false, false);
  RemeshAndSmooth(empty, 0.3, 5, out, true);
  EXPECT_EQ(out->GetNumberOfPolys(), disk->GetNumberOfPolys());

  // No smoothing: the remeshed mesh itself.
  vtkNew<xPolyData> unsmoothed, reference;
  RemeshAndSmooth(disk, 0.4, 0, unsmoothed, true);
  std::vector<std::uint8_t> locked;
  MarkBoundaryPoints(disk, locked);
  // The reference is the remeshing step alone with the rim locked; the loop below expects the same
  // points in the same order, at zero distance.
  ConvertToOpenMesh(disk, 0.4, locked, reference);
  ASSERT_EQ(unsmoothed->GetNumberOfPoints(), reference->GetNumberOfPoints());
  for (vtkIdType i = 0; i < reference->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    unsmoothed->GetPoint(i, a);
    reference->GetPoint(i, b);
    EXPECT_EQ(vtkMath::Distance2BetweenPoints(a, b), 0.0);
  }

  // Output = input.
  const auto rim = RimPoints(disk);
  // The rim was copied beforehand because this call overwrites its own input.
  RemeshAndSmooth(disk, 0.4, 3, disk, true);
  EXPECT_EQ(RimPoints(disk), rim);
  EXPECT_GT(disk->GetNumberOfPolys(), 60);
}

TEST(RemeshAndSmooth, LoopLinesAreFilledFlatThenRemeshed) {
  // A tilted closed polyline of 80 points: its flat triangulation, remeshed with the loop kept.
  vtkNew<xPolyData> loop;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  std::vector<vtkIdType> ids;
  for (int i = 0; i < 80; ++i) {
    const double a = 2.0 * vtkMath::Pi() * i / 80;
    ids.push_back(points->InsertNextPoint(4.0 * std::cos(a), 3.0 * std::sin(a), 0.5 * std::cos(a)));
  }
  // Repeating the first id closes the polyline: 81 ids over 80 points, with no position stored
  // twice.
  ids.push_back(0);
  vtkNew<vtkCellArray> lines;
  lines->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
  loop->SetPoints(points);
  loop->SetLines(lines);
  std::set<FloatPoint> expected;
  for (int i = 0; i < 80; ++i) {
    double p[3];
    points->GetPoint(i, p);
    // The coordinates come from float storage, so casting them back loses nothing and an exact
    // comparison is fair.
    expected.insert({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
  }
  vtkNew<xPolyData> out;
  RemeshAndSmooth(loop, 0.3, 5, out, true);
  EXPECT_EQ(RimPoints(out), expected);
  EXPECT_EQ(vltest::OpenEdgeCount(out, vltest::kWithNonManifold), 80);
  EXPECT_NEAR(MeanInteriorEdge(out), 0.3, 0.3 * 0.2);
}

TEST(SmoothBoundaryOpenMesh, InteriorToNeighbourMeanRimFixed) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetResolution(2, 2);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  vtkNew<xPolyData> mesh, out;
  CopyMesh(triangles->GetOutput(), mesh, false, false);
  double centre[3];
  mesh->GetPoint(4, centre);
  // Point 4 is the middle of the 3 x 3 grid and its one interior point. Raised to z = 1 among
  // neighbours at z = 0, it must return to 0 after a single pass.
  mesh->GetPoints()->SetPoint(4, centre[0], centre[1], 1.0);
  SmoothBoundaryOpenMesh(mesh, 1, out);
  ASSERT_EQ(out->GetNumberOfPoints(), 9);
  for (vtkIdType i = 0; i < 9; ++i) {
    double p[3];
    out->GetPoint(i, p);
    EXPECT_DOUBLE_EQ(p[2], 0.0) << i;
  }
}

TEST(CloseLoopWithDisk, ClosesTheTubeEnd) {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetResolution(40);
  cylinder->SetHeight(4.0);
  cylinder->SetRadius(2.0);
  cylinder->CappingOff();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cylinder->GetOutputPort());
  triangles->Update();
  vtkNew<xPolyData> tube;
  CleanMesh(triangles->GetOutput(), tube, false, false, false, "");
  ASSERT_EQ(vltest::OpenEdgeCount(tube, vltest::kWithNonManifold), 80);
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  for (vtkIdType i = 0; i < tube->GetNumberOfPoints(); ++i) {
    double p[3];
    tube->GetPoint(i, p);
    // The cylinder's axis is y and its ends lie at y = 2 and y = -2; the small slack absorbs float
    // rounding.
    if (p[1] > 1.999) loop->InsertNextPoint(p);
  }
  // The points of one rim in order around it.
  std::vector<std::pair<double, vtkIdType>> byAngle;
  // Sorting by the angle about the y axis turns the picked points into a walk around the rim, with
  // the id carried along to fetch the point afterwards.
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    double p[3];
    loop->GetPoint(i, p);
    byAngle.push_back({std::atan2(p[2], p[0]), i});
  }
  std::sort(byAngle.begin(), byAngle.end());
  vtkNew<vtkPoints> ordered;
  ordered->SetDataTypeToFloat();
  for (const auto& e : byAngle) ordered->InsertNextPoint(loop->GetPoint(e.second));
  ASSERT_EQ(ordered->GetNumberOfPoints(), 40);
  CloseLoopWithDisk(ordered, tube, 5, 50);
  // The tube had 40 open edges at each end. A disk sharing its rim with the tube closes one end
  // and leaves 40; a disk merely laid beside it would give 80 + 40 = 120.
  EXPECT_EQ(vltest::OpenEdgeCount(tube, vltest::kWithNonManifold), 40);
}

}  // namespace
