// Refining one open rim of a mesh to a spacing: only the rim's edges are split, each into equal
// pieces, the surface and its other rims stay as they were.

#include "xBoundarySubdivision.h"
#include "xMeshCleaning.h"

#include <gtest/gtest.h>

#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <vector>

namespace {

// A 2 x 2 mm square of 2 x 2 cells, triangulated.
vtkSmartPointer<vtkPolyData> Square() {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(0, 0, 0);
  plane->SetPoint1(2, 0, 0);
  plane->SetPoint2(0, 2, 0);
  plane->SetResolution(2, 2);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

}  // namespace

TEST(BoundarySubdivision, OnlyTheRimsEdgesAreSplitIntoEqualPieces) {
  const struct {
    float spacing;
    int added;  // points on the two 1 mm edges along y = 0
  } cases[] = {{0.25f, 6}, {0.4f, 4}, {1.0f, 0}, {2.0f, 0}, {0.0f, 0}, {-1.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spacing);
    vtkSmartPointer<vtkPolyData> mesh = Square();
    vtkNew<vtkPoints> rim;
    for (double x : {0.0, 1.0, 2.0}) rim->InsertNextPoint(x, 0, 0);
    std::vector<BoundaryEdge> before, after;
    CollectBoundaryEdges(mesh, before);
    EXPECT_EQ(SubdivideBoundaryToSpacing(mesh, rim, c.spacing), c.added);
    CollectBoundaryEdges(mesh, after);
    EXPECT_EQ(after.size(), before.size() + size_t(c.added));
    EXPECT_NEAR(Area(mesh), 4.0, 1e-9);
    // Every new point lies on the rim's line, evenly spaced.
    for (vtkIdType i = 9; i < mesh->GetNumberOfPoints(); ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      EXPECT_NEAR(p[1], 0.0, 1e-7);
      const double pieces = c.added / 2 + 1;
      EXPECT_NEAR(p[0] * pieces, std::round(p[0] * pieces), 1e-6) << "float points";
    }
  }
}

TEST(BoundarySubdivision, PointsOffTheMeshOrAnEmptyRimChangeNothing) {
  vtkSmartPointer<vtkPolyData> mesh = Square();
  vtkNew<vtkPoints> away;
  for (double x : {0.0, 1.0, 2.0}) away->InsertNextPoint(x, 0.5, 0);  // inside, not on the rim
  EXPECT_EQ(SubdivideBoundaryToSpacing(mesh, away, 0.1f), 0);
  vtkNew<vtkPoints> none;
  EXPECT_EQ(SubdivideBoundaryToSpacing(mesh, none, 0.1f), 0);
  EXPECT_EQ(mesh->GetNumberOfPolys(), 8);
}
