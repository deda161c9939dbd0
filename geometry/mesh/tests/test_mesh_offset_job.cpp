#include <gtest/gtest.h>

#include "xMeshCleaning.h"
#include "xMeshOffsetJob.h"
#include "xPolyData.h"

#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>

namespace {

// A flat disc of `rim` points around its centre: one open boundary of rim points.
vtkSmartPointer<vtkPolyData> Disc(int rim) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->InsertNextPoint(0, 0, 0);
  for (int i = 0; i < rim; ++i) {
    const double a = 2.0 * vtkMath::Pi() * i / rim;
    points->InsertNextPoint(5.0 * std::cos(a), 5.0 * std::sin(a), 0.0);
  }
  vtkNew<vtkCellArray> polys;
  for (int i = 0; i < rim; ++i) {
    const vtkIdType ids[3] = {0, 1 + i, 1 + (i + 1) % rim};
    polys->InsertNextCell(3, ids);
  }
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

vtkIdType BoundaryEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->NonManifoldEdgesOn();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfLines();
}

}  // namespace

TEST(MeshOffsetJob, TranslatedLayersAndTheCapCountAndClose) {
  const float down[3] = {0, 0, 1};
  struct Case {
    int layers, expectedLayers;
    bool cap;
  };
  const Case cases[] = {{5, 5, false}, {5, 5, true}, {0, 1, false}, {-3, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layers << " " << c.cap);
    auto mesh = Disc(100);
    const vtkIdType points = mesh->GetNumberOfPoints(), triangles = mesh->GetNumberOfPolys();
    xMeshOffsetJob job(mesh, down, 1.0f, false, xMeshOffsetJob::LongestLoop, c.layers);
    ASSERT_TRUE(job.Run(c.cap));
    EXPECT_EQ(mesh->GetNumberOfPoints(), points + 100 * c.expectedLayers + (c.cap ? 1 : 0));
    EXPECT_EQ(mesh->GetNumberOfPolys(), triangles + 200 * c.expectedLayers + (c.cap ? 100 : 0));
    // The last layer lies the distance against the direction; capped, nothing is open.
    double bounds[6];
    mesh->GetBounds(bounds);
    EXPECT_NEAR(bounds[4], -1.0, 1e-6);
    EXPECT_EQ(BoundaryEdges(mesh), c.cap ? 0 : 100);
    if (c.cap) {
      double apex[3];
      mesh->GetPoint(mesh->GetNumberOfPoints() - 1, apex);
      EXPECT_NEAR(apex[0], 0.0, 1e-6);
      EXPECT_NEAR(apex[2], -1.0, 1e-6);
    }
  }
}

TEST(MeshOffsetJob, WithoutALoopOrInTheOffsetModeTheMeshStays) {
  const float down[3] = {0, 0, 1};
  vtkNew<vtkPolyData> empty;
  EXPECT_FALSE(xMeshOffsetJob(empty, down, 1.0f, false, 0, 1).Run(false));
  auto disc = Disc(30);
  const vtkIdType points = disc->GetNumberOfPoints();
  EXPECT_FALSE(xMeshOffsetJob(disc, down, 1.0f, true, 0, 1).Run(false));
  EXPECT_EQ(disc->GetNumberOfPoints(), points);
  // A given boundary: the rim of another disc of the same points.
  vtkNew<xPolyData> rim;
  ExtractBoundaryLoops(disc, rim);
  xMeshOffsetJob given(disc, down, 2.0f, false, xMeshOffsetJob::AllLoops, 2);
  given.SetBoundary(rim);
  ASSERT_TRUE(given.Run(false));
  EXPECT_EQ(disc->GetNumberOfPoints(), points + 60);
}
