// Contact colouring of a pair against VTK's vtkDistancePolyDataFilter: two spheres 1 mm apart
// (radius 5, centres 11 apart), the nearest point at the closed-form gap and every point within
// reach agreeing with the filter's signed distance.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../MeshLabelFixtures.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkDistancePolyDataFilter.h>
#include <vtkDoubleArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkTransform.h>

#include <cmath>

TEST(ContactPairsPeer, GapBetweenTwoSpheresMatchesVtkDistancePolyDataFilter) {
  CADRuntimeFixture runtime;
  xComputeContact contact(true);
  contact.SetEnabled(true);
  contact.SetDistance(nullptr, 2.0f);
  auto a = std::make_shared<xMeshLabel>("a", 2, 1, SphereMesh(5, 64), false);
  auto b = std::make_shared<xMeshLabel>("b", 2, 2, SphereMesh(5, 64), false);
  runtime.document->GetObjects() = {a, b};
  vtkNew<vtkTransform> t;
  t->Translate(11, 0, 0);
  b->SetTransform(t->GetMatrix());

  auto set = std::make_shared<xContactPairs>();
  set->AddPair(a.get(), b.get());
  contact.SetContactSource(set, true);
  auto* d = vtkDoubleArray::SafeDownCast(a->GetMesh()->GetPointData()->GetArray("Distance"));
  ASSERT_NE(d, nullptr);

  auto world = vtkSmartPointer<vtkPolyData>::New();
  b->GetWorldMesh(world);
  vtkNew<vtkDistancePolyDataFilter> peer;
  peer->SetInputData(0, a->GetMesh());
  peer->SetInputData(1, world);
  peer->SignedDistanceOn();
  peer->ComputeSecondDistanceOff();
  peer->Update();
  vtkDataArray* expected = peer->GetOutput()->GetPointData()->GetArray("Distance");
  ASSERT_NE(expected, nullptr);

  double lo = 1e9;
  int compared = 0;
  for (vtkIdType i = 0; i < d->GetNumberOfValues(); ++i) {
    lo = std::min(lo, d->GetValue(i));
    if (std::abs(expected->GetTuple1(i)) < 2.8) {  // within the search range of 3
      ASSERT_NEAR(d->GetValue(i), expected->GetTuple1(i), 0.02) << i;
      ++compared;
    }
  }
  EXPECT_GT(compared, 10);
  // The sphere's facets lie inside the true sphere: the gap is 1 up to the mesh's chord error.
  EXPECT_NEAR(lo, 1.0, 0.02);
}
