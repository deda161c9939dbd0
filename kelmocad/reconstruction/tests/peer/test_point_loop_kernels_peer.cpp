// The emergence profile's nearest-point and projection kernels, run in parallel over points
// around libcgal-demo's elephant placed by a rigid transform, answer what VTK's own locators
// answer for each point (vtkKdTreePointLocator, vtkCellLocator).
// The SMP header comes before Qt's: the TBB backend has a member named as Qt's emit keyword.
#include <vtkSMPTools.h>

#include "../../../../geometry/tests/peer/xArchivedMeshes.h"
#include "vtkCellLocator2.h"
#include "xMeshLabel.h"
#include "xPointLoopKernels.h"
#include "xThreadSlotPool.h"

#include <gtest/gtest.h>

#include <vtkCellLocator.h>
#include <vtkGenericCell.h>
#include <vtkKdTreePointLocator.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkMinimalStandardRandomSequence.h>
#include <vtkTransform.h>

#include <memory>
#include <vector>

namespace {

struct PlacedElephant {
  QTemporaryDir dir;
  vtkSmartPointer<xPolyData> mesh;
  vtkNew<vtkTransform> place;  // local to world
  std::vector<float> world;    // query points scattered about the placed mesh

  PlacedElephant() {
    mesh = vltest::ReadArchivedOff(dir, "elephant.off");
    if (!mesh) return;
    place->PostMultiply();
    place->RotateWXYZ(35, 1, 2, 0.5);
    place->Translate(3, -2, 7);
    double b[6];
    mesh->GetBounds(b);
    vtkNew<vtkMinimalStandardRandomSequence> random;
    random->SetSeed(17);
    for (int i = 0; i < 4000; ++i) {
      double local[3], w[3];
      for (int k = 0; k < 3; ++k) {
        const double pad = 0.2 * (b[2 * k + 1] - b[2 * k]);
        local[k] = random->GetRangeValue(b[2 * k] - pad, b[2 * k + 1] + pad);
        random->Next();
      }
      place->TransformPoint(local, w);
      for (double v : w) world.push_back(static_cast<float>(v));
    }
  }
  vtkIdType Count() const { return static_cast<vtkIdType>(world.size() / 3); }
  void Local(vtkIdType i, double out[3]) const {
    const double w[3] = {world[3 * i], world[3 * i + 1], world[3 * i + 2]};
    place->GetLinearInverse()->TransformPoint(w, out);
  }
};

}  // namespace

TEST(PointLoopKernelsPeer, NearestIdsAndProjectionsAreVtksOwnOnARealMesh) {
  PlacedElephant e;
  ASSERT_TRUE(e.mesh) << "libcgal-demo's elephant.off";
  const vtkIdType n = e.Count();

  // Nearest points of the label, from world and from local positions.
  auto label = std::make_shared<xMeshLabel>(QString("elephant"), 3, 1, e.mesh, false);
  label->SetTransform(e.place->GetMatrix());
  vtkNew<vtkKdTreePointLocator> kd;
  kd->SetDataSet(e.mesh);
  kd->BuildLocator();
  std::vector<float> local(e.world.size());
  for (vtkIdType i = 0; i < n; ++i) {
    double l[3];
    e.Local(i, l);
    for (int k = 0; k < 3; ++k) local[3 * i + k] = static_cast<float>(l[k]);
  }
  for (const bool inWorld : {true, false}) {
    std::vector<vtkIdType> ids(n, -2);
    const NearestPointIdsKernel kernel{inWorld ? e.world.data() : local.data(), label.get(), inWorld, ids.data()};
    vtkSMPTools::For(0, n, 64, kernel);
    int same = 0;
    for (vtkIdType i = 0; i < n; ++i) {
      const double q[3] = {local[3 * i], local[3 * i + 1], local[3 * i + 2]};
      const vtkIdType expected = kd->FindClosestPoint(q);
      if (ids[i] == expected) {
        ++same;
        continue;
      }
      // A tie decided the other way must still be as near.
      double a[3], b[3];
      ASSERT_GE(ids[i], 0);
      e.mesh->GetPoint(ids[i], a);
      e.mesh->GetPoint(expected, b);
      EXPECT_NEAR(vtkMath::Distance2BetweenPoints(a, q), vtkMath::Distance2BetweenPoints(b, q), 1e-6) << i;
    }
    EXPECT_GT(same, n * 99 / 100) << (inWorld ? "world" : "local");
  }

  // Projection: world -> local, onto the surface, back to the world.
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(e.mesh);
  locator->BuildLocator();
  vtkNew<vtkCellLocator> reference;
  reference->SetDataSet(e.mesh);
  reference->BuildLocator();
  vtkNew<vtkTransform> toLocal;
  toLocal->SetMatrix(e.place->GetLinearInverse()->GetMatrix());
  xThreadSlotPool pool;
  std::vector<float> projected = e.world;
  vtkSMPTools::For(0, n, 64, ProjectPointsKernel(projected.data(), n, toLocal, locator, &pool, e.place));
  double worst = 0.0;
  for (vtkIdType i = 0; i < n; ++i) {
    double q[3], closest[3], expected[3];
    e.Local(i, q);
    vtkIdType cell = -1;
    int sub = 0;
    double d2 = 0;
    reference->FindClosestPoint(q, closest, cell, sub, d2);
    e.place->TransformPoint(closest, expected);
    const double got[3] = {projected[3 * i], projected[3 * i + 1], projected[3 * i + 2]};
    worst = std::max(worst, std::sqrt(vtkMath::Distance2BetweenPoints(got, expected)));
  }
  EXPECT_LT(worst, 1e-4);

  // Indices past n wrap round to the points again: a second pass leaves surface points in place.
  std::vector<float> again = projected;
  ProjectPointsKernel(again.data(), n, toLocal, locator, &pool, e.place)(n, 2 * n);
  for (vtkIdType i = 0; i < 3 * n; ++i) ASSERT_NEAR(again[i], projected[i], 1e-4) << i;
}
