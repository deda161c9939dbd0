// The mesh label's loop operations against VTK: a loop snapped onto a placed sphere lies on its
// surface as vtkCellLocator finds it, with the outward normal there, and the closest label point
// of every query point is the one vtkStaticPointLocator finds.
#include "../MeshLabelFixtures.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkCellLocator.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

std::shared_ptr<xMeshLabel> PlacedSphere(vtkTransform* placement) {
  auto label = std::make_shared<xMeshLabel>("crown", 2, 1, SphereMesh(5, 48), false);
  placement->Translate(3, -2, 10);
  placement->RotateX(30);
  label->SetTransform(placement->GetMatrix());
  return label;
}

// VTK's cell locator over the label's placed mesh (the world surface the loops must lie on).
vtkSmartPointer<vtkCellLocator> WorldLocator(xMeshLabel& label) {
  auto world = vtkSmartPointer<vtkPolyData>::New();
  label.GetWorldMesh(world);
  auto locator = vtkSmartPointer<vtkCellLocator>::New();
  locator->SetDataSet(world);
  locator->BuildLocator();
  // The locator keeps the mesh alive through its data set.
  return locator;
}

// How far the point lies from the surface the locator holds.
double SurfaceDistance(vtkCellLocator* locator, const double p[3]) {
  double closest[3], d2 = 0;
  vtkIdType cell = -1;
  int sub = 0;
  locator->FindClosestPoint(p, closest, cell, sub, d2);
  return std::sqrt(d2);
}

// The ring of n points at radius r(k) and height z in the sphere's frame, placed.
template <typename Radius>
void PlacedRing(vtkPoints* loop, vtkTransform* placement, int n, double z, Radius r) {
  for (int k = 0; k < n; ++k) {
    const double a = 2 * vtkMath::Pi() * k / n;
    double p[3] = {r(k) * std::cos(a), r(k) * std::sin(a), z}, q[3];
    placement->TransformPoint(p, q);
    loop->InsertNextPoint(q);
  }
}

}  // namespace

TEST(MeshLabelLoopsPeer, SnappedLoopLiesOnTheSurfaceWithItsNormal) {
  vtkNew<vtkTransform> placement;
  auto label = PlacedSphere(placement);
  const vtkSmartPointer<vtkCellLocator> peer = WorldLocator(*label);

  // A ring at 1.2 above the equator's radius, in the sphere's frame, then placed; one point far off.
  vtkNew<vtkPoints> loop;
  PlacedRing(loop, placement, 40, 0.5, [](int) { return 6.2; });
  const double far[3] = {100, 100, 100};
  loop->InsertNextPoint(far);
  vtkNew<vtkFloatArray> normals;
  label->SnapLoopToSurface(loop, normals);
  ASSERT_EQ(normals->GetNumberOfTuples(), 41);
  const double* centre = placement->TransformPoint(0, 0, 0);
  const double c[3] = {centre[0], centre[1], centre[2]};
  for (vtkIdType i = 0; i < 40; ++i) {
    double p[3];
    loop->GetPoint(i, p);
    ASSERT_LT(SurfaceDistance(peer, p), 1e-4) << i;
    double n[3], radial[3];
    normals->GetTuple(i, n);
    vtkMath::Subtract(p, c, radial);
    vtkMath::Normalize(radial);
    EXPECT_GT(vtkMath::Dot(n, radial), 0.99) << "outward, placed with the sphere";
  }
  double last[3];
  loop->GetPoint(40, last);
  EXPECT_EQ(last[0], 100) << "nothing within 2: the point stays";
}

TEST(MeshLabelLoopsPeer, ClosestIdsMatchVtkStaticPointLocator) {
  vtkNew<vtkTransform> placement;
  auto label = PlacedSphere(placement);
  vtkNew<vtkStaticPointLocator> peer;
  peer->SetDataSet(label->GetMesh());
  peer->BuildLocator();
  vtkNew<vtkPoints> query;
  for (int k = 0; k < 500; ++k) {
    const double local[3] = {7 * std::sin(0.37 * k), 6 * std::cos(0.11 * k), 5 * std::sin(0.05 * k + 1)};
    query->InsertNextPoint(placement->TransformPoint(local));
  }
  std::vector<vtkIdType> ids;
  label->FindClosestPointIds(query, ids, true);
  ASSERT_EQ(ids.size(), 500u);
  for (vtkIdType k = 0; k < 500; ++k) {
    double world[3], local[3];
    query->GetPoint(k, world);
    placement->GetInverse()->TransformPoint(world, local);
    const vtkIdType expected = peer->FindClosestPoint(local);
    double a[3], b[3];
    label->GetMesh()->GetPoint(ids[size_t(k)], a);
    label->GetMesh()->GetPoint(expected, b);
    // Ties may pick either point; the distances are the same.
    EXPECT_NEAR(vtkMath::Distance2BetweenPoints(a, local), vtkMath::Distance2BetweenPoints(b, local), 1e-9) << k;
  }
  vtkNew<vtkIdList> list;
  label->FindClosestPointIds(query, list, true);
  ASSERT_EQ(list->GetNumberOfIds(), 500);
  EXPECT_EQ(list->GetId(17), ids[17]);
  xMeshLabel empty("empty", 2, 2, nullptr, false);
  empty.FindClosestPointIds(query, ids, true);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), -1), 500);
}

TEST(MeshLabelLoopsPeer, MappedPointSequenceIsSmoothAndOnTheSurface) {
  vtkNew<vtkTransform> placement;
  auto label = PlacedSphere(placement);
  const vtkSmartPointer<vtkCellLocator> peer = WorldLocator(*label);
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  PlacedRing(loop, placement, 60, 0.5, [](int k) { return 5.5 + (k % 2 ? 0.4 : 0.0); });
  label->MapPointsWithTransform(loop, 1, 3, true);
  for (vtkIdType i = 0; i < 60; ++i) {
    double p[3];
    loop->GetPoint(i, p);
    ASSERT_LT(SurfaceDistance(peer, p), 1e-4) << i;
  }
}

TEST(MeshLabelLoopsPeer, StripAlongALoopIsAClosedWallAcrossTheSurface) {
  vtkNew<vtkTransform> placement;
  auto label = PlacedSphere(placement);
  vtkNew<vtkPoints> loop;
  PlacedRing(loop, placement, 40, 0, [](int) { return 5.0; });
  auto strip = vtkSmartPointer<vtkPolyData>::New();
  label->BuildStripAlongLoop(loop, strip, 1.0f);
  ASSERT_EQ(strip->GetNumberOfPoints(), 80) << "two ribbon points per loop point";
  EXPECT_EQ(strip->GetNumberOfPolys(), 2 * 39 + 2) << "the ribbon and the two closing triangles";
  // The wall stands across the surface: its points lie the width (the ribbon's half-width) in
  // and out along the radius.
  const double* c = placement->TransformPoint(0, 0, 0);
  const double centre[3] = {c[0], c[1], c[2]};
  for (vtkIdType i = 0; i < strip->GetNumberOfPoints(); ++i) {
    double p[3];
    strip->GetPoint(i, p);
    const double r = std::sqrt(vtkMath::Distance2BetweenPoints(p, centre));
    EXPECT_NEAR(std::abs(r - 5.0), 1.0, 0.05) << i;
  }
}

