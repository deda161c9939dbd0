// The contact computation between labels of the document: signed distances where two placed
// labels overlap, the search radius elsewhere, and the recomputation the labels' own events and
// contact flags start.
#include "../../core/tests/CADRuntimeFixture.h"
#include "MeshLabelFixtures.h"
#include "xComputeContact.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkDoubleArray.h>
#include <vtkPointData.h>
#include <vtkTransform.h>

#include <algorithm>

namespace {

struct ContactTest : ::testing::Test {
  CADRuntimeFixture runtime;
  xComputeContact contact{true};
  std::shared_ptr<xMeshLabel> a = std::make_shared<xMeshLabel>("a", 2, 1, SphereMesh(5, 32), false);
  std::shared_ptr<xMeshLabel> b = std::make_shared<xMeshLabel>("b", 1, 2, SphereMesh(5, 32), false);
  void SetUp() override {
    runtime.document->GetObjects() = {a, b};
    a->SetListPosition(0);
    b->SetListPosition(1);
    MoveB(8);
    // Off until someone switches it on (a step, the objects panel).
    EXPECT_FALSE(contact.IsEnabled());
    contact.SetEnabled(true);
  }
  void MoveB(double x) {
    vtkNew<vtkTransform> t;
    t->Translate(x, 0, 0);
    b->SetTransform(t->GetMatrix());
  }
  static vtkDoubleArray* Distances(xMeshLabel& label) {
    return vtkDoubleArray::SafeDownCast(label.GetMesh()->GetPointData()->GetArray("Distance"));
  }
  static std::pair<double, double> Range(xMeshLabel& label) {
    vtkDoubleArray* d = Distances(label);
    double lo = 1e9, hi = -1e9;
    for (vtkIdType i = 0; i < d->GetNumberOfValues(); ++i) {
      lo = std::min(lo, d->GetValue(i));
      hi = std::max(hi, d->GetValue(i));
    }
    return {lo, hi};
  }
};

}  // namespace

TEST_F(ContactTest, OverlappingLabelsGetSignedDistancesAndFollowTheirMoves) {
  EXPECT_EQ(Distances(*a), nullptr) << "nothing while no label takes part";
  a->SetComputeContacts(true);
  b->SetComputeContacts(true);
  ASSERT_NE(Distances(*a), nullptr);
  ASSERT_EQ(Distances(*a)->GetNumberOfValues(), a->GetNumberOfPoints());
  EXPECT_EQ(a->GetMesh()->GetPointData()->GetScalars(), Distances(*a)) << "the colouring shows them";
  // b's surface reaches x = 3, a's point at x = 5 lies 2 inside it; far points show the radius.
  auto [lo, hi] = Range(*a);
  EXPECT_NEAR(lo, -2.0, 0.1);
  EXPECT_EQ(hi, contact.GetSearchRadius());
  EXPECT_EQ(contact.GetSearchRadius(), 2.0f);
  // Symmetric: b inside a as deep.
  EXPECT_NEAR(Range(*b).first, -2.0, 0.1);
  for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i) {
    const double x = a->GetMesh()->GetPoint(i)[0], d = Distances(*a)->GetValue(i);
    if (x < 2.0) {
      ASSERT_EQ(d, 2.0) << "out of reach";
    } else if (x > 4.2) {
      ASSERT_LT(d, 0.0) << "inside b";
    }
  }

  // b moves off: its transformed event starts the recomputation.
  MoveB(30);
  EXPECT_EQ(Range(*a), std::make_pair(2.0, 2.0));
  // Just touching from outside: small positive values near the contact.
  MoveB(10.5);
  EXPECT_NEAR(Range(*a).first, 0.5, 0.05);

  // A wider threshold searches farther; while disabled nothing follows the labels.
  contact.SetDistanceThreshold(3.0f);
  EXPECT_EQ(Range(*a).second, 4.0);
  contact.SetEnabled(false);
  MoveB(8);
  EXPECT_NEAR(Range(*a).first, 0.5, 0.05) << "disabled: the old values stay";
  contact.SetEnabled(true);
  EXPECT_NEAR(Range(*a).first, -2.0, 0.1);
}

TEST_F(ContactTest, ALabelAloneOrSwitchedOffShowsNoContact) {
  a->SetComputeContacts(true);
  EXPECT_EQ(Range(*a), std::make_pair(2.0, 2.0)) << "no other label takes part";
  b->SetComputeContacts(true);
  EXPECT_LT(Range(*a).first, 0.0);
  b->SetComputeContacts(false);
  EXPECT_EQ(Range(*a), std::make_pair(2.0, 2.0)) << "b left the computation";
  // The mesh of a changed: its modified event recomputes too.
  b->SetComputeContacts(true);
  a->SetMesh(SphereMesh(4, 32), false);
  EXPECT_NEAR(Range(*a).first, -1.0, 0.1);
}
