// The area cut's mesh step on libcgal-demo's elephant.off against vtkSelectEnclosedPoints: after
// the cut no point of the mesh lies inside the closed prism (with Invert none outside it); an
// open mesh, which the boolean refuses, is clipped instead; a prism over the whole mesh empties
// it.
#include "../../../../geometry/tests/peer/xArchivedMeshes.h"
#include "../../../scene/tests/MeshLabelFixtures.h"

#include "xMeshAreaCut.h"
#include "xPolygonOnPlaneFunction.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectEnclosedPoints.h>

namespace {

// A square of half side `half` about (cx, cy) in the plane z = cz, seen along z.
vtkSmartPointer<xPolygonOnPlaneFunction> Square(double cx, double cy, double cz, double half) {
  vtkNew<vtkPoints> square;
  square->SetDataTypeToFloat();
  for (const auto& c : {std::array<double, 2>{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
    square->InsertNextPoint(cx + half * c[0], cy + half * c[1], cz);
  auto polygon = vtkSmartPointer<xPolygonOnPlaneFunction>::New();
  const double origin[3] = {cx, cy, cz}, normal[3] = {0, 0, 1};
  polygon->SetPolygon(square, origin, normal);
  return polygon;
}

// How many points of mesh lie inside the closed surface.
int CountInside(vtkPolyData* mesh, vtkPolyData* surface) {
  vtkNew<vtkSelectEnclosedPoints> select;
  select->SetInputData(mesh);
  select->SetSurfaceData(surface);
  select->SetTolerance(1e-6);
  select->Update();
  int inside = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) inside += select->IsInside(i);
  return inside;
}

}  // namespace

TEST(MeshAreaCutPeer, NoPointOfTheElephantStaysInsideTheClosedPrism) {
  QTemporaryDir dir;
  auto elephant = vltest::ReadArchivedOff<vtkPolyData>(dir, "elephant.off");
  ASSERT_TRUE(elephant) << "libcgal-demo's data archive is needed";
  double b[6];
  elephant->GetBounds(b);
  const double cx = 0.5 * (b[0] + b[1]), cy = 0.5 * (b[2] + b[3]), cz = 0.5 * (b[4] + b[5]);
  const double half = 0.2 * (b[1] - b[0]);
  const auto polygon = Square(cx, cy, cz, half);
  const double centre[3] = {cx, cy, cz};
  const double length = b[5] - b[4] + 10;
  // The judge's prisms: a hair smaller (points on the wall are neither in nor out) and larger.
  vtkNew<vtkPolyData> inner, outer;
  BuildAreaPrism(Square(cx, cy, cz, half * 0.999), centre, length, inner);
  BuildAreaPrism(Square(cx, cy, cz, half * 1.001), centre, length, outer);
  ASSERT_GT(CountInside(elephant, inner), 0) << "the square covers part of the elephant";

  for (const bool invert : {false, true}) {
    vtkNew<vtkPolyData> cut;
    const xMeshAreaCutReport report = CutMeshByArea(elephant, polygon, invert, false, cut);
    ASSERT_EQ(report.outcome, xAreaCutOutcome::kChanged) << invert;
    EXPECT_FALSE(report.clipped) << "the closed elephant takes the boolean";
    ASSERT_GT(cut->GetNumberOfPolys(), 0);
    if (!invert) {
      EXPECT_EQ(CountInside(cut, inner), 0) << "nothing left inside the prism";
    } else {
      EXPECT_EQ(CountInside(cut, outer), cut->GetNumberOfPoints()) << "nothing left outside it";
    }
  }
}

TEST(MeshAreaCutPeer, AnOpenMeshIsClippedAndACoveredOneEmptied) {
  auto plane = GridMesh(10);  // 0..10 in x and y, z = 0, open
  vtkNew<vtkPolyData> cut;
  const xMeshAreaCutReport report = CutMeshByArea(plane, Square(5, 5, 0, 2.5), false, false, cut);
  EXPECT_TRUE(report.clipped) << "the boolean refuses an open mesh";
  ASSERT_EQ(report.outcome, xAreaCutOutcome::kChanged);
  const auto polygon = Square(5, 5, 0, 2.5);
  // The clip interpolates the in-plane distance linearly along each unit edge, so it may cut a
  // little inside near the square's corners, never deeper than a fraction of an edge.
  int near = 0;
  for (vtkIdType i = 0; i < cut->GetNumberOfPoints(); ++i) {
    double p[3];
    cut->GetPoint(i, p);
    const double d = polygon->EvaluateFunction(p);
    EXPECT_GE(d, -0.1) << "point " << i << " inside the square";
    near += d < 0.01;
  }
  EXPECT_GE(near, 16) << "the cut runs along the square's outline";
  // A square over the whole plane leaves nothing.
  EXPECT_EQ(CutMeshByArea(plane, Square(5, 5, 0, 20), false, false, cut).outcome, xAreaCutOutcome::kEmptied);
  EXPECT_EQ(cut->GetNumberOfPolys(), 0);
  // With Invert a square beside it leaves nothing either.
  EXPECT_EQ(CutMeshByArea(plane, Square(50, 50, 0, 2), true, false, cut).outcome, xAreaCutOutcome::kEmptied);
}
