// The collision test of placed mesh objects against VTK's collision detection filter on the same
// pairs, handed the same meshes and actor matrices: both must agree whether the meshes touch.

#include "../MeshTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkCollisionDetectionFilter.h>
#include <vtkSphereSource.h>

#include <random>
#include <string>
#include <vector>

using meshtest::Cube;
using meshtest::Object;

namespace {

// The facets lie on or inside the true radius, which does not disturb the comparison: both
// collision tests get this same mesh, so neither relies on an exact sphere.
vtkSmartPointer<vtkPolyData> Sphere(double radius) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(16);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

// Gives 1 or 0 so the result compares directly with Collides. The filter intersects surface
// triangles, so a mesh wholly inside the other without touching its surface counts as 0, for
// example the 1.0 cube in the middle of the 2.5 cube.
int Reference(TPolyObjectVTK* a, TPolyObjectVTK* b) {
  vtkNew<vtkMatrix4x4> m0, m1;
  m0->DeepCopy(a->GetActor()->GetMatrix());
  m1->DeepCopy(b->GetActor()->GetMatrix());
  vtkNew<vtkCollisionDetectionFilter> filter;
  // One contact settles the yes or no answer, so the search may stop there.
  filter->SetCollisionModeToFirstContact();
  filter->SetInputData(0, a->GetPolyData());
  filter->SetInputData(1, b->GetPolyData());
  filter->SetMatrix(0, m0);
  filter->SetMatrix(1, m1);
  filter->Update();
  return filter->GetContactsOutput()->GetNumberOfPoints() > 0 ? 1 : 0;
}

}  // namespace

TEST(TPolyObjectVTKPeer, CollidesAgreesWithVTKsCollisionFilter) {
  vltest::App();
  struct Shape {
    const char* name;
    vtkSmartPointer<vtkPolyData> mesh;
  };
  const std::vector<Shape> shapes = {{"cube", Cube(1.0)}, {"long cube", Cube(2.5)}, {"sphere", Sphere(0.8)}};
  // The fixed seed repeats the same draws on every run of a build, so the trial number in the
  // trace leads back to a failing placement.
  std::mt19937 random(20261217);
  std::uniform_real_distribution<double> offset(-2.2, 2.2), angle(-180, 180), direction(-1, 1);
  int contacts = 0, total = 0;
  for (const Shape& first : shapes)
    for (const Shape& second : shapes)
      for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(std::string(first.name) + " / " + second.name + " #" + std::to_string(trial));
        // Quartering keeps the first object within 0.55 of the origin per axis, while the second
        // ranges over 2.2.
        auto a = Object(first.mesh, offset(random) / 4, offset(random) / 4, offset(random) / 4);
        auto b = Object(second.mesh, offset(random), offset(random), offset(random));
        // One axis component is fixed at 1 in both rotations, so the random axis can never have
        // zero length.
        a->RotateWXYZ(angle(random), direction(random), direction(random), 1, nullptr);
        const double centre[3] = {offset(random) / 2, offset(random) / 2, offset(random) / 2};
        b->RotateWXYZ(angle(random), 1, direction(random), direction(random), centre);
        const int expected = Reference(a.get(), b.get());
        // Asked both ways round, since the answer must not depend on which object is the caller.
        EXPECT_EQ(a->Collides(b.get()), expected);
        EXPECT_EQ(b->Collides(a.get()), expected);
        contacts += expected;
        ++total;
      }
  // The placements cover both answers well.
  EXPECT_GT(contacts, total / 5);
  // 3 x 3 shape pairs with 40 trials make 360, so contacts must lie strictly between 72 and 288.
  // Other shape sizes or offset ranges can push the count out of these bounds.
  EXPECT_LT(contacts, total * 4 / 5);
}

TEST(TPolyObjectVTKPeer, CollidingImplantCylindersAgreeWithVTKsCollisionFilter) {
  vltest::App();
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, tilted[3] = {1, 0, 1};
  struct Case {
    double position[3];
    const double* axis;
  };
  // Both radii are 1, so the walls meet while the axes are less than about 2 apart. Crossed at
  // right angles, y = 1.9 touches and 2.1 does not; parallel, (1.5, 1.5) is 2.12 away and clear,
  // (1.4, 1.4) is 1.98 away and touches.
  const std::vector<Case> cases = {
      {{5, 0, -5}, x}, {{5, 1.9, -5}, x}, {{5, 2.1, -5}, x}, {{2.5, 0, 0}, tilted}, {{3.6, 0, 0}, tilted},
      {{1.5, 1.5, 0}, nullptr}, {{1.4, 1.4, 0}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.position[0]) + ", " + std::to_string(c.position[1]));
    auto first = meshtest::Cylinder(2, 10);
    auto second = meshtest::Cylinder(2, 10);
    second->SetPosition(c.position);
    // A null axis leaves the second cylinder parallel to the first. The across direction y is
    // perpendicular to both x and the tilted axis.
    if (c.axis) second->AlignAxis(c.axis, y);
    const int expected = Reference(first.get(), second.get());
    EXPECT_EQ(first->Collides(second.get()), expected);
    EXPECT_EQ(second->Collides(first.get()), expected);
  }
}
