// Quadric edge collapse against VTK's vtkQuadricDecimation: triangle count near the target,
// surface error of the same order, open borders and locked points exactly kept.

#include <gtest/gtest.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkQuadricDecimation.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshFilterRunner.h"
#include "xPolyData.h"

namespace {

// A resolution of n gives 2 * n * (n - 2) triangles, the poles counting among the n rows: 28320
// for 120 and 160 for 10. The deep copy leaves the caller with a mesh that does not depend on the
// source filter.
vtkSmartPointer<xPolyData> Sphere(int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->SetRadius(10);
  sphere->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

// Largest distance of the mesh's points from the sphere of radius 10.
double RadialError(vtkPolyData* mesh) {
  // Only the vertices are measured, not the sag of the flat triangles between them. An empty mesh
  // yields 0, so this figure means something only beside a check of the triangle count.
  double worst = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    const double* p = mesh->GetPoint(i);
    worst = std::max(worst, std::fabs(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 10));
  }
  return worst;
}

using Key = std::tuple<float, float, float>;

// Rims are compared by position, since point ids need not survive a decimation. The set also makes
// the order of the loops and repeated points irrelevant.
std::set<Key> BoundaryPoints(vtkPolyData* mesh) {
  auto loops = vtkSmartPointer<xPolyData>::New();
  ExtractBoundaryLoops(mesh, loops);
  std::set<Key> keys;
  for (vtkIdType i = 0; i < loops->GetNumberOfPoints(); ++i) {
    const double* p = loops->GetPoint(i);
    // GetPoint widens to double. Narrowing again restores a coordinate stored as float exactly, so
    // the keys can be compared without a tolerance.
    keys.insert({float(p[0]), float(p[1]), float(p[2])});
  }
  return keys;
}

}  // namespace

TEST(xMeshDecimationTest, SphereAgainstVtkQuadricDecimation) {
  auto mesh = Sphere(120);
  // Taken now because the last call of this test overwrites the mesh, while its check still refers
  // to the original count.
  const vtkIdType before = mesh->GetNumberOfPolys();
  vtkNew<vtkQuadricDecimation> reference;
  reference->SetInputData(mesh);
  reference->SetTargetReduction(0.9);
  reference->Update();

  auto target = vtkSmartPointer<xPolyData>::New();
  DecimateMesh(mesh, target, 0.9f, nullptr, false, "Mesh Simplify", 5.f);
  const double kept = double(target->GetNumberOfPolys());
  // Removing 0.9 of 28320 triangles should leave about 2832; the tolerance allows 566 either way.
  EXPECT_NEAR(kept, 0.1 * before, 0.02 * before);
  EXPECT_NEAR(kept, double(reference->GetOutput()->GetNumberOfPolys()), 0.03 * before);
  EXPECT_FALSE(HasBoundaryEdges(target));  // still closed
  // The floor of 0.05, half a percent of the radius, keeps the limit from becoming too tight when
  // the reference's own error is tiny.
  EXPECT_LE(RadialError(target), std::max(2 * RadialError(reference->GetOutput()), 0.05));

  DecimateMesh(mesh, mesh, 0.5f, nullptr, false, "Mesh Simplify", 5.f);  // in place
  EXPECT_NEAR(double(mesh->GetNumberOfPolys()), 0.5 * before, 0.02 * before);
}

TEST(xMeshDecimationTest, OpenBorderAndLockedPointsStayExactly) {
  vtkNew<vtkPlaneSource> plane;
  // 40 by 40 quads give 41 by 41 points and, once split, 3200 triangles on a unit square centred
  // at the origin.
  plane->SetResolution(40, 40);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto grid = vtkSmartPointer<xPolyData>::New();
  grid->DeepCopy(triangles->GetOutput());
  // A bump so the interior has shape.
  float* p = GetPointsPointer(grid);
  // Coordinates are packed as x, y, z, so 3 * i + 2 is the height. The bump is 0.1 high at the
  // centre and fades to about 0.0007 at the middle of a side, so the rim is lifted slightly as
  // well.
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i) {
    p[3 * i + 2] = 0.1f * std::exp(-20.f * (p[3 * i] * p[3 * i] + p[3 * i + 1] * p[3 * i + 1]));
  }
  // Must follow the bump, which moves rim points too; keys taken from the flat grid would not
  // match afterwards.
  const std::set<Key> border = BoundaryPoints(grid);
  auto free = vtkSmartPointer<xPolyData>::New();
  DecimateMesh(grid, free, 0.75f, nullptr, false, "Mesh Simplify", 5.f);
  // The target is 800 of 3200 triangles, but a rim of 160 fixed points may hold the result above
  // that, so the test asks only for fewer than 1600.
  EXPECT_LT(free->GetNumberOfPolys(), grid->GetNumberOfPolys() / 2);
  EXPECT_EQ(BoundaryPoints(free), border);

  // With a mask only the masked points are locked: point 0 (a corner) and the centre stay.
  std::vector<std::uint8_t> mask(size_t(grid->GetNumberOfPoints()), 0);
  // Points run row by row with 41 to a row, so row 20, column 20 is id 840, the top of the bump.
  const vtkIdType centre = 20 * 41 + 20;
  mask[0] = mask[size_t(centre)] = 1;
  auto locked = vtkSmartPointer<xPolyData>::New();
  DecimateMesh(grid, locked, 0.75f, mask.data(), false, "Mesh Simplify", 5.f);
  std::set<Key> points;
  for (vtkIdType i = 0; i < locked->GetNumberOfPoints(); ++i) {
    const double* q = locked->GetPoint(i);
    points.insert({float(q[0]), float(q[1]), float(q[2])});
  }
  // The ids refer to the input grid. Each point is looked up in the result by exact position, so
  // even a slight move would fail.
  for (vtkIdType id : {vtkIdType(0), centre}) {
    const double* q = grid->GetPoint(id);
    EXPECT_EQ(points.count({float(q[0]), float(q[1]), float(q[2])}), 1u) << id;
  }
}

TEST(xMeshDecimationTest, NothingToDoAndTheJobRunner) {
  auto mesh = Sphere(10);
  auto target = vtkSmartPointer<xPolyData>::New();
  // With no reduction asked for, the target must still receive the whole mesh.
  DecimateMesh(mesh, target, 0.f, nullptr, false, "Mesh Simplify", 5.f);
  EXPECT_EQ(target->GetNumberOfPolys(), mesh->GetNumberOfPolys());
  auto empty = vtkSmartPointer<xPolyData>::New();
  const vtkMTimeType before = target->GetMTime();
  DecimateMesh(empty, target, 0.5f, nullptr, false, "Mesh Simplify", 5.f);
  // An unchanged modification time shows that an empty source does not touch the target at all;
  // comparing counts would miss a rewrite with equal contents.
  EXPECT_EQ(target->GetMTime(), before);

  std::string seen;
  // The runner has to call the task itself, otherwise the target would keep its full triangle
  // count and the last check would fail.
  SetMeshJobRunner([&seen](const std::function<void()>& task, const std::string& title) {
    seen = title;
    task();
  });
  DecimateMesh(mesh, target, 0.5f, nullptr, true, "Mesh Simplify", 5.f);
  // The runner is shared state and holds a reference to the local string, so it is cleared before
  // that string goes out of scope.
  SetMeshJobRunner({});
  EXPECT_EQ(seen, "Mesh Simplify");
  EXPECT_LT(target->GetNumberOfPolys(), mesh->GetNumberOfPolys());
}
