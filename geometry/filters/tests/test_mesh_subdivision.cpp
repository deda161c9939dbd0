// Subdivision: no edge over the limit, the area kept, fine meshes left alone, and the filter's
// defaults and clamped edge-length setter.

#include "MeshChecks.h"
#include "xAdaptiveSubdivisionFilter.h"
#include "xMeshSubdivision.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Walks the three sides of each triangle, closing the loop with (k + 1) % 3. A side shared by two
// triangles is measured twice, which does not affect a maximum. It expects triangles only and
// gives 0 for a mesh without any.
double LongestEdge(vtkPolyData* mesh) {
  double longest = 0.0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, ids);
    for (int k = 0; k < 3; ++k) {
      double p[3], q[3];
      mesh->GetPoint(ids->GetId(k), p);
      mesh->GetPoint(ids->GetId((k + 1) % 3), q);
      longest = std::max(longest, std::sqrt(vtkMath::Distance2BetweenPoints(p, q)));
    }
  }
  return longest;
}

// Sums the triangle areas. Midpoints inserted on straight edges leave this sum unchanged, so the
// tests use it to detect holes, overlaps or moved points.
double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

TEST(SubdivideMesh, NoEdgeOverTheLimitAreaKept) {
  vtkNew<xPolyData> triangle;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(0.8, 0, 0);  // twice the limit
  // The hypotenuse is sqrt(0.64 + 0.09) = 0.854, so one halving leaves 0.427, still over 0.4. The
  // limit can only be met by splitting again.
  points->InsertNextPoint(0, 0.3, 0);
  triangle->SetPoints(points);
  vtkNew<vtkCellArray> polys;
  polys->InsertNextCell({0, 1, 2});
  triangle->SetPolys(polys);
  const double area = Area(triangle);
  vtkNew<xPolyData> out;
  SubdivideMesh(triangle, out, 0.4f);
  EXPECT_GT(out->GetNumberOfPolys(), 1);
  EXPECT_LE(LongestEdge(out), 0.4 + 1e-6);
  EXPECT_NEAR(Area(out), area, 1e-6);

  // A sphere in place: the same object, every edge at most 0.2 afterwards.
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(2.0);
  sphere->Update();
  vtkNew<xPolyData> mesh;
  mesh->DeepCopy(sphere->GetOutput());
  const double sphereArea = Area(mesh);
  // Input and output are the same object here, so the result may not be written over the input
  // while that is still being read.
  SubdivideMesh(mesh, mesh, 0.2f);
  EXPECT_LE(LongestEdge(mesh), 0.2 + 1e-6);
  // The reference is the area of the faceted sphere, not of the ideal one, because new points stay
  // on the flat facets and are not pushed out to the radius.
  EXPECT_NEAR(Area(mesh), sphereArea, 1e-3 * sphereArea);
  // The sphere source supplies point normals, which belong to the old points; the result carries
  // none.
  EXPECT_EQ(mesh->GetPointData()->GetNormals(), nullptr);
}

TEST(SubdivideMesh, FineMeshComesBackWithItsTriangles) {
  vtkNew<vtkSphereSource> sphere;
  // No chord of this sphere is longer than its diameter of 1, which equals the limit below, so no
  // edge needs a split.
  sphere->SetRadius(0.5);
  sphere->SetThetaResolution(16);
  sphere->SetPhiResolution(16);
  sphere->Update();
  vtkNew<xPolyData> out;
  SubdivideMesh(sphere->GetOutput(), out, 1.f);
  EXPECT_EQ(out->GetNumberOfPolys(), sphere->GetOutput()->GetNumberOfPolys());
  // An equal point count also shows that no points were merged, dropped or added along the way.
  EXPECT_EQ(out->GetNumberOfPoints(), sphere->GetOutput()->GetNumberOfPoints());

  // An empty input has to give an empty output without a fault.
  vtkNew<xPolyData> empty, target;
  SubdivideMesh(empty, target, 0.5f);
  EXPECT_EQ(target->GetNumberOfPoints(), 0);
}

TEST(xAdaptiveSubdivisionFilter, DefaultsAndClampedSetter) {
  vtkNew<xAdaptiveSubdivisionFilter> filter;
  EXPECT_DOUBLE_EQ(filter->GetMaximumEdgeLength(), 0.1);
  EXPECT_DOUBLE_EQ(filter->GetMaximumTriangleArea(), 1.0);
  EXPECT_EQ(filter->GetMaximumNumberOfTriangles(), VTK_ID_MAX);
  EXPECT_EQ(filter->GetMaximumNumberOfPasses(), VTK_ID_MAX);
  struct Case { double set, got; };
  // Requested lengths are clamped to the range 1e-6 to 1e299. The last case leaves 0.25 set, and
  // the checks on modification time and printed text below depend on that.
  for (const Case& c : {Case{0.0, 1e-6}, Case{-3.0, 1e-6}, Case{1e300, 1e299}, Case{0.25, 0.25}}) {
    filter->SetMaximumEdgeLength(c.set);
    EXPECT_DOUBLE_EQ(filter->GetMaximumEdgeLength(), c.got) << c.set;
  }
  const vtkMTimeType before = filter->GetMTime();
  // Setting the value already held must not touch the modification time, or the pipeline would run
  // again for nothing.
  filter->SetMaximumEdgeLength(0.25);
  EXPECT_EQ(filter->GetMTime(), before);
  // Both counts have a lower bound of 1, so zero and negative requests end up there.
  filter->SetMaximumNumberOfPasses(0);
  EXPECT_EQ(filter->GetMaximumNumberOfPasses(), 1);
  filter->SetMaximumNumberOfTriangles(-5);
  EXPECT_EQ(filter->GetMaximumNumberOfTriangles(), 1);
  EXPECT_EQ(filter->GetOutputPointsPrecision(), 2);
  std::ostringstream text;
  filter->Print(text);
  EXPECT_NE(text.str().find("Maximum Edge Length: 0.25"), std::string::npos);
  EXPECT_NE(text.str().find("Locator: (none)"), std::string::npos);
  // A new mask makes the next Update run again.
  const std::uint8_t mask[1] = {1};
  const vtkMTimeType beforeMask = filter->GetMTime();
  filter->SetFrozenPointMask(mask);
  EXPECT_GT(filter->GetMTime(), beforeMask);
}

namespace {

// Points are stored as float, the vtkPoints default, so coordinates such as 2.8 come back slightly
// rounded. That is why they are compared with a float tolerance below.
vtkSmartPointer<vtkPolyData> Triangles(const std::vector<std::array<double, 3>>& points,
                                       const std::vector<std::array<vtkIdType, 3>>& triangles) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> pts;
  for (const auto& p : points) pts->InsertNextPoint(p.data());
  vtkNew<vtkCellArray> polys;
  for (const auto& t : triangles) polys->InsertNextCell({t[0], t[1], t[2]});
  mesh->SetPoints(pts);
  mesh->SetPolys(polys);
  return mesh;
}

// The output is returned in a smart pointer, which takes its own reference before the local filter
// is destroyed. With the default arguments, passes go on until every edge fits.
vtkSmartPointer<vtkPolyData> Subdivide(vtkPolyData* mesh, double length, vtkIdType passes = VTK_ID_MAX,
                                       vtkIdType triangles = VTK_ID_MAX) {
  vtkNew<xAdaptiveSubdivisionFilter> filter;
  filter->SetInputData(mesh);
  filter->SetMaximumEdgeLength(length);
  filter->SetMaximumNumberOfPasses(passes);
  filter->SetMaximumNumberOfTriangles(triangles);
  filter->Update();
  return filter->GetOutput();
}

// Keeps both the cell order and the corner order, so comparing with a literal list also pins the
// winding of each triangle.
std::vector<std::array<vtkIdType, 3>> TrianglesOf(vtkPolyData* mesh) {
  std::vector<std::array<vtkIdType, 3>> out;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, ids);
    out.push_back({ids->GetId(0), ids->GetId(1), ids->GetId(2)});
  }
  return out;
}

}  // namespace

TEST(xAdaptiveSubdivisionFilter, CaseTableSplitsLongEdgesAlongTheShorterDiagonal) {
  // Edge 0 = P0-P1 (length 4), edge 1 = P1-P2, edge 2 = P2-P0.
  struct Case {
    std::vector<std::array<double, 3>> corners;
    double limit;
    vtkIdType passes;
    // Ids 0 to 2 are the input corners. New midpoints are numbered after them in edge order, so
    // with every edge split, 3 lies on edge 0, 4 on edge 1 and 5 on edge 2.
    std::vector<std::array<vtkIdType, 3>> expected;
  };
  // In the second case the edges measure 4, 3.75 and 3.18 against a limit of 3.2, and the
  // diagonals 2.84 (3 to P2) and 3.09 (4 to P0). In the third case they are 2.92 and 2.57, so the
  // other diagonal is chosen. The last case has a hypotenuse of exactly 5, which shows that only
  // lengths above the limit are split.
  const Case cases[] = {
      // One long edge (0): split in two at midpoint 3.
      {{{0, 0, 0}, {4, 0, 0}, {2, 1, 0}}, 3.0, 1, {{0, 3, 2}, {3, 1, 2}}},
      // Edges 0 and 1 long, the first list's diagonal (3 to P2) shorter than 4 to P0.
      {{{0, 0, 0}, {4, 0, 0}, {1.5, 2.8, 0}}, 3.2, 1, {{3, 1, 4}, {3, 4, 2}, {2, 0, 3}}},
      // Edges 0 and 1 long, midpoint 4 to P0 shorter: the alternative list.
      {{{0, 0, 0}, {4, 0, 0}, {0.5, 2.5, 0}}, 3.2, 1, {{3, 1, 4}, {0, 3, 4}, {4, 2, 0}}},
      // Every edge long: four triangles.
      {{{0, 0, 0}, {4, 0, 0}, {2, 3.4, 0}}, 1.9, 1, {{0, 3, 5}, {3, 1, 4}, {5, 3, 4}, {5, 4, 2}}},
      // An edge exactly at the limit stays whole.
      {{{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, 5.0, 1, {{0, 1, 2}}},
  };
  for (const Case& c : cases) {
    // One pass applies the split table once; further passes would split the children again and
    // hide which entry was used.
    auto out = Subdivide(Triangles(c.corners, {{0, 1, 2}}), c.limit, c.passes);
    EXPECT_EQ(TrianglesOf(out), c.expected) << "limit " << c.limit;
    for (vtkIdType i = 0; i < 3; ++i) {
      double p[3];
      out->GetPoint(i, p);
      for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(p[a], c.corners[static_cast<size_t>(i)][a]) << "input ids kept";
    }
  }
  // Four triangles after one pass, sixteen after two, and no more once every edge fits.
  auto equilateral = Triangles({{0, 0, 0}, {4, 0, 0}, {2, 2 * std::sqrt(3.0), 0}}, {{0, 1, 2}});
  // Side 4 halves to 2 and then to 1. After one pass 2 is still over 1.5; after two passes every
  // edge fits, so the unlimited run stops there as well.
  EXPECT_EQ(Subdivide(equilateral, 1.5, 1)->GetNumberOfPolys(), 4);
  EXPECT_EQ(Subdivide(equilateral, 1.5, 2)->GetNumberOfPolys(), 16);
  EXPECT_EQ(Subdivide(equilateral, 1.5)->GetNumberOfPolys(), 16);
  // Four segments per side give rows of 5, 4, 3, 2 and 1 points, 15 in all. Midpoints duplicated
  // along shared edges would raise the count.
  EXPECT_EQ(Subdivide(equilateral, 1.5)->GetNumberOfPoints(), 15);
}

TEST(xAdaptiveSubdivisionFilter, SharedEdgesShareTheirMidpointAndTheTriangleLimitKeepsWholePasses) {
  // Two triangles on the long edge P0-P1.
  auto pair = Triangles({{0, 0, 0}, {4, 0, 0}, {2, 1, 0}, {2, -1, 0}}, {{0, 1, 2}, {1, 0, 3}});
  // The second triangle lists the shared edge as 1-0 and the first as 0-1, so the midpoint has to
  // be found whatever the direction. Only that edge, of length 4, exceeds the limit; the others
  // measure 2.24.
  auto out = Subdivide(pair, 3.0, 1);
  EXPECT_EQ(out->GetNumberOfPolys(), 4);
  EXPECT_EQ(out->GetNumberOfPoints(), 5) << "one midpoint for both";

  // A limit reached inside the second pass: the first pass's whole mesh (4 triangles), not a
  // mesh with holes.
  auto equilateral = Triangles({{0, 0, 0}, {4, 0, 0}, {2, 2 * std::sqrt(3.0), 0}}, {{0, 1, 2}});
  // The first pass emits 4 triangles and the second would need 16 more, which passes the limit of
  // 12 partway through.
  auto limited = Subdivide(equilateral, 0.5, VTK_ID_MAX, 12);
  EXPECT_EQ(limited->GetNumberOfPolys(), 4);
  // Three corners and three midpoints remain; points already made for the abandoned pass must be
  // removed along with its triangles.
  EXPECT_EQ(limited->GetNumberOfPoints(), 6) << "no points of the dropped pass";
  // Each side of the outer triangle consists of two halves, 3 * 2 = 6 open edges. A larger number
  // would mean gaps inside.
  EXPECT_EQ(vltest::OpenEdgeCount(limited), 6) << "only the outer border";
  // Exactly at the limit the pass is whole and kept (4 + 16 = 20 emitted).
  EXPECT_EQ(Subdivide(equilateral, 0.5, 2, 20)->GetNumberOfPolys(), 16);

  // A quadrilateral, or nothing: an empty output.
  auto quad = vtkSmartPointer<vtkPolyData>::New();
  // The points are taken over from the pair and only the cells are replaced, so the cell type
  // alone causes the empty output.
  quad->DeepCopy(pair);
  vtkNew<vtkCellArray> polys;
  polys->InsertNextCell({0, 3, 1, 2});
  quad->SetPolys(polys);
  EXPECT_EQ(Subdivide(quad, 1.0)->GetNumberOfPoints(), 0);
  vtkNew<vtkPolyData> empty;
  EXPECT_EQ(Subdivide(empty, 1.0)->GetNumberOfPoints(), 0);
}

TEST(xAdaptiveSubdivisionFilter, EveryPointFrozenSplitsNothing) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(2.0);
  sphere->Update();
  vtkPolyData* input = sphere->GetOutput();
  // The mask holds one byte per input point, and a nonzero byte freezes that point. The filter is
  // given a bare pointer, so the vector is declared in a scope that outlasts Update.
  const std::vector<std::uint8_t> all(static_cast<size_t>(input->GetNumberOfPoints()), 1);
  vtkNew<xAdaptiveSubdivisionFilter> filter;
  filter->SetInputData(input);
  // Without the mask this limit would split every edge of a sphere this coarse, so unchanged
  // counts can only come from the freezing.
  filter->SetMaximumEdgeLength(0.01);
  filter->SetFrozenPointMask(all.data());
  filter->Update();
  EXPECT_EQ(filter->GetOutput()->GetNumberOfPolys(), input->GetNumberOfPolys());
  EXPECT_EQ(filter->GetOutput()->GetNumberOfPoints(), input->GetNumberOfPoints());
}

TEST(xAdaptiveSubdivisionFilter, MaskedPointsKeepTheirEdgesAndTheMeshStaysClosed) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(2.0);
  sphere->SetThetaResolution(12);
  sphere->SetPhiResolution(8);
  sphere->Update();
  vtkPolyData* input = sphere->GetOutput();
  std::vector<std::uint8_t> mask(static_cast<size_t>(input->GetNumberOfPoints()), 0);
  // The mask is indexed by input point id. Output points keep the input ids, so id 0 still names
  // the pole in the result.
  mask[0] = 1;  // the north pole
  vtkNew<xAdaptiveSubdivisionFilter> filter;
  filter->SetInputData(input);
  filter->SetMaximumEdgeLength(0.3);
  filter->SetFrozenPointMask(mask.data());
  filter->Update();
  vtkPolyData* out = filter->GetOutput();
  double pole[3];
  input->GetPoint(0, pole);
  std::vector<vtkIdType> poleNeighbours;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < out->GetNumberOfPolys(); ++c) {
    out->GetPolys()->GetCellAtId(c, ids);
    for (int k = 0; k < 3; ++k) {
      const vtkIdType a = ids->GetId(k), b = ids->GetId((k + 1) % 3);
      double p[3], q[3];
      out->GetPoint(a, p);
      out->GetPoint(b, q);
      const double length = std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
      // One frozen end is enough to keep an edge whole, so edges at the pole are exempt from the
      // limit. They are collected here, and all others must meet it.
      if (a == 0 || b == 0) {
        poleNeighbours.push_back(a == 0 ? b : a);  // may be long: never split
      } else {
        EXPECT_LE(length, 0.3 + 1e-9);
      }
    }
  }
  // The pole's original edges are all still there, whole.
  int originalPoleEdges = 0;
  for (vtkIdType c = 0; c < input->GetNumberOfPolys(); ++c) {
    input->GetPolys()->GetCellAtId(c, ids);
    for (int k = 0; k < 3; ++k) {
      // Only the pole's corner of a triangle goes further, and its two sides lead to the other two
      // corners.
      if (ids->GetId(k) != 0) continue;
      for (vtkIdType j : {ids->GetId((k + 1) % 3), ids->GetId((k + 2) % 3)}) {
        ++originalPoleEdges;
        // A split pole edge would end at a new midpoint id, and the original neighbour j would be
        // absent from the list.
        EXPECT_NE(std::find(poleNeighbours.begin(), poleNeighbours.end(), j), poleNeighbours.end()) << j;
      }
    }
  }
  // Twelve triangles meet at the pole and each contributes two sides, so each of the 12 edges is
  // counted twice. The total guards against the loop passing without having checked anything.
  EXPECT_EQ(originalPoleEdges, 2 * 12);
  // Triangles next to the pole have some edges split and others kept. If the two sides of an edge
  // disagreed about its midpoint, a crack would open and be counted here.
  EXPECT_EQ(vltest::OpenEdgeCount(out, vltest::kWithNonManifold), 0);
  EXPECT_NEAR(Area(out), Area(input), 1e-6 * Area(input));
}

}  // namespace
