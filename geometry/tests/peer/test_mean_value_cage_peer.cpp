// The mean-value cage deformer on libcgal-demo's elephant inside a sphere cage: after a random
// move of the cage every point lies where vtkMeanValueCoordinatesInterpolator's weights put it in
// the moved cage, a point on a cage vertex follows that vertex exactly and a point inside a cage
// triangle stays on it, between its three corners only.
#include "xArchivedMeshes.h"
#include "xMeanValueCageDeformer.h"

#include <gtest/gtest.h>

#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkMeanValueCoordinatesInterpolator.h>
#include <vtkMinimalStandardRandomSequence.h>
#include <vtkSphereSource.h>

#include <vector>

// Compares the deformer with an independent calculation: VTK's weights are taken against the
// resting cage, a random move is applied, and each elephant point is then recomputed as the
// weighted sum of the cage's vertices. Apply changes the mesh and the cage in place, so the
// weights and the starting points must be taken before it, and the moved positions are read from
// the same two objects after it. Two extra points, added behind the elephant's own, test the
// limits on a cage vertex and on a cage face.
TEST(MeanValueCagePeer, TheMovedSurfaceIsVtksWeightsInTheMovedCage) {
  QTemporaryDir dir;
  vtkSmartPointer<xPolyData> mesh = vltest::ReadArchivedOff(dir, "elephant.off");
  ASSERT_TRUE(mesh) << "libcgal-demo's elephant.off";
  double b[6];
  mesh->GetBounds(b);
  const double centre[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
  const double diagonal = std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) +
                                    (b[5] - b[4]) * (b[5] - b[4]));
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(centre[0], centre[1], centre[2]);
  // Half the diagonal would just reach the corners of the bounding box; 0.75 keeps the whole
  // elephant inside even where the flat facets cut below the sphere.
  sphere->SetRadius(0.75 * diagonal);
  sphere->SetThetaResolution(20);
  sphere->SetPhiResolution(12);
  sphere->Update();
  vtkNew<vtkPolyData> cage;
  cage->DeepCopy(sphere->GetOutput());

  // Two points of the edge cases join the elephant's: a cage vertex and a triangle's centroid.
  const vtkIdType elephantPoints = mesh->GetNumberOfPoints();
  double corner[3];
  cage->GetPoint(7, corner);
  mesh->GetPoints()->InsertNextPoint(corner);
  vtkIdType count = 0;
  const vtkIdType* face = nullptr;
  cage->GetCellPoints(40, count, face);
  ASSERT_EQ(count, 3);
  double a[3], c[3], d[3];
  cage->GetPoint(face[0], a);
  cage->GetPoint(face[1], c);
  cage->GetPoint(face[2], d);
  const double onFace[3] = {(a[0] + c[0] + d[0]) / 3, (a[1] + c[1] + d[1]) / 3, (a[2] + c[2] + d[2]) / 3};
  mesh->GetPoints()->InsertNextPoint(onFace);
  vtkNew<vtkPoints> before;
  before->DeepCopy(mesh->GetPoints());

  vtkNew<vtkIdList> triangles;
  for (vtkIdType t = 0; t < cage->GetNumberOfPolys(); ++t) {
    cage->GetCellPoints(t, count, face);
    for (vtkIdType k = 0; k < count; ++k) triangles->InsertNextId(face[k]);
  }
  const vtkIdType n = cage->GetNumberOfPoints();
  // One row of n weights per elephant point. The sphere has n = 202 points (two poles and 10 rings
  // of 20), so the weight of cage vertex 5 for point 3 is at 3 * 202 + 5 = 611.
  std::vector<double> weights(static_cast<std::size_t>(elephantPoints * n));
  for (vtkIdType i = 0; i < elephantPoints; ++i)
    vtkMeanValueCoordinatesInterpolator::ComputeInterpolationWeights(before->GetPoint(i), cage->GetPoints(),
                                                                     triangles, &weights[std::size_t(i * n)]);

  MeanValueCageDeformer deformer(mesh, cage);
  vtkNew<vtkFloatArray> move;
  move->SetNumberOfComponents(3);
  move->SetNumberOfTuples(n);
  vtkNew<vtkMinimalStandardRandomSequence> random;
  random->SetSeed(5);
  for (vtkIdType j = 0; j < n; ++j)
    for (int k = 0; k < 3; ++k) {
      // Each coordinate moves by up to a tenth of the diagonal; the fixed seed makes every run use
      // the same move.
      move->SetComponent(j, k, random->GetRangeValue(-0.1, 0.1) * diagonal);
      random->Next();
    }
  ASSERT_TRUE(deformer.Apply(move));

  double worst = 0.0;
  for (vtkIdType i = 0; i < elephantPoints; ++i) {
    double expected[3] = {0, 0, 0};
    for (vtkIdType j = 0; j < n; ++j) {
      const double* q = cage->GetPoint(j);
      for (int k = 0; k < 3; ++k) expected[k] += weights[std::size_t(i * n + j)] * q[k];
    }
    worst = std::max(worst, std::sqrt(vtkMath::Distance2BetweenPoints(expected, mesh->GetPoint(i))));
  }
  EXPECT_LT(worst, 1e-5 * diagonal);

  double moved[3];
  mesh->GetPoint(elephantPoints, moved);
  EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(moved, cage->GetPoint(7))), 1e-6 * diagonal);
  // The triangle loop above left count and face on the last cage triangle, so cell 40 is fetched
  // again.
  cage->GetCellPoints(40, count, face);
  double expected[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k)
    for (int v = 0; v < 3; ++v) expected[k] += cage->GetPoint(face[v])[k] / 3;
  mesh->GetPoint(elephantPoints + 1, moved);
  EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(moved, expected)), 1e-5 * diagonal);
}
