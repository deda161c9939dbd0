// The signed distances of ComputeDistanceTo against VTK's implicit polydata distance wherever
// the other surface lies within the search radius.
#include "../MeshLabelFixtures.h"
#include "xMeshLabel.h"
#include "xMeshLabelDistance.h"

#include <vtkDoubleArray.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <cmath>

TEST(MeshLabelDistancePeer, AgreesWithImplicitPolyDataDistance) {
  auto a = std::make_shared<xMeshLabel>("a", 1, 1, SphereMesh(5, 40), false);
  auto b = std::make_shared<xMeshLabel>("b", 1, 2, SphereMesh(4, 30), false);
  auto t = vtkSmartPointer<vtkTransform>::New();
  t->Translate(7, 1, 0);
  t->RotateZ(30);
  b->SetTransform(t->GetMatrix());
  ComputeDistanceTo(*a, b.get(), false);
  auto* d = vtkDoubleArray::SafeDownCast(a->GetMesh()->GetPointData()->GetArray("Distance"));
  ASSERT_NE(d, nullptr);

  auto world = vtkSmartPointer<vtkPolyData>::New();
  b->GetWorldMesh(world);
  vtkNew<vtkImplicitPolyDataDistance> peer;
  peer->SetInput(world);
  int compared = 0, negative = 0;
  for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i) {
    double p[3];
    // Label a is given no transform, so its mesh points can be queried directly in the peer's
    // world frame.
    a->GetMesh()->GetPoint(i, p);
    const double expected = peer->EvaluateFunction(p);
    if (std::abs(expected) < 1.9) {
      EXPECT_NEAR(d->GetValue(i), expected, 1e-4) << i;
      ++compared;
      negative += expected < 0;
    } else if (std::abs(expected) > 2.1) {
      // Out of reach the value must be exactly 2; expected distances from 1.9 to 2.1 go unchecked.
      EXPECT_EQ(d->GetValue(i), 2.0) << i;
    }
  }
  EXPECT_GT(compared, 50);
  EXPECT_GT(negative, 10);
}
