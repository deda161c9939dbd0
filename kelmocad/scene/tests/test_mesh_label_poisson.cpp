// Poisson re-meshing of mesh labels: a closed label gets the whole closed surface, an open one
// the surface cut back to its rim; an empty label leaves the output alone.
#include "MeshChecks.h"
#include "MeshLabelFixtures.h"
#include "xMeshLabel.h"
#include "xMeshLabelPoisson.h"

#include <vtkMassProperties.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

}  // namespace

TEST(MeshLabelPoisson, ClosedLabelKeepsTheWholeSurface) {
  xMeshLabel ball("ball", 1, 1, SphereMesh(5, 40), false);
  auto out = vtkSmartPointer<vtkPolyData>::New();
  ASSERT_TRUE(PoissonReconstruct(ball, out, true));
  EXPECT_EQ(vltest::BoundaryEdges(out)->GetNumberOfLines(), 0);
  EXPECT_NEAR(Area(out), 4 * M_PI * 25, 0.05 * 4 * M_PI * 25);

  xMeshLabel empty("empty", 1, 2, nullptr, false);
  EXPECT_FALSE(PoissonReconstruct(empty, out, true));
  EXPECT_EQ(vltest::BoundaryEdges(out)->GetNumberOfLines(), 0) << "out untouched";
}

TEST(MeshLabelPoisson, OpenLabelIsCutBackToItsRim) {
  vtkNew<vtkSphereSource> dome;  // the upper half of a ball of radius 5, rim on z = 0
  dome->SetRadius(5);
  dome->SetThetaResolution(48);
  dome->SetPhiResolution(48);
  dome->SetEndPhi(90);
  dome->Update();
  xMeshLabel label("dome", 1, 1, dome->GetOutput(), false);
  auto out = vtkSmartPointer<vtkPolyData>::New();
  ASSERT_TRUE(PoissonReconstruct(label, out, true));
  vtkSmartPointer<vtkPolyData> rim = vltest::BoundaryEdges(out);
  ASSERT_GT(rim->GetNumberOfLines(), 20) << "open again";
  for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i) {
    const double* p = rim->GetPoint(i);
    EXPECT_NEAR(p[2], 0.0, 0.6) << "the rim near the old one";
    EXPECT_NEAR(std::hypot(p[0], p[1]), 5.0, 0.6);
  }
  EXPECT_NEAR(Area(out), 2 * M_PI * 25, 0.1 * 2 * M_PI * 25);
}
