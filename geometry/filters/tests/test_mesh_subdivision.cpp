// Subdivision: no edge over the limit, the area kept, fine meshes left alone, and the filter's
// defaults and clamped edge-length setter.

#include "xAdaptiveSubdivisionFilter.h"
#include "xMeshSubdivision.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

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
  SubdivideMesh(mesh, mesh, 0.2f);
  EXPECT_LE(LongestEdge(mesh), 0.2 + 1e-6);
  EXPECT_NEAR(Area(mesh), sphereArea, 1e-3 * sphereArea);
  EXPECT_EQ(mesh->GetPointData()->GetNormals(), nullptr);
}

TEST(SubdivideMesh, FineMeshComesBackWithItsTriangles) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(0.5);
  sphere->SetThetaResolution(16);
  sphere->SetPhiResolution(16);
  sphere->Update();
  vtkNew<xPolyData> out;
  SubdivideMesh(sphere->GetOutput(), out, 1.f);
  EXPECT_EQ(out->GetNumberOfPolys(), sphere->GetOutput()->GetNumberOfPolys());
  EXPECT_EQ(out->GetNumberOfPoints(), sphere->GetOutput()->GetNumberOfPoints());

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
  for (const Case& c : {Case{0.0, 1e-6}, Case{-3.0, 1e-6}, Case{1e300, 1e299}, Case{0.25, 0.25}}) {
    filter->SetMaximumEdgeLength(c.set);
    EXPECT_DOUBLE_EQ(filter->GetMaximumEdgeLength(), c.got) << c.set;
  }
  const vtkMTimeType before = filter->GetMTime();
  filter->SetMaximumEdgeLength(0.25);
  EXPECT_EQ(filter->GetMTime(), before);
}

TEST(xAdaptiveSubdivisionFilter, MaskedPointsKeepTheirEdgesAndTheMeshStaysClosed) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(2.0);
  sphere->SetThetaResolution(12);
  sphere->SetPhiResolution(8);
  sphere->Update();
  vtkPolyData* input = sphere->GetOutput();
  std::vector<std::uint8_t> mask(static_cast<size_t>(input->GetNumberOfPoints()), 0);
  mask[0] = 1;  // the north pole
  vtkNew<xAdaptiveSubdivisionFilter> filter;
  filter->SetInputData(input);
  filter->SetMaximumEdgeLength(0.3);
  filter->SetPointMask(mask.data());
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
      if (ids->GetId(k) != 0) continue;
      for (vtkIdType j : {ids->GetId((k + 1) % 3), ids->GetId((k + 2) % 3)}) {
        ++originalPoleEdges;
        EXPECT_NE(std::find(poleNeighbours.begin(), poleNeighbours.end(), j), poleNeighbours.end()) << j;
      }
    }
  }
  EXPECT_EQ(originalPoleEdges, 2 * 12);
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(out);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  EXPECT_EQ(edges->GetOutput()->GetNumberOfLines(), 0);
  EXPECT_NEAR(Area(out), Area(input), 1e-6 * Area(input));
}

}  // namespace
