// Edge lengths, centroids, rim masks and concatenated triangle records.

#include "xMeshMeasures.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include "xTestMeshes.h"

#include <array>
#include <cmath>
#include <vector>

using xtest::MeshOf;

// One triangle shares no edge, so both settings of the flag give (3 + 4 + 5) / 3 = 4.
TEST(xMeshMeasuresTest, AverageEdgeLength) {
  auto triangle = MeshOf({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
  EXPECT_FLOAT_EQ(ComputeAverageEdgeLength(triangle, true), 4.f);
  EXPECT_FLOAT_EQ(ComputeAverageEdgeLength(triangle, false), 4.f);

  // Two triangles on a shared edge of 1.5 whose other four edges are 1.
  const double h = std::sqrt(1.0 - 0.75 * 0.75);
  // With true the shared edge counts once: (1.5 + 4) / 5. With false it counts once per triangle:
  // (2 * 1.5 + 4) / 6.
  auto pair = MeshOf({{0, 0, 0}, {1.5, 0, 0}, {0.75, h, 0}, {0.75, -h, 0}}, {{0, 1, 2}, {1, 0, 3}});
  EXPECT_NEAR(ComputeAverageEdgeLength(pair, true), 5.5 / 5, 1e-6);
  EXPECT_NEAR(ComputeAverageEdgeLength(pair, false), 7.0 / 6, 1e-6);

  // Without edges the mean would be 0 / 0, so the result has to be an exact 0 and not NaN.
  auto empty = vtkSmartPointer<vtkPolyData>::New();
  EXPECT_EQ(ComputeAverageEdgeLength(empty, false), 0.f);
}

// The comparison is exact although float sums depend on the order of addition, so the grouping of
// the sum must not follow the thread count.
TEST(xMeshMeasuresThreads, AverageEdgeLengthIsTheSameAtEveryThreadCount) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(300);
  sphere->SetPhiResolution(200);
  sphere->Update();
  std::vector<float> results;
  for (int threads : {1, 2, 8}) {
    vtkSMPTools::Initialize(threads);
    results.push_back(ComputeAverageEdgeLength(sphere->GetOutput(), false));
  }
  // The thread count is a global setting; 0 hands it back to VTK's default so that later tests
  // don't run at 8.
  vtkSMPTools::Initialize(0);
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0], results[2]);
}

TEST(xMeshMeasuresTest, CentroidsMasksAndRecords) {
  auto triangle = MeshOf({{0, 0, 0}, {3, 0, 0}, {0, 3, 3}}, {{0, 1, 2}});
  vtkNew<vtkPoints> centroids;
  ComputeTriangleCentroids(triangle, centroids);
  ASSERT_EQ(centroids->GetNumberOfPoints(), 1);
  EXPECT_NEAR(centroids->GetPoint(0)[0], 1, 1e-6);
  EXPECT_NEAR(centroids->GetPoint(0)[2], 1, 1e-6);

  vtkNew<vtkSphereSource> sphere;
  sphere->Update();
  // The ones show what resizing keeps: entry 0 stays 1 and the added entry 5 is 0. Old marks are
  // not cleared, so a caller who wants just the rim passes an empty mask.
  std::vector<std::uint8_t> mask(3, 1);
  MarkBoundaryPoints(sphere->GetOutput(), mask);  // closed: resized, nothing set
  ASSERT_EQ(mask.size(), size_t(sphere->GetOutput()->GetNumberOfPoints()));
  EXPECT_EQ(mask[0], 1);
  EXPECT_EQ(mask[5], 0);

  // Point 3 lies inside; its edges belong to two triangles each, while the outer edges belong to
  // one.
  auto withInner = MeshOf({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, 0.5, 0}},
                          {{0, 1, 3}, {1, 2, 3}, {2, 0, 3}});
  std::vector<std::uint8_t> rim;
  MarkBoundaryPoints(withInner, rim);
  EXPECT_EQ(rim, (std::vector<std::uint8_t>{1, 1, 1, 0}));
  InvertMask(rim);
  EXPECT_EQ(rim, (std::vector<std::uint8_t>{0, 0, 0, 1}));
  // Inversion is logical, not bitwise: 7 counts as set and becomes 0.
  std::vector<std::uint8_t> values = {0, 7, 1};
  InvertMask(values);
  EXPECT_EQ(values, (std::vector<std::uint8_t>{1, 0, 0}));

  vtkNew<vtkIdTypeArray> records;
  // Each record is 3 followed by the corner ids. Ids are not shifted by the points of earlier
  // meshes: the corner below stays 3, not 3 + 3 = 6.
  ConcatenateTriangleIds({triangle, withInner}, records);
  ASSERT_EQ(records->GetNumberOfTuples(), 4);
  EXPECT_EQ(records->GetNumberOfComponents(), 4);
  EXPECT_EQ(records->GetValue(0), 3);
  EXPECT_EQ(records->GetValue(4 + 3), 3);  // second mesh, first triangle's last corner
  // Input without triangles leaves the output as it was, so the 42 is still there.
  vtkNew<vtkIdTypeArray> untouched;
  untouched->InsertNextValue(42);
  ConcatenateTriangleIds({vtkSmartPointer<vtkPolyData>::New()}, untouched);
  EXPECT_EQ(untouched->GetNumberOfValues(), 1);
}
