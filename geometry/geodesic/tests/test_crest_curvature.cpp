// The curvature estimation: a fine sphere gives +-1/R by the side its normals face, a cylinder
// (1/R, 0) with its axis as the direction of least curvature, a plane zero, and meshes the
// estimation cannot use are refused with the record zeroed.

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <cmath>

#include "Crest.h"
#include "CurvatureData.h"

namespace {

// A grid of rows x columns points placed by `place`, normals from `normal`, split into triangles.
template <typename Place, typename Normal>
vtkSmartPointer<vtkPolyData> CurvatureGrid(int rows, int columns, bool wrap, Place place, Normal normal) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      double p[3], n[3];
      place(r, c, p);
      // The normal is computed from the point just placed, so place has to run first.
      normal(p, n);
      points->InsertNextPoint(p);
      normals->InsertNextTuple(n);
    }
  vtkNew<vtkCellArray> cells;
  // Wrapping closes the grid into a tube: for c = 119 of 120 columns, (c + 1) % columns is 0, so
  // the last squares join the first column.
  const int last = wrap ? columns : columns - 1;
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c < last; ++c) {
      const vtkIdType a = r * columns + c, b = r * columns + (c + 1) % columns;
      const vtkIdType d = a + columns, e = b + columns;
      cells->InsertNextCell({a, b, e});
      cells->InsertNextCell({a, e, d});
    }
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  mesh->GetPointData()->SetNormals(normals);
  return mesh;
}

TEST(CrestCurvature, SphereCurvatureFollowsTheNormalsSide) {
  vtkNew<vtkSphereSource> source;
  source->SetRadius(5);
  source->SetThetaResolution(120);
  source->SetPhiResolution(120);
  source->Update();
  vtkPolyData* sphere = source->GetOutput();
  for (const double side : {1.0, -1.0}) {
    SCOPED_TRACE(side);
    vtkNew<vtkPolyData> mesh;
    // The normals are overwritten below, so each side works on its own deep copy and the source's
    // output stays as built.
    mesh->DeepCopy(sphere);
    vtkDataArray* normals = mesh->GetPointData()->GetNormals();
    for (vtkIdType i = 0; i < normals->GetNumberOfTuples(); ++i) {
      double n[3];
      normals->GetTuple(i, n);
      for (double& c : n) c *= side;
      normals->SetTuple(i, n);
    }
    CurvatureData data(mesh->GetNumberOfPoints());
    Crest crest;
    ASSERT_TRUE(crest.Compute(mesh, data)) << crest.GetError();
    // Outward normals: the surface bends away, both curvatures -1/R.
    const double expected = -side / 5.0;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); i += 37) {
      EXPECT_NEAR(data.kmax[i], expected, 0.01) << i;
      EXPECT_NEAR(data.kmin[i], expected, 0.01) << i;
      EXPECT_LE(data.kmin[i], data.kmax[i]);
    }
  }
}

TEST(CrestCurvature, CylinderHasItsAxisAsLeastCurvedDirectionAndAPlaneIsFlat) {
  const double R = 3;
  const int rows = 40, columns = 120;
  auto cylinder = CurvatureGrid(
      rows, columns, true,
      [&](int r, int c, double p[3]) {
        const double a = 2 * M_PI * c / columns;
        // Rows 0.15 apart nearly match the arc between columns, 2 pi * 3 / 120 = 0.157, which
        // makes the cells almost square.
        p[0] = R * std::cos(a), p[1] = R * std::sin(a), p[2] = 0.15 * r;
      },
      [](const double p[3], double n[3]) {
        const double l = std::hypot(p[0], p[1]);
        // Normals toward the axis make the curvature around it +1/3, the maximum; outward ones
        // would make it -1/3, and the flat axis would then be the direction of kmax.
        n[0] = -p[0] / l, n[1] = -p[1] / l, n[2] = 0;
      });
  CurvatureData data(cylinder->GetNumberOfPoints());
  Crest crest;
  ASSERT_TRUE(crest.Compute(cylinder, data));
  // Rows 3, 8 .. 33 stay clear of the open rims, where a vertex has neighbours on one side only.
  for (int r = 3; r < rows - 3; r += 5)
    for (int c = 0; c < columns; c += 7) {
      const int i = r * columns + c;
      EXPECT_NEAR(data.kmax[i], 1 / R, 0.01) << i;
      EXPECT_NEAR(data.kmin[i], 0, 0.01) << i;
      // The axis may come back pointing up or down, so the sign is dropped.
      EXPECT_NEAR(std::fabs(data.tmin[3 * i + 2]), 1, 1e-3) << i;
      // kmax is the same all over a circular cylinder, so its extremality vanishes.
      EXPECT_NEAR(std::fabs(data.emax[i]), 0, 0.02) << i;
    }
  // The 0.3 shear keeps the triangles from being right-angled while the points stay in one plane;
  // the same Crest is used again, so nothing of the cylinder may linger.
  auto plane = CurvatureGrid(
      10, 10, false, [](int r, int c, double p[3]) { p[0] = c, p[1] = r + 0.3 * c, p[2] = 0; },
      [](const double*, double n[3]) { n[0] = 0, n[1] = 0, n[2] = 1; });
  CurvatureData flat(100);
  ASSERT_TRUE(crest.Compute(plane, flat));
  for (int i = 0; i < 100; ++i) {
    EXPECT_NEAR(flat.kmax[i], 0, 1e-9);
    EXPECT_NEAR(flat.kmin[i], 0, 1e-9);
    EXPECT_NEAR(flat.emax[i], 0, 1e-9);
    EXPECT_EQ(flat.normal[3 * i + 2], 1.0);
  }
}

TEST(CrestCurvature, LoneVerticesAndPerpendicularNeighbours) {
  // A lone vertex: no system, zero curvatures, the tangent frame as directions.  A vertex whose
  // neighbour normals are all perpendicular to its own is fitted on nothing rather than
  // dividing by zero.
  vtkNew<vtkPolyData> mesh;
  vtkNew<vtkPoints> points;
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  // Vertex 3 belongs to no cell. Vertex 0 has the normal z and its neighbours x and y, so both dot
  // products with its own are 0.
  const double p[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {9, 9, 9}};
  const double n[4][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    points->InsertNextPoint(p[i]);
    normals->InsertNextTuple(n[i]);
  }
  vtkNew<vtkCellArray> cells;
  cells->InsertNextCell({0, 1, 2});
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  mesh->GetPointData()->SetNormals(normals);
  CurvatureData data(4);
  Crest crest;
  ASSERT_TRUE(crest.Compute(mesh, data));
  for (const int i : {0, 3}) {
    EXPECT_EQ(data.kmax[i], 0.0);
    EXPECT_EQ(data.kmin[i], 0.0);
    EXPECT_FALSE(std::isnan(data.emax[i]));
    // For unit vectors the sum reaches 2 only when tmax is along x and tmin along y, whatever
    // their signs.
    EXPECT_NEAR(std::fabs(data.tmax[3 * i]) + std::fabs(data.tmin[3 * i + 1]), 2.0, 1e-12);
  }
}

TEST(CrestCurvature, UnusableMeshesAreRefusedWithTheRecordZeroed) {
  // Each call builds a new mesh, so spoiling one case leaves the others intact.
  auto withNormals = [] {
    return CurvatureGrid(
        3, 3, false, [](int r, int c, double p[3]) { p[0] = c, p[1] = r, p[2] = 0; },
        [](const double*, double n[3]) { n[0] = 0, n[1] = 0, n[2] = 1; });
  };
  auto noNormals = withNormals();
  noNormals->GetPointData()->SetNormals(nullptr);
  auto quad = withNormals();
  // The eight triangles stay in place: a single cell with four corners is enough for refusal.
  quad->GetPolys()->InsertNextCell({0, 1, 4, 3});
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> mesh;
    int size;
  };
  // Sizes of 9 match the nine points, so the first two are refused for the mesh itself; the third
  // has a good mesh and a record for four.
  const Case cases[] = {{"no normals", noNormals, 9}, {"a quad", quad, 9}, {"record size", withNormals(), 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurvatureData data(c.size);
    // The 7s show that the zeros checked below were written by Compute, not left from
    // construction.
    data.kmax[0] = 7;
    data.tmax[0] = 7;
    Crest crest;
    EXPECT_FALSE(crest.Compute(c.mesh, data));
    EXPECT_FALSE(crest.GetError().empty());
    EXPECT_EQ(data.kmax[0], 0.0);
    EXPECT_EQ(data.tmax[0], 0.0);
  }
}

}  // namespace
