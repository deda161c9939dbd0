// The point-loop kernels: a byte mask becomes signs, and marking nearest points
// sets exactly the points some query is nearest to, however many queries meet on one of them;
// the projection leaves a point alone when the locator holds no surface.
#include "vtkCellLocator2.h"
#include "vtkStaticPointLocator2.h"
#include "xPointLoopKernels.h"
#include "xThreadSlotPool.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <cstdint>
#include <vector>

TEST(PointLoopKernels, AMaskBecomesSigns) {
  const std::vector<std::uint8_t> mask{0, 1, 255, 0, 7};
  std::vector<float> out(mask.size(), 0.0f);
  vtkSMPTools::For(0, static_cast<vtkIdType>(mask.size()), 1, MaskToSignKernel{mask.data(), out.data()});
  EXPECT_EQ(out, (std::vector<float>{-1, 1, 1, -1, 1}));
}

TEST(PointLoopKernels, MarkingSetsExactlyTheNearestPoints) {
  // A 10 x 10 grid of unit spacing; the queries sit near every third grid point, many per point.
  vtkNew<vtkPoints> grid;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) grid->InsertNextPoint(x, y, 0);
  vtkNew<vtkPolyData> cloud;
  cloud->SetPoints(grid);
  vtkNew<vtkStaticPointLocator2> locator;
  locator->SetDataSet(cloud);
  locator->BuildLocator();
  std::vector<float> queries;
  std::vector<bool> marked(100, false);
  for (int id = 0; id < 100; id += 3) {
    marked[id] = true;
    for (int k = 0; k < 50; ++k) {
      queries.push_back(static_cast<float>(id % 10) + 0.004f * (k % 7) - 0.012f);
      queries.push_back(static_cast<float>(id / 10) - 0.003f * (k % 5));
      queries.push_back(0.2f);
    }
  }
  std::vector<float> values(100, 0.5f);
  vtkSMPTools::For(0, static_cast<vtkIdType>(queries.size() / 3), 7,
                   MarkNearestPointsKernel{queries.data(), locator, values.data()});
  for (int id = 0; id < 100; ++id) EXPECT_EQ(values[id], marked[id] ? -1.0f : 0.5f) << id;
}

TEST(PointLoopKernels, AProjectionOntoNoSurfaceLeavesThePoints) {
  vtkNew<vtkPolyData> empty;
  empty->SetPoints(vtkNew<vtkPoints>());
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(empty);
  locator->BuildLocator();
  xThreadSlotPool pool;
  std::vector<float> points{1, 2, 3, 4, 5, 6};
  ProjectPointsKernel(points.data(), 2, nullptr, locator, &pool, nullptr)(0, 2);
  EXPECT_EQ(points, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}
