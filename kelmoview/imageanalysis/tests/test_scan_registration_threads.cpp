// Best fit's work on VTK's worker threads: the patch cut's point and cell passes (on a finely
// triangulated, moved sphere with overlapping boxes it keeps exactly the cells a plain loop keeps,
// every point of the cell inside one box, each once, with the points moved) and the fit's
// closest-point searches.

#include "ScanRegistration.h"
#include "SurfaceClosestPoints.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using vl::registration::Point3;

TEST(ScanRegistrationThreads, PatchCutKeepsTheCellsAPlainLoopKeeps) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(10.0);
  sphere->SetThetaResolution(300);
  sphere->SetPhiResolution(300);
  sphere->Update();
  vtkPolyData* scan = sphere->GetOutput();
  vtkNew<vtkTransform> move;
  move->Translate(5.0, -3.0, 2.0);
  move->RotateZ(30.0);
  vtkMatrix4x4* matrix = move->GetMatrix();
  // Two overlapping boxes and one apart, around moved surface points.
  const std::vector<Point3> centres = {{15.0, -3.0, 2.0}, {14.0, -1.0, 2.0}, {5.0, -3.0, 12.0}};
  constexpr double kHalf = 2.5;

  auto movedPoint = [&](vtkIdType id, double out[3]) {
    double p[4] = {0, 0, 0, 1};
    scan->GetPoint(id, p);
    double q[4];
    matrix->MultiplyPoint(p, q);
    for (int i = 0; i < 3; ++i) out[i] = q[i];
  };
  vtkIdType keptCells = 0;
  std::vector<char> used(size_t(scan->GetNumberOfPoints()), 0);
  double sum[3] = {0, 0, 0};
  vtkCellArray* polys = scan->GetPolys();
  polys->InitTraversal();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  while (polys->GetNextCell(count, ids)) {
    bool kept = false;
    for (const Point3& c : centres) {
      bool inside = true;
      for (vtkIdType k = 0; k < count && inside; ++k) {
        double p[3];
        movedPoint(ids[k], p);
        for (int a = 0; a < 3; ++a) inside = inside && std::abs(p[a] - c[size_t(a)]) <= kHalf;
      }
      kept = kept || inside;
    }
    if (!kept) continue;
    ++keptCells;
    for (vtkIdType k = 0; k < count; ++k) used[size_t(ids[k])] = 1;
  }
  vtkIdType usedPoints = 0;
  for (vtkIdType i = 0; i < scan->GetNumberOfPoints(); ++i) {
    if (!used[size_t(i)]) continue;
    ++usedPoints;
    double p[3];
    movedPoint(i, p);
    for (int a = 0; a < 3; ++a) sum[a] += p[a];
  }
  ASSERT_GT(keptCells, 1000);

  for (int run = 0; run < 3; ++run) {
    vtkSmartPointer<vtkPolyData> patches = vl::registration::CutScanPatches(scan, matrix, centres, kHalf);
    EXPECT_EQ(patches->GetNumberOfCells(), keptCells);
    ASSERT_EQ(patches->GetNumberOfPoints(), usedPoints);
    double ours[3] = {0, 0, 0};
    for (vtkIdType i = 0; i < patches->GetNumberOfPoints(); ++i) {
      double p[3];
      patches->GetPoint(i, p);
      for (int a = 0; a < 3; ++a) ours[a] += p[a];
    }
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(ours[a], sum[a], 1e-6 * std::abs(sum[a]) + 1e-6);
  }
}

// Best fit asks for its points' closest points on worker threads: on a sphere the fit, moved off
// by a known turn and shift, comes back to it, and the same search asked from many threads at
// once answers what one thread answers.
TEST(ScanRegistrationThreads, BestFitSearchesClosestPointsOnWorkerThreads) {
  vtkNew<vtkSphereSource> target;
  target->SetRadius(10.0);
  target->SetThetaResolution(60);
  target->SetPhiResolution(40);
  target->Update();
  vtkNew<vtkSphereSource> patch;  // a cap of a finer sphere on the same surface
  patch->SetRadius(10.0);
  patch->SetThetaResolution(200);
  patch->SetPhiResolution(200);
  patch->SetEndPhi(60.0);
  patch->Update();
  vtkNew<vtkTransform> off;
  off->RotateY(2.0);
  off->Translate(0.3, -0.2, 0.1);
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputConnection(patch->GetOutputPort());
  move->SetTransform(off);
  move->Update();
  vtkSmartPointer<vtkMatrix4x4> fit = vl::registration::BestFitMatrix(move->GetOutput(), target->GetOutput());
  ASSERT_NE(fit, nullptr);
  // The cap's points land back on the sphere: within the coarse target's chord error.
  vtkNew<vtkTransform> fitted;
  fitted->SetMatrix(fit);
  double worst = 0.0;
  for (vtkIdType i = 0; i < move->GetOutput()->GetNumberOfPoints(); i += 97) {
    double p[3], q[3];
    move->GetOutput()->GetPoint(i, p);
    fitted->TransformPoint(p, q);
    worst = std::max(worst, std::abs(std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]) - 10.0));
  }
  EXPECT_LT(worst, 0.05);

  const vl::registration::SurfaceClosestPoints surface(target->GetOutput());
  constexpr int kQueries = 4000;
  std::vector<double> serial(3 * kQueries), parallel(3 * kQueries);
  const auto query = [](int n, double p[3]) {
    p[0] = 14.0 * std::sin(n * 0.37);
    p[1] = 13.0 * std::cos(n * 0.11);
    p[2] = 12.0 * std::sin(n * 0.07 + 1.0);
  };
  for (int n = 0; n < kQueries; ++n) {
    double p[3];
    query(n, p);
    surface.Closest(p, &serial[3 * size_t(n)]);
  }
  vtkSMPTools::For(0, kQueries, 8, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType n = begin; n < end; ++n) {
      double p[3];
      query(int(n), p);
      surface.Closest(p, &parallel[3 * size_t(n)]);
    }
  });
  EXPECT_EQ(parallel, serial);
}

}  // namespace
