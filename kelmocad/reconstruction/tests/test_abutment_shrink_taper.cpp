// The shrink's taper, cut and band on a capsule whose lower boundary is its ring at x = 2: the
// taper is rebuilt from the read boundary (which stays as stored), the body narrows below the
// boundary by the shrink angle, the cut surface trims it at max(min(BottomRadius, ShrinkValue),
// 0.25), the rounded band joins the trimmed rim to the boundary so that the boundary is the
// body's only rim, a failed cut keeps the surface, and a section without corner candidates adds
// no corner.
#include "../../core/tests/CADRuntimeFixture.h"
#include "CapsuleShrinkFixture.h"
#include "RecordProjectIO.h"
#include "TestSupport.h"

#include "xAbutmentShrink.h"
#include "xCurveCone.h"
#include "xMeshCleaning.h"
#include "xProfileCorners.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkCubeSource.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace {

constexpr double kPi = 3.141592653589793;

// The rims of a mesh: the number of separate loops of its boundary edges and those edges.
struct Rims {
  int loops = 0;
  vtkSmartPointer<vtkPolyData> edges;
};

Rims RimsOf(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOff();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  vtkNew<vtkPolyDataConnectivityFilter> loops;
  loops->SetInputConnection(edges->GetOutputPort());
  loops->SetExtractionModeToAllRegions();
  loops->Update();
  Rims rims;
  rims.loops = loops->GetNumberOfExtractedRegions();
  rims.edges = edges->GetOutput();
  return rims;
}

// Every edge is used at most twice, and twice only in opposite directions.
bool ConsistentlyOriented(vtkPolyData* mesh) {
  std::map<std::pair<vtkIdType, vtkIdType>, int> directed;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
      if (++directed[{ids->GetId(k), ids->GetId((k + 1) % ids->GetNumberOfIds())}] > 1) return false;
  }
  return true;
}

double RadiusAt(vtkPolyData* mesh, double x, double halfWidth) {
  double radius = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    if (std::abs(p[0] - x) <= halfWidth) radius = std::max(radius, std::hypot(p[1], p[2]));
  }
  return radius;
}

}  // namespace

TEST(AbutmentShrinkTaper, TheReadRecordBuildsItsTaperOverTheStoredBoundary) {
  vltest::App();
  CADRuntimeFixture runtime;
  QTemporaryDir folder;
  xAbutmentShrink shrink;
  capsule::FillVolume(shrink.GetShrinkVolume());
  capsule::FillBottomBoundary(shrink.GetBottomBoundaryEdges());
  // A wavy margin: the taper's centre takes its highest x.
  vtkPoints* boundary = shrink.GetBottomBoundaryEdges()->GetPoints();
  for (vtkIdType i = 0; i < boundary->GetNumberOfPoints(); ++i) {
    double p[3];
    boundary->GetPoint(i, p);
    p[0] += 0.3 * std::cos(2 * kPi * double(i) / double(boundary->GetNumberOfPoints()));
    boundary->SetPoint(i, p);
  }
  xAbutmentShrink read;
  ASSERT_TRUE(LoadRecord(SaveRecord(shrink, folder.path()), folder.path(), read));
  const xCurveCone* cone = read.GetCone();
  ASSERT_NE(cone, nullptr);
  EXPECT_NEAR(cone->GetCentre()[0], capsule::kMarginX + 0.3, 1e-5);
  EXPECT_NEAR(cone->GetCentre()[1], 0, 1e-5);
  EXPECT_NEAR(cone->GetCentre()[2], 0, 1e-5);
  EXPECT_NEAR(cone->GetMaxRadius(), capsule::kRadius, 1e-3);
  EXPECT_NEAR(cone->GetHeight(0), 0.0, 1e-4) << "the highest point lies in direction 0";
  EXPECT_NEAR(cone->GetHeight(2500), -0.6, 1e-3);
  EXPECT_NEAR(read.GetBottomBoundaryEdges()->GetPoint(0)[0], capsule::kMarginX + 0.3, 1e-6) << "not flattened";
  EXPECT_EQ(xAbutmentShrink().GetCone(), nullptr) << "no boundary, no taper";
}

TEST(AbutmentShrinkTaper, BelowItsBoundaryTheBodyNarrowsByTheShrinkAngle) {
  vltest::App();
  CADRuntimeFixture runtime;
  for (const float degrees : {3.0f, 9.0f}) {
    SCOPED_TRACE(degrees);
    xAbutmentShrink shrink;
    capsule::FillVolume(shrink.GetShrinkVolume());
    capsule::FillBottomBoundary(shrink.GetBottomBoundaryEdges());
    AbutmentShrinkValues values;
    values.ShrinkValue = 0.6f;
    values.ShrinkAngle = degrees;
    ASSERT_TRUE(shrink.ApplyShrink(values));
    vtkPolyData* mesh = shrink.GetWorkMesh();
    // Taper scale h = 1 + (x - 2) / A with A = R / tan(angle); the shrunk radius is (R - s) h.
    const double A = capsule::kRadius / std::tan(degrees * kPi / 180);
    for (const double x : {-3.0, -1.0, 1.0}) {
      SCOPED_TRACE(x);
      const double h = 1 + (x - capsule::kMarginX) / A;
      EXPECT_NEAR(RadiusAt(mesh, x, 0.15), (capsule::kRadius - 0.6) * h, 0.12);
    }
    EXPECT_NEAR(RadiusAt(mesh, 3.0, 0.15), capsule::kRadius - 0.6, 0.1) << "above the boundary: the prism";
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
      ASSERT_LT(capsule::Distance(mesh->GetPoint(i)), -0.5) << "never outside the shrink";
  }
}

TEST(AbutmentShrinkTaper, TheCutSurfaceTrimsAtItsLevel) {
  vltest::App();
  CADRuntimeFixture runtime;
  struct Case {
    float bottomRadius, shrinkValue;
    double level;
  };
  for (const Case& k : {Case{1.0f, 0.8f, 0.8}, Case{0.1f, 0.6f, 0.25}, Case{0.5f, 0.6f, 0.5}}) {
    SCOPED_TRACE(k.bottomRadius);
    xAbutmentShrink shrink;
    capsule::FillVolume(shrink.GetShrinkVolume());
    capsule::FillCutVolume(shrink.GetCutVolume());
    AbutmentShrinkValues values;
    values.ShrinkValue = k.shrinkValue;
    values.BottomRadius = k.bottomRadius;
    ASSERT_TRUE(shrink.ApplyShrink(values));
    vtkPolyData* mesh = shrink.GetWorkMesh();
    const Rims rims = RimsOf(mesh);
    EXPECT_EQ(rims.loops, 1);
    const double rimX = capsule::kMarginX - k.level;
    for (vtkIdType i = 0; i < rims.edges->GetNumberOfPoints(); ++i)
      ASSERT_NEAR(rims.edges->GetPoint(i)[0], rimX, 0.02) << "rim point " << i;
    double b[6];
    mesh->GetBounds(b);
    EXPECT_LT(b[1], rimX + 0.02) << "the part beyond the cut is gone";
    EXPECT_NEAR(b[0], -(capsule::kHalf + capsule::kRadius - k.shrinkValue), 0.1) << "the body is kept";
  }
}

TEST(AbutmentShrinkTaper, TheRoundedBandJoinsTheTrimmedBodyToItsBoundary) {
  vltest::App();
  CADRuntimeFixture runtime;
  xAbutmentShrink shrink;
  capsule::FillVolume(shrink.GetShrinkVolume());
  capsule::FillCutVolume(shrink.GetCutVolume());
  capsule::FillBottomBoundary(shrink.GetBottomBoundaryEdges());
  AbutmentShrinkValues values;
  values.ShrinkValue = 0.6f;
  values.BottomRadius = 0.5f;
  ASSERT_TRUE(shrink.ApplyShrink(values));
  vtkPolyData* mesh = shrink.GetWorkMesh();
  const Rims rims = RimsOf(mesh);
  ASSERT_EQ(rims.loops, 1) << "one rim: the stored boundary";
  for (vtkIdType i = 0; i < rims.edges->GetNumberOfPoints(); ++i) {
    const double* p = rims.edges->GetPoint(i);
    ASSERT_NEAR(p[0], capsule::kMarginX, 1e-4) << i;
    ASSERT_NEAR(std::hypot(p[1], p[2]), capsule::kRadius, 0.01) << i;
  }
  EXPECT_TRUE(ConsistentlyOriented(mesh)) << "the band is oriented like the body";
  double b[6];
  mesh->GetBounds(b);
  EXPECT_LT(b[1], capsule::kMarginX + 1e-4);
  // Between the trimmed rim (x = 1.5) and the boundary the band turns out from the body's
  // radius to the boundary's.
  EXPECT_NEAR(RadiusAt(mesh, 1.3, 0.1), capsule::kRadius - 0.6, 0.12);
  EXPECT_NEAR(RadiusAt(mesh, 1.97, 0.03), capsule::kRadius, 0.2);
  EXPECT_EQ(shrink.GetDeformationPoints()->GetNumberOfPoints(), 12) << "corners found on the trimmed body";
}

TEST(AbutmentShrinkTaper, AFailedCutKeepsTheSurfaceAndAnEmptyOneCutsNothing) {
  vltest::App();
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(4);
  cube->SetYLength(4);
  cube->SetZLength(4);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  vtkNew<vtkPolyData> surface;
  CleanMesh(triangles->GetOutput(), surface, false, false, false, "");
  const vtkIdType cells = surface->GetNumberOfCells();
  // Two triangles through each other: a sheet that intersects itself is no cut.
  vtkNew<vtkPolyData> crossed;
  vtkNew<vtkPoints> points;
  for (const auto& p : {std::array<double, 3>{0, -5, -5}, {0, 5, -5}, {0, 0, 5}, {-5, 0, -4}, {5, 0, -4}, {0, 1, 6}})
    points->InsertNextPoint(p.data());
  vtkNew<vtkCellArray> faces;
  const vtkIdType a[3] = {0, 1, 2}, b[3] = {3, 4, 5};
  faces->InsertNextCell(3, a);
  faces->InsertNextCell(3, b);
  crossed->SetPoints(points);
  crossed->SetPolys(faces);
  EXPECT_FALSE(xAbutmentShrink::TrimAtCutSurface(surface, crossed));
  EXPECT_EQ(surface->GetNumberOfCells(), cells);
  vtkNew<vtkPolyData> empty;
  EXPECT_TRUE(xAbutmentShrink::TrimAtCutSurface(surface, empty));
  EXPECT_EQ(surface->GetNumberOfCells(), cells);
}

TEST(AbutmentShrinkTaper, ASectionWithoutCornerCandidatesAddsNoCorner) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(3);
  sphere->SetThetaResolution(48);
  sphere->SetPhiResolution(48);
  sphere->Update();
  // A reference above the whole body makes every section point low: all angles 180.
  vtkNew<vtkPolyData> reference;
  vtkNew<vtkPoints> high;
  high->InsertNextPoint(0, 0, 50);
  reference->SetPoints(high);
  vtkNew<vtkPoints> corners;
  corners->InsertNextPoint(1, 2, 3);
  FindProfileCorners(sphere->GetOutput(), reference, false, corners);
  EXPECT_EQ(corners->GetNumberOfPoints(), 0);
  FindProfileCorners(sphere->GetOutput(), nullptr, false, corners);
  EXPECT_EQ(corners->GetNumberOfPoints(), 12) << "without the reference every plane has its corner";
}
