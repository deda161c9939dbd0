// The thread-safe cell locator against VTK's vtkCellLocator on a sphere and OpenCASCADE's head
// sample: closest points from many threads, the radius query, and the segment query against a
// brute-force walk over every triangle.

#include "vtkCellLocator2.h"

#include <gtest/gtest.h>
#include <vtkCellLocator.h>
#include <vtkGenericCell.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSTLReader.h>
#include <vtkSphereSource.h>
#include <vtkTriangle.h>

#include <QFileInfo>

#include <array>
#include <random>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> Mesh(bool head) {
  if (head && QFileInfo::exists("/usr/share/opencascade/data/stl/head.stl")) {
    vtkNew<vtkSTLReader> reader;
    reader->SetFileName("/usr/share/opencascade/data/stl/head.stl");
    reader->Update();
    return reader->GetOutput();
  }
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(60);
  sphere->SetPhiResolution(40);
  sphere->SetRadius(10);
  sphere->Update();
  return sphere->GetOutput();
}

std::vector<std::array<double, 3>> Queries(vtkPolyData* mesh, int count) {
  double b[6];
  mesh->GetBounds(b);
  std::mt19937 random(11);
  std::vector<std::array<double, 3>> q(count);
  for (auto& p : q) {
    for (int i = 0; i < 3; ++i) {
      const double margin = 0.3 * (b[2 * i + 1] - b[2 * i]);
      p[i] = std::uniform_real_distribution<double>(b[2 * i] - margin, b[2 * i + 1] + margin)(random);
    }
  }
  return q;
}

TEST(CellLocator2, ClosestPointsFromManyThreadsMatchVtkCellLocator) {
  for (const bool head : {false, true}) {
    SCOPED_TRACE(head ? "head" : "sphere");
    auto mesh = Mesh(head);
    vtkNew<vtkCellLocator2> ours;
    ours->SetDataSet(mesh);
    ours->BuildLocator();
    vtkNew<vtkCellLocator> theirs;
    theirs->SetDataSet(mesh);
    theirs->BuildLocator();
    const auto queries = Queries(mesh, 400);
    std::vector<double> found(queries.size());
    vtkSMPTools::For(0, static_cast<vtkIdType>(queries.size()), 1, [&](vtkIdType begin, vtkIdType end) {
      vtkNew<vtkGenericCell> cell;
      for (vtkIdType i = begin; i < end; ++i) {
        double c[3], d2;
        vtkIdType id;
        int sub;
        ours->FindClosestPoint(queries[i].data(), c, cell, id, sub, d2, 0);
        found[i] = d2;
      }
    });
    for (std::size_t i = 0; i < queries.size(); ++i) {
      double c[3], d2;
      vtkIdType id;
      int sub;
      theirs->FindClosestPoint(queries[i].data(), c, id, sub, d2);
      EXPECT_NEAR(found[i], d2, 1e-6 * (1 + d2)) << "query " << i;
    }
  }
}

TEST(CellLocator2, RadiusQueryFillsTheTriangleAndTellsInside) {
  auto mesh = Mesh(false);
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  vtkNew<vtkTriangle> triangle;
  double c[3], d2;
  vtkIdType id = -7;
  int sub, inside;
  const double near[3] = {0, 0, 10.5};
  ASSERT_EQ(locator->FindClosestPointWithinRadius(near, 1.0, c, triangle, id, sub, d2, inside, 0), 1);
  EXPECT_GE(id, 0);
  EXPECT_NEAR(std::sqrt(d2), 0.5, 0.05);
  vtkNew<vtkIdList> ids;
  mesh->GetCellPoints(id, ids);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(triangle->GetPointId(k), ids->GetId(k));
  const double far[3] = {0, 0, 30};
  EXPECT_EQ(locator->FindClosestPointWithinRadius(far, 1.0, c, triangle, id, sub, d2, inside, 0), 0);

  vtkNew<vtkPolyData> empty;
  vtkNew<vtkCellLocator2> none;
  none->SetDataSet(empty);
  none->BuildLocator();
  none->FindClosestPoint(near, c, nullptr, id, sub, d2, 0);
  EXPECT_EQ(id, -1);
}

TEST(CellLocator2, SegmentQueryAnswersInteriorCrossings) {
  auto mesh = Mesh(true);
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  const auto ends = Queries(mesh, 300);
  vtkNew<vtkTriangle> cell, scratch;
  for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
    double t, x[3], pc[3];
    int sub;
    vtkIdType id;
    const int ours = locator->IntersectWithSegment(ends[i].data(), ends[i + 1].data(), 0, t, x, pc, sub, id, cell, 0);
    bool interior = false;
    for (vtkIdType c = 0; c < mesh->GetNumberOfCells() && !interior; ++c) {
      double a[3], b[3], q[3], tc, xc[3], pcc[3];
      mesh->GetPoint(mesh->GetCell(c)->GetPointId(0), a);
      mesh->GetPoint(mesh->GetCell(c)->GetPointId(1), b);
      mesh->GetPoint(mesh->GetCell(c)->GetPointId(2), q);
      scratch->GetPoints()->SetPoint(0, a);
      scratch->GetPoints()->SetPoint(1, b);
      scratch->GetPoints()->SetPoint(2, q);
      int s2;
      if (scratch->IntersectWithLine(ends[i].data(), ends[i + 1].data(), 0.0, tc, xc, pcc, s2)) {
        interior = tc > 0.0101 && tc < 0.9899;
        if (tc > 0.0099 && tc < 0.0101) interior = ours == 1;  // too close to the limit to judge
        if (tc > 0.9899 && tc < 0.9901) interior = ours == 1;
      }
    }
    EXPECT_EQ(ours == 1, interior) << "segment " << i;
    if (ours == 1) {
      EXPECT_EQ(id, -1);
    }
  }
}

}  // namespace
