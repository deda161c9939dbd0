// The program's collision filter on a real scanned mesh (libcgal-demo's bunny) against a moved
// copy of itself, judged by VTK's own vtkCollisionDetectionFilter in all three modes and by
// CGAL's exact triangle-triangle do_intersect over every pair of triangles.

#include "xArchivedMeshes.h"
#include "vlCollisionDetectionFilter.h"

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/box_intersection_d.h>
#include <CGAL/intersections.h>

#include <vtkCollisionDetectionFilter.h>
#include <vtkIdTypeArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using ContactPairs = std::vector<std::pair<vtkIdType, vtkIdType>>;

// A template, because the two filter classes share method names and not a type. The k-th values of
// both arrays form one contact, and a null first array gives an empty list. The filter's own order
// is kept.
template <class Filter>
ContactPairs Contacts(Filter* filter) {
  ContactPairs pairs;
  vtkIdTypeArray* a = filter->GetContactCells(0);
  vtkIdTypeArray* b = filter->GetContactCells(1);
  for (vtkIdType k = 0; a && k < a->GetNumberOfTuples(); ++k) {
    pairs.emplace_back(a->GetValue(k), b->GetValue(k));
  }
  return pairs;
}

// Both inputs are the same mesh, so only the two matrices tell the bodies apart.
template <class Filter>
void Configure(Filter* filter, vtkPolyData* mesh, vtkMatrix4x4* m0, vtkMatrix4x4* m1, int mode) {
  filter->SetInputData(0, mesh);
  filter->SetInputData(1, mesh);
  filter->SetMatrix(0, m0);
  filter->SetMatrix(1, m1);
  filter->SetCollisionMode(mode);
  filter->Update();
}

// Triangle c of the result is cell c of the mesh, and the test relies on this when it turns
// positions back into cell ids.
std::vector<Kernel::Triangle_3> Triangles(vtkPolyData* mesh, vtkMatrix4x4* placement) {
  std::vector<Kernel::Triangle_3> out;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetCellPoints(c, n, ids);
    Kernel::Point_3 p[3];
    for (int k = 0; k < 3; ++k) {
      // The fourth coordinate of 1 lets the matrix's translation take effect; GetPoint fills only
      // the first three.
      double x[4] = {0, 0, 0, 1};
      mesh->GetPoint(ids[k], x);
      double y[4];
      placement->MultiplyPoint(x, y);
      p[k] = Kernel::Point_3(y[0], y[1], y[2]);
    }
    out.emplace_back(p[0], p[1], p[2]);
  }
  return out;
}

}  // namespace

TEST(CollisionFilterPeer, BunnyAgainstAMovedCopyMatchesVtkAndCgal) {
  QTemporaryDir dir;
  auto bunny = vltest::ReadArchivedOff(dir, "bunny00.off");
  ASSERT_TRUE(bunny) << "libcgal-demo's data archive is needed";
  double b[6];
  bunny->GetBounds(b);
  vtkNew<vtkMatrix4x4> identity;
  vtkNew<vtkTransform> move;
  move->Translate(0.21 * (b[1] - b[0]), 0.13 * (b[3] - b[2]), 0.07 * (b[5] - b[4]));
  // vtkTransform premultiplies by default, so a point is first turned about the origin and then
  // shifted, although the calls stand the other way round.
  move->RotateWXYZ(17, 0.3, 1, 0.2);
  // The matrix belongs to move, which has to outlive its use here.
  vtkMatrix4x4* moved = move->GetMatrix();

  ContactPairs all;
  for (const int mode : {0, 1, 2}) {
    vtkNew<vl::vtkCollisionDetectionFilter> ours;
    Configure(ours.Get(), bunny, identity, moved, mode);
    vtkNew<::vtkCollisionDetectionFilter> theirs;
    Configure(theirs.Get(), bunny, identity, moved, mode);
    const ContactPairs mine = Contacts(ours.Get());
    // Compares the lists as vectors, so the order of the contacts has to agree as well as the
    // pairs.
    EXPECT_EQ(mine, Contacts(theirs.Get())) << "mode " << mode;
    auto* ourPoints = vtkPolyData::SafeDownCast(ours->GetOutputDataObject(2));
    auto* theirPoints = vtkPolyData::SafeDownCast(theirs->GetOutputDataObject(2));
    ASSERT_EQ(ourPoints->GetNumberOfPoints(), theirPoints->GetNumberOfPoints()) << mode;
    for (vtkIdType i = 0; i < ourPoints->GetNumberOfPoints(); ++i) {
      double p[3], q[3];
      ourPoints->GetPoint(i, p);
      theirPoints->GetPoint(i, q);
      // The limit is on the squared distance, so matching points may lie up to 1e-6 apart.
      ASSERT_LT(vtkMath::Distance2BetweenPoints(p, q), 1e-12) << mode << " " << i;
    }
    // Mode 0 is VTK's mode for all contacts. The other two report a reduced result and are
    // compared with VTK only.
    if (mode == 0) all = mine;
  }
  // Two empty results would agree trivially, so the placement has to produce a fair number of
  // contacts.
  ASSERT_GT(all.size(), 20u);

  // Every pair of triangles that CGAL finds meeting is a contact, and no other.
  const auto first = Triangles(bunny, identity);
  const auto second = Triangles(bunny, moved);
  using Box = CGAL::Box_intersection_d::Box_with_info_d<double, 3, size_t>;
  // box_intersection_d reorders the boxes it is given, so each carries its triangle's index
  // instead of relying on its position.
  std::vector<Box> boxesA, boxesB;
  for (size_t i = 0; i < first.size(); ++i) boxesA.emplace_back(first[i].bbox(), i);
  for (size_t j = 0; j < second.size(); ++j) boxesB.emplace_back(second[j].bbox(), j);
  using PairSet = std::set<std::pair<vtkIdType, vtkIdType>>;
  PairSet exact;
  // Triangles whose boxes are apart cannot meet, so the exact test runs only on overlapping boxes
  // and still misses no pair.
  CGAL::box_intersection_d(boxesA.begin(), boxesA.end(), boxesB.begin(), boxesB.end(),
                           [&](const Box& a, const Box& b) {
                             if (CGAL::do_intersect(first[a.info()], second[b.info()])) {
                               exact.emplace(static_cast<vtkIdType>(a.info()),
                                             static_cast<vtkIdType>(b.info()));
                             }
                           });
  // As sets, the lists no longer depend on the order in which each method visits the triangles.
  // Equality fails on a missed contact as well as on a surplus one.
  EXPECT_EQ(PairSet(all.begin(), all.end()), exact);
}
