// Crest-line tracing: the ridges of an ellipsoid lie in its planes of symmetry, a ridge set by
// hand on a flat strip comes out as one straight line with its measures, and a Crest without a
// usable mesh gives empty lines.

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkLinearSubdivisionFilter.h>
#include <vtkPlatonicSolidSource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "Crest.h"
#include "CurvatureData.h"

namespace {

constexpr double kAxes[3] = {3.0, 2.0, 1.2};

// A geodesic sphere (no pole fans, whose odd triangles would trace lines of their own)
// stretched to the ellipsoid's axes.
vtkSmartPointer<vtkPolyData> Ellipsoid(bool inward) {
  vtkNew<vtkPlatonicSolidSource> icosahedron;
  icosahedron->SetSolidTypeToIcosahedron();
  vtkNew<vtkLinearSubdivisionFilter> subdivide;
  subdivide->SetInputConnection(icosahedron->GetOutputPort());
  subdivide->SetNumberOfSubdivisions(6);
  subdivide->Update();
  vtkNew<vtkPolyData> stretched;
  stretched->DeepCopy(subdivide->GetOutput());
  vtkPoints* points = stretched->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    const double l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    for (int c = 0; c < 3; ++c) p[c] *= kAxes[c] / l;
    points->SetPoint(i, p);
  }
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(stretched);
  normals->SplittingOff();
  normals->ConsistencyOn();
  normals->AutoOrientNormalsOn();
  normals->SetFlipNormals(inward);
  normals->Update();
  return normals->GetOutput();
}

// Scaled distance of a point to the nearest of the three planes of symmetry.
double PlaneDistance(const float* p) {
  return std::min({std::fabs(p[0]) / kAxes[0], std::fabs(p[1]) / kAxes[1], std::fabs(p[2]) / kAxes[2]});
}

TEST(CrestLines, EllipsoidRidgesLieInItsPlanesOfSymmetry) {
  // Outward normals make both curvatures negative, so only the minimum kind can be dominant;
  // inward normals turn the same ridges into the maximum kind.
  for (const bool inward : {false, true}) {
    SCOPED_TRACE(inward ? "inward" : "outward");
    auto mesh = Ellipsoid(inward);
    CurvatureData data(mesh->GetNumberOfPoints());
    Crest crest;
    ASSERT_TRUE(crest.Compute(mesh, data, true)) << crest.GetError();
    ASSERT_TRUE(data.MaxLines && data.MinLines);
    const CrestLines& ridges = inward ? *data.MaxLines : *data.MinLines;
    const CrestLines& none = inward ? *data.MinLines : *data.MaxLines;
    EXPECT_EQ(none.NumberOfPoints, 0);
    EXPECT_EQ(none.NumberOfLines, 0);
    ASSERT_GT(ridges.NumberOfPoints, 100);
    ASSERT_GT(ridges.NumberOfLines, 0);
    // The strong lines, which carry most of the strength, run in the planes; the seams of the
    // subdivided icosahedron add a few weak lines of their own, as a scanned surface's noise would.
    std::vector<double> strength(ridges.NumberOfLines);
    for (std::int64_t l = 0; l < ridges.NumberOfLines; ++l) strength[l] = ridges.LineMeasures[3 * l];
    const double strongest = *std::max_element(strength.begin(), strength.end());
    double total = 0, strong = 0;
    int strongLines = 0;
    for (const double s : strength) {
      total += s;
      if (s >= 0.25 * strongest) strong += s, ++strongLines;
    }
    EXPECT_GE(strongLines, 4);
    EXPECT_GE(strong, 0.75 * total);
    for (std::int64_t i = 0; i < ridges.NumberOfPoints; ++i)
      if (strength[ridges.LineIds[i]] >= 0.25 * strongest) {
        EXPECT_LT(PlaneDistance(&ridges.Points[3 * i]), 0.03) << i;
      }
    // The record holds what its counts say, with line ids and edge ends in range.
    ASSERT_EQ(ridges.Points.size(), 3 * std::size_t(ridges.NumberOfPoints));
    ASSERT_EQ(ridges.LineIds.size(), std::size_t(ridges.NumberOfPoints));
    ASSERT_EQ(ridges.Edges.size(), 3 * std::size_t(ridges.NumberOfEdges));
    ASSERT_EQ(ridges.LineMeasures.size(), 3 * std::size_t(ridges.NumberOfLines));
    for (const std::int64_t line : ridges.LineIds) EXPECT_TRUE(line >= 0 && line < ridges.NumberOfLines);
    for (std::int64_t e = 0; e < ridges.NumberOfEdges; ++e) {
      EXPECT_LT(ridges.Edges[3 * e], ridges.NumberOfPoints);
      EXPECT_LT(ridges.Edges[3 * e + 1], ridges.NumberOfPoints);
      EXPECT_EQ(ridges.LineIds[ridges.Edges[3 * e]], ridges.LineIds[ridges.Edges[3 * e + 1]]);
    }
  }
}

// A flat strip of unit squares, columns x = 0 .. 4 and the given rows, each square split along
// its diagonal, normals up.
vtkSmartPointer<vtkPolyData> Strip(int rows) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  const int columns = 5;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      points->InsertNextPoint(c, r, 0);
      normals->InsertNextTuple3(0, 0, 1);
    }
  vtkNew<vtkCellArray> cells;
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      const vtkIdType a = r * columns + c, b = a + 1, d = a + columns, e = d + 1;
      cells->InsertNextCell({a, b, e});
      cells->InsertNextCell({a, e, d});
    }
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  mesh->GetPointData()->SetNormals(normals);
  return mesh;
}

// kmax = 1 along x with its extremality falling through zero at x = ridge: a ridge along y.
void SetRidge(vtkPolyData* mesh, CurvatureData& data, double ridge) {
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    data.kmax[i] = 1, data.kmin[i] = 0;
    data.emax[i] = ridge - p[0], data.emin[i] = 0;
    const double tmax[3] = {1, 0, 0}, tmin[3] = {0, 1, 0};
    std::copy(tmax, tmax + 3, &data.tmax[3 * i]);
    std::copy(tmin, tmin + 3, &data.tmin[3 * i]);
  }
}

TEST(CrestLines, HandSetRidgeIsOneStraightLineWithItsMeasures) {
  for (const int rows : {4, 7}) {
    SCOPED_TRACE(rows);
    auto mesh = Strip(rows);
    CurvatureData data(mesh->GetNumberOfPoints());
    Crest crest;
    ASSERT_TRUE(crest.Compute(mesh, data));
    SetRidge(mesh, data, 1.5);
    crest.ExtractLines(data);
    const CrestLines& lines = *data.MaxLines;
    EXPECT_EQ(data.MinLines->NumberOfPoints, 0);
    // One point per crossed mesh edge (rows horizontal edges, rows - 1 diagonals), each shared by
    // the two faces beside it; a zig-zag of 2 (rows - 1) edges along x = 1.5.
    ASSERT_EQ(lines.NumberOfPoints, 2 * rows - 1);
    ASSERT_EQ(lines.NumberOfEdges, 2 * (rows - 1));
    ASSERT_EQ(lines.NumberOfLines, 1);
    std::set<std::pair<float, float>> distinct;
    for (std::int64_t i = 0; i < lines.NumberOfPoints; ++i) {
      EXPECT_FLOAT_EQ(lines.Points[3 * i], 1.5f);
      EXPECT_FLOAT_EQ(lines.Points[3 * i + 2], 0.f);
      distinct.insert({lines.Points[3 * i], lines.Points[3 * i + 1]});
    }
    EXPECT_EQ(distinct.size(), std::size_t(lines.NumberOfPoints));
    for (std::int64_t e = 0; e < lines.NumberOfEdges; ++e) EXPECT_GE(lines.Edges[3 * e + 2], 0);
    const double length = rows - 1;
    EXPECT_NEAR(lines.LineMeasures[0], length * 1.0, 1e-5);  // strength: length x |kmax|
    EXPECT_NEAR(lines.LineMeasures[1], 1.0, 1e-6);           // kmin = 0: fully cylindrical
    // |emax| = 0.5 on the line: 0.5 L, times the length again.
    EXPECT_NEAR(lines.LineMeasures[2], 0.5 * length * length, 1e-4);
  }
}

TEST(CrestLines, CrossingAtAVertexWithZeroExtremalityLiesOnIt) {
  auto mesh = Strip(4);
  CurvatureData data(mesh->GetNumberOfPoints());
  Crest crest;
  ASSERT_TRUE(crest.Compute(mesh, data));
  SetRidge(mesh, data, 1.0);
  crest.ExtractLines(data);
  const CrestLines& lines = *data.MaxLines;
  ASSERT_GT(lines.NumberOfPoints, 0);
  for (std::int64_t i = 0; i < lines.NumberOfPoints; ++i) EXPECT_FLOAT_EQ(lines.Points[3 * i], 1.f);
}

TEST(CrestLines, WithoutAUsableMeshBothKindsAreEmpty) {
  const auto expectEmpty = [](const CurvatureData& data) {
    ASSERT_TRUE(data.MaxLines && data.MinLines);
    for (const CrestLines* lines : {data.MaxLines.get(), data.MinLines.get()}) {
      EXPECT_EQ(lines->NumberOfPoints, 0);
      EXPECT_EQ(lines->NumberOfEdges, 0);
      EXPECT_EQ(lines->NumberOfLines, 0);
      EXPECT_TRUE(lines->Points.empty());
    }
  };
  {
    SCOPED_TRACE("never computed");
    CurvatureData data(9);
    Crest crest;
    crest.ExtractLines(data);
    expectEmpty(data);
  }
  {
    SCOPED_TRACE("empty mesh");
    vtkNew<vtkPolyData> empty;
    vtkNew<vtkPoints> points;
    vtkNew<vtkFloatArray> normals;
    normals->SetNumberOfComponents(3);
    empty->SetPoints(points);
    empty->GetPointData()->SetNormals(normals);
    CurvatureData data(0);
    Crest crest;
    crest.Compute(empty, data, true);
    expectEmpty(data);
  }
  {
    SCOPED_TRACE("refused mesh replaces earlier lines");
    auto mesh = Strip(4);
    CurvatureData data(mesh->GetNumberOfPoints());
    Crest crest;
    ASSERT_TRUE(crest.Compute(mesh, data));
    SetRidge(mesh, data, 1.5);
    crest.ExtractLines(data);
    ASSERT_GT(data.MaxLines->NumberOfPoints, 0);
    mesh->GetPointData()->SetNormals(nullptr);
    EXPECT_FALSE(crest.Compute(mesh, data, true));
    expectEmpty(data);
  }
  {
    SCOPED_TRACE("record of another mesh");
    auto mesh = Strip(4);
    CurvatureData data(mesh->GetNumberOfPoints());
    Crest crest;
    ASSERT_TRUE(crest.Compute(mesh, data));
    CurvatureData other(3);
    crest.ExtractLines(other);
    expectEmpty(other);
  }
}

}  // namespace

namespace {

constexpr int kSides = 24;

// A coarse frustum as a lightened die leaves it: a flat top of two rings about its centre (z = 5,
// radius 2.5) over a wall of three rings down to radius 4, so the shoulder (73 degrees) lies on
// the top's outer ring's edges.  Turned over, the shoulder is a concave crease.
vtkSmartPointer<vtkPolyData> CoarseFrustum(bool turned) {
  const double rings[5][2] = {{1.25, 5.0}, {2.5, 5.0}, {3.0, 10.0 / 3.0}, {3.5, 5.0 / 3.0}, {4.0, 0.0}};
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 5.0);
  for (const auto& ring : rings)
    for (int i = 0; i < kSides; ++i) {
      const double a = 2.0 * M_PI * i / kSides;
      points->InsertNextPoint(ring[0] * std::cos(a), ring[0] * std::sin(a), ring[1]);
    }
  vtkNew<vtkCellArray> cells;
  const auto id = [](int ring, int i) { return vtkIdType(1 + ring * kSides + i % kSides); };
  const auto add = [&](vtkIdType a, vtkIdType b, vtkIdType c) {
    const vtkIdType t[3] = {a, turned ? c : b, turned ? b : c};
    cells->InsertNextCell(3, t);
  };
  for (int i = 0; i < kSides; ++i) add(0, id(0, i), id(0, i + 1));
  for (int ring = 0; ring < 4; ++ring)
    for (int i = 0; i < kSides; ++i) {
      add(id(ring, i), id(ring + 1, i), id(ring + 1, i + 1));
      add(id(ring, i), id(ring + 1, i + 1), id(ring, i + 1));
    }
  vtkNew<vtkPolyData> mesh;
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mesh);
  normals->SplittingOff();
  normals->ConsistencyOff();
  normals->AutoOrientNormalsOff();
  normals->Update();
  return normals->GetOutput();
}

}  // namespace

// A crease lying on mesh edges is one strong line through every one of its vertices, of the
// kind its bend gives (convex: valley, concave: ridge), with no fitted fragments beside it.
TEST(CrestLines, CreaseOnMeshEdgesIsOneStrongLineThroughItsVertices) {
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned);
    vtkSmartPointer<vtkPolyData> mesh = CoarseFrustum(turned);
    CurvatureData data(mesh->GetNumberOfPoints());
    Crest crest;
    crest.CreaseAngle = 60.0;
    ASSERT_TRUE(crest.Compute(mesh, data, true)) << crest.GetError();
    const CrestLines& lines = turned ? *data.MaxLines : *data.MinLines;
    std::set<std::int64_t> shoulderLines;
    for (int i = 0; i < kSides; ++i) {
      double v[3];
      mesh->GetPoint(1 + kSides + i, v);
      std::int64_t on = -1;
      for (std::int64_t k = 0; k < lines.NumberOfPoints; ++k) {
        const float* q = &lines.Points[3 * k];
        if (std::hypot(q[0] - v[0], q[1] - v[1], q[2] - v[2]) < 1e-5) on = lines.LineIds[k];
      }
      ASSERT_GE(on, 0) << "shoulder vertex " << i;
      shoulderLines.insert(on);
    }
    ASSERT_EQ(shoulderLines.size(), 1u);
    const std::int64_t line = *shoulderLines.begin();
    // Strong: the milling path leads its tool along lines above 2.
    EXPECT_GT(lines.LineMeasures[3 * line], 2.0f);
    for (std::int64_t k = 0; k < lines.NumberOfPoints; ++k) {
      if (lines.LineIds[k] == line) continue;
      const float* q = &lines.Points[3 * k];
      EXPECT_GT(std::hypot(std::hypot(q[0], q[1]) - 2.5, q[2] - 5.0), 0.3) << "a fragment beside the crease";
    }
    // The flat top and the straight wall are smooth up to the crease: no fit reaches across it.
    for (std::int64_t l = 0; l < lines.NumberOfLines; ++l) {
      if (l == line) continue;
      EXPECT_LT(lines.LineMeasures[3 * l], 0.5f) << "line " << l;
    }
  }
}
