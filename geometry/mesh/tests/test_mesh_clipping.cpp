// Box clipping, trimming to the neighbourhood of another mesh, the rim nearest to a point and the
// ordering of two meshes by extent.

#include "xMeshClipping.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

vtkSmartPointer<vtkPolyData> Sphere(double radius,
                                    const std::array<double, 3>& centre = {0, 0, 0}) {
  vtkNew<vtkSphereSource> source;
  source->SetRadius(radius);
  source->SetCenter(centre.data());
  source->SetThetaResolution(24);
  source->SetPhiResolution(24);
  source->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(source->GetOutput());
  return mesh;
}

vtkSmartPointer<vtkPolyData> Square(double x0, double x1, int resolution) {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(x0, x0, 0);
  plane->SetPoint1(x1, x0, 0);
  plane->SetPoint2(x0, x1, 0);
  plane->SetResolution(resolution, resolution);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

std::array<double, 6> BoundsOf(vtkPolyData* mesh) {
  std::array<double, 6> b{};
  mesh->GetBounds(b.data());
  return b;
}

}  // namespace

TEST(MeshClipping, BoxKeepsInsideOrOutsideAndCutsAlongFaces) {
  auto sphere = Sphere(1.0);
  const double upperHalf[6] = {-2, 2, -2, 2, 0, 2};
  vtkNew<xPolyData> inside;
  ClipMeshWithBox(sphere, inside, upperHalf, true);
  ASSERT_GT(inside->GetNumberOfPolys(), 0);
  EXPECT_NEAR(inside->GetBounds()[4], 0.0, 1e-6);  // cut along the face z = 0
  EXPECT_NEAR(inside->GetBounds()[5], 1.0, 1e-6);
  EXPECT_EQ(inside->GetNumberOfLines(), 0);

  vtkNew<xPolyData> outside;
  ClipMeshWithBox(sphere, outside, upperHalf, false);
  EXPECT_NEAR(outside->GetBounds()[5], 0.0, 1e-6);

  // In place: the same result as into another mesh.
  auto inPlace = Sphere(1.0);
  ClipMeshWithBox(inPlace, inPlace, upperHalf, true);
  EXPECT_EQ(inPlace->GetNumberOfPolys(), inside->GetNumberOfPolys());
  EXPECT_EQ(inPlace->GetNumberOfPoints(), inside->GetNumberOfPoints());

  // A mesh wholly inside the box, keeping the outside: empty target.
  const double all[6] = {-5, 5, -5, 5, -5, 5};
  vtkNew<xPolyData> none;
  ClipMeshWithBox(sphere, none, all, false);
  EXPECT_EQ(none->GetNumberOfPolys(), 0);
  EXPECT_EQ(none->GetNumberOfPoints(), 0);
}

TEST(MeshClipping, EmptySourceLeavesTargetAlone) {
  auto target = Sphere(1.0);
  const vtkIdType before = target->GetNumberOfPolys();
  vtkNew<vtkPolyData> empty;
  const double box[6] = {-1, 1, -1, 1, -1, 1};
  ClipMeshWithBox(empty, target, box, true);
  EXPECT_EQ(target->GetNumberOfPolys(), before);

  // An empty reference leaves the mesh to be trimmed alone too.
  const double margin = 1.0;
  ClipMeshToBoundsOf(empty, target, nullptr, &margin);
  EXPECT_EQ(target->GetNumberOfPolys(), before);
}

// The box is the reference's bounds grown by the margin on all six sides: a large mesh reaching
// far into -x is trimmed there as on every other side.
TEST(MeshClipping, TrimsToReferenceBoxOnAllSixSides) {
  struct Case {
    const char* name;
    bool withTransform;
  };
  for (const Case& c : {Case{"identity", false}, Case{"rotated and moved frame", true}}) {
    SCOPED_TRACE(c.name);
    auto reference = Sphere(1.0, {3, 2, 0});
    auto mesh = Square(-10, 10, 40);
    const auto before = BoundsOf(reference);
    vtkNew<vtkTransform> frame;
    frame->RotateZ(30);
    frame->Translate(1, -2, 0.5);
    const double margin = 1.5;
    ClipMeshToBoundsOf(reference, mesh, c.withTransform ? frame.Get() : nullptr, &margin);
    ASSERT_GT(mesh->GetNumberOfPolys(), 0);
    const auto b = BoundsOf(mesh);
    if (!c.withTransform) {
      for (int a = 0; a < 2; ++a) {
        EXPECT_NEAR(b[2 * a], before[2 * a] - margin, 1e-5);
        EXPECT_NEAR(b[2 * a + 1], before[2 * a + 1] + margin, 1e-5);
      }
    } else {
      // In the frame the trimmed square lies within the reference's grown box.
      vtkNew<xPolyData> moved;
      moved->DeepCopy(mesh);
      vtkNew<xPolyData> movedReference;
      movedReference->DeepCopy(reference);
      for (vtkPolyData* m : {static_cast<vtkPolyData*>(moved),
                             static_cast<vtkPolyData*>(movedReference)}) {
        for (vtkIdType i = 0; i < m->GetNumberOfPoints(); ++i) {
          double p[3];
          frame->TransformPoint(m->GetPoint(i), p);
          m->GetPoints()->SetPoint(i, p);
        }
        m->GetPoints()->Modified();
      }
      const auto r = BoundsOf(movedReference);
      const auto t = BoundsOf(moved);
      for (int a = 0; a < 2; ++a) {
        EXPECT_NEAR(t[2 * a], r[2 * a] - margin, 1e-4);
        EXPECT_NEAR(t[2 * a + 1], r[2 * a + 1] + margin, 1e-4);
      }
    }
    // The reference comes back where it was.
    const auto after = BoundsOf(reference);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(after[k], before[k], 1e-5);
  }
}

TEST(MeshClipping, OrderMeshesByExtentExchangesOnlyWhenTheSecondReachesFurther) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    double aCentre, bCentre;  // along x, spheres of radius 1
    bool useMax;
    bool exchanged;
  };
  const Case cases[] = {
      {"b reaches further +x", 0, 5, true, true},
      {"a reaches further +x", 5, 0, true, false},
      {"b reaches further -x", 5, 0, false, true},
      {"a reaches further -x", 0, 5, false, false},
      {"equal extents", 2, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = Sphere(1.0, {c.aCentre, 0, 0});
    auto b = Sphere(0.5, {c.bCentre, 0, 0});
    const vtkIdType aPoints = a->GetNumberOfPoints();
    OrderMeshesByExtent(a, b, 0, c.useMax);
    const double aCentreAfter = (BoundsOf(a)[0] + BoundsOf(a)[1]) / 2;
    EXPECT_NEAR(aCentreAfter, c.exchanged ? c.bCentre : c.aCentre, 1e-2);
    EXPECT_EQ(a->GetNumberOfPoints(), aPoints);  // same resolution: counts agree either way
    EXPECT_NEAR(BoundsOf(a)[1] - BoundsOf(a)[0], c.exchanged ? 1.0 : 2.0, 1e-2);
  }

  auto a = Sphere(1.0);
  OrderMeshesByExtent(a, a, 0, true);  // the same mesh twice
  EXPECT_NEAR(BoundsOf(a)[1], 1.0, 1e-2);
  auto b = Sphere(1.0, {9, 0, 0});
  OrderMeshesByExtent(a, b, 3, true);  // no such axis
  EXPECT_NEAR(BoundsOf(a)[1], 1.0, 1e-2);

  // A NaN coordinate does not count as reaching further.
  auto c = Sphere(1.0);
  auto d = Sphere(1.0);
  for (vtkIdType i = 0; i < d->GetNumberOfPoints(); ++i) d->GetPoints()->SetPoint(i, nan, nan, nan);
  OrderMeshesByExtent(c, d, 0, true);
  EXPECT_NEAR(BoundsOf(c)[1], 1.0, 1e-2);
}

TEST(MeshClipping, BoundaryLoopNearestPointPicksThatRim) {
  vtkNew<vtkAppendPolyData> append;
  auto near = Square(0, 1, 4);
  auto far = Square(10, 12, 4);
  append->AddInputData(near);
  append->AddInputData(far);
  append->Update();
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  const float point[3] = {11, 13, 0};
  BoundaryLoopNearestPoint(append->GetOutput(), loop, point);
  ASSERT_GE(loop->GetNumberOfPoints(), 16);
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    EXPECT_GE(loop->GetPoint(i)[0], 10.0 - 1e-6);
  }

  // A closed mesh has no rim: the points stay as they were.
  vtkNew<vtkPoints> kept;
  kept->InsertNextPoint(7, 7, 7);
  BoundaryLoopNearestPoint(Sphere(1.0), kept, point);
  ASSERT_EQ(kept->GetNumberOfPoints(), 1);
  EXPECT_EQ(kept->GetPoint(0)[0], 7.0);
}
