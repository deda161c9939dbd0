// Crest points of a real CAD mesh: libcgal-demo's fandisk, whose sharp edges vtkFeatureEdges
// finds.  The strong crest points, snapped onto the mesh's creases, lie on those edges (within
// 0.5 % of the part's diagonal).

#include "xArchivedMeshes.h"
#include "xCrestPoints.h"
#include "xMeshNormals.h"

#include <gtest/gtest.h>

#include <vtkCellLocator.h>
#include <vtkFeatureEdges.h>

#include <cmath>
#include <vector>

TEST(CrestPointsFandiskPeer, StrongPointsLieOnTheSharpEdges) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> fandisk = vltest::ReadArchivedOffScaled(dir, "fandisk.off", 10.0);
  if (!fandisk) GTEST_SKIP() << "libcgal-demo's fandisk.off is missing";
  ComputeMeshNormals(fandisk);
  double bounds[6];
  fandisk->GetBounds(bounds);
  const double diagonal = std::sqrt((bounds[1] - bounds[0]) * (bounds[1] - bounds[0]) +
                                    (bounds[3] - bounds[2]) * (bounds[3] - bounds[2]) +
                                    (bounds[5] - bounds[4]) * (bounds[5] - bounds[4]));

  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(fandisk);
  edges->BoundaryEdgesOff();
  edges->NonManifoldEdgesOff();
  edges->ManifoldEdgesOff();
  edges->FeatureEdgesOn();
  edges->SetFeatureAngle(30.0);
  edges->Update();
  ASSERT_GT(edges->GetOutput()->GetNumberOfLines(), 100);
  vtkNew<vtkCellLocator> locator;
  locator->SetDataSet(edges->GetOutput());
  locator->BuildLocator();

  std::vector<float> positions, normals;
  SelectStrongCrestPoints(fandisk, positions, normals, 1, 2.0f, 10, 20);
  const size_t count = positions.size() / 3;
  ASSERT_GT(count, 100u);
  size_t onEdges = 0;
  for (size_t i = 0; i < count; ++i) {
    const double p[3] = {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
    double closest[3], d2 = 0;
    vtkIdType cell = -1;
    int sub = 0;
    locator->FindClosestPoint(p, closest, cell, sub, d2);
    if (std::sqrt(d2) < 0.005 * diagonal) ++onEdges;
  }
  // About 91 %: the rest lies on the smooth but strongly bent bands of the part.
  EXPECT_GE(double(onEdges), 0.85 * double(count)) << onEdges << " of " << count;
}
