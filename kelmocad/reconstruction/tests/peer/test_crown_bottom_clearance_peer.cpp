// A placed crown whose top dips into its bottom, merged onto it: the dipping points are put back
// out along the insertion direction before the merge, so that the closed crown does not pass
// through its bottom (judged by CGAL's self-intersection test and is_closed); a crown clear of its
// bottom is left exactly as it was; a crown that still crosses its bottom once joined is refused.
#include "../../../../geometry/tests/peer/xCgalMeshes.h"
#include "FinishedBottomFixture.h"
#include "xCrownBottomClearance.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/boost/graph/helpers.h>

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace crownclearance {

size_t SelfCrossingPairs(vtkPolyData* mesh) {
  const vltest::CgalMesh cgal = vltest::ToCgalMesh(mesh);
  std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> pairs;
  CGAL::Polygon_mesh_processing::self_intersections(cgal, std::back_inserter(pairs));
  return pairs.size();
}

double HighestZ(vtkPolyData* mesh) {
  double bounds[6];
  mesh->GetBounds(bounds);
  return bounds[5];
}

// The fixture's sphere crown flattened to a library-like crown (a fifth lower than wide) and set
// down so that its top lies `dip` under the top of the bottom; with `thickness` > 0 the bottom has
// its minimal-thickness shell of that thickness in the document.
constexpr double kFlattening = 0.8;

struct DippingCrown {
  FinishedBottomFixture f;
  std::shared_ptr<xMeshLabel> thickness;
  double bottomTop = 0.0;

  DippingCrown(double dip, float shell) {
    if (!f.created) return;
    vtkNew<vtkPolyData> surface;
    f.bottom->BuildSurface(surface);
    bottomTop = HighestZ(surface);
    vtkNew<vtkTransform> place;
    place->Translate(0, 0, bottomTop - dip - 6.0 * kFlattening);
    place->Scale(1.0, 1.0, kFlattening);
    f.crown->SetTransform(place->GetMatrix());
    if (shell > 0.0f) {
      thickness = f.bottom->CreateMinimalThicknessLabel(shell);
      if (!thickness) return;
      f.runtime.document->GetObjects().push_back(thickness);
      f.bottom->MinimalThicknessId = thickness->GetId();
    }
  }
};

}  // namespace crownclearance

using crownclearance::DippingCrown;
using crownclearance::HighestZ;

TEST(CrownBottomClearancePeer, ACrownDippingIntoItsBottomIsPutBackOutAndMergesClosedWithoutCrossing) {
  struct Case {
    const char* name;
    float shell;  // minimal thickness over the bottom; 0: none
  };
  for (const Case& c : {Case{"onto the bottom", 0.0f}, Case{"onto the minimal thickness", 0.8f}}) {
    SCOPED_TRACE(c.name);
    DippingCrown d(0.5, c.shell);
    ASSERT_TRUE(d.f.created);
    ASSERT_EQ(c.shell > 0.0f, d.thickness != nullptr);
    ASSERT_TRUE(d.f.bottom->BuildCrownMerge(0.8f, 0.05f, false));
    ASSERT_LT(HighestZ(d.f.bottom->CrownMergeMesh), d.bottomTop - 0.4) << "the prepared crown dips into the bottom";
    std::shared_ptr<xMeshLabel> merged = d.f.bottom->BuildMergedCrown();
    ASSERT_TRUE(merged);
    vtkNew<vtkPolyData> open;
    merged->GetWorldMesh(open);
    // The top now lies over the bottom, or on the shell over it.
    const double wanted = d.thickness ? HighestZ(d.thickness->GetMesh()) : d.bottomTop;
    EXPECT_GT(HighestZ(open), wanted - 1e-3);
    EXPECT_LT(HighestZ(open), wanted + 0.5) << "lifted onto it, not beyond";

    d.f.runtime.document->GetObjects().push_back(merged);
    d.f.bottom->SetMergedId(merged->GetId());
    vltest::MessageRecorder messages;
    ASSERT_TRUE(d.f.bottom->Merge(false, false, false));
    EXPECT_TRUE(messages.Messages().empty());
    vtkNew<vtkPolyData> closed;
    merged->GetWorldMesh(closed);
    EXPECT_TRUE(CGAL::is_closed(vltest::ToCgalMesh(closed)));
    EXPECT_EQ(crownclearance::SelfCrossingPairs(closed), 0u);
  }
}

TEST(CrownBottomClearancePeer, ACrownClearOfItsBottomIsLeftExactlyAsItWas) {
  // The fixture's sphere stands less than the shell's thickness over the stump: thin, but clear.
  FinishedBottomFixture f;
  ASSERT_TRUE(f.created);
  std::shared_ptr<xMeshLabel> shell = f.bottom->CreateMinimalThicknessLabel(0.8f);
  ASSERT_TRUE(shell);
  ASSERT_TRUE(f.bottom->BuildCrownMerge(0.8f, 0.05f, false));
  vtkNew<vtkPolyData> crown, bottom;
  crown->DeepCopy(f.bottom->CrownMergeMesh);
  f.bottom->BuildSurface(bottom);
  // Some of its points lie under the shell: a crown thinner than the minimal thickness but clear
  // of its bottom is not this step's to change.
  vtkNew<vtkOBBTree> overShell;
  overShell->SetDataSet(shell->GetMesh());
  overShell->BuildLocator();
  int underShell = 0;
  for (vtkIdType i = 0; i < crown->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    crown->GetPoint(i, p);
    q[0] = p[0], q[1] = p[1], q[2] = p[2] + 3.0;
    vtkNew<vtkPoints> hits;
    overShell->IntersectWithLine(p, q, hits, nullptr);
    if (hits->GetNumberOfPoints() > 0) ++underShell;
  }
  ASSERT_GT(underShell, 10) << "thinner than the shell";
  const double dir[3] = {0, 0, 1};
  EXPECT_EQ(LiftCrownOutOfBottom(crown, bottom, shell->GetMesh(), dir, 1.5), 0);
  vtkPoints* before = f.bottom->CrownMergeMesh->GetPoints();
  ASSERT_EQ(crown->GetNumberOfPoints(), before->GetNumberOfPoints());
  for (vtkIdType i = 0; i < crown->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    crown->GetPoint(i, a);
    before->GetPoint(i, b);
    ASSERT_EQ(std::memcmp(a, b, sizeof a), 0) << "point " << i;
  }
}

TEST(CrownBottomClearancePeer, AJoinedCrownThatCrossesItsBottomIsRefusedNamingTheToothAndTheRemedy) {
  // The designed crown as the merge finds it (not put back out: it did not come through the crown
  // merge): its top inside the bottom, or lifted 2 mm and narrowed so that its lower edge stops
  // short of the margin and the stump stands out of its sides, as a crown raised too far: raising
  // that one makes it worse.  The height told is the rim's over the margin's nearest point.
  struct Case {
    const char* name;
    double lift;    // along the insertion direction, mm
    double narrow;  // scale across it
    const char* reason;
  };
  for (const Case& c : {Case{"dipping", 0.0, 1.0, "The crown dips into its bottom; raise or enlarge it at Teeth Placement."},
                        Case{"standing high", 2.0, 0.6,
                             "The crown's lower edge stops 2.2 mm short of the margin; lower it or enlarge it "
                             "downwards at Teeth Placement."}}) {
    SCOPED_TRACE(c.name);
    DippingCrown d(0.5, 0.0f);
    ASSERT_TRUE(d.f.created);
    ASSERT_TRUE(d.f.bottom->BuildCrownMerge(0.8f, 0.05f, false));
    vtkNew<vtkPolyData> designed;
    designed->DeepCopy(d.f.bottom->CrownMergeMesh);
    double centre[3];
    designed->GetCenter(centre);
    vtkNew<vtkTransform> move;
    move->Translate(centre[0], centre[1], c.lift);
    move->Scale(c.narrow, c.narrow, 1.0);
    move->Translate(-centre[0], -centre[1], 0.0);
    for (vtkIdType i = 0; i < designed->GetNumberOfPoints(); ++i) {
      double p[3];
      designed->GetPoint(i, p);
      move->TransformPoint(p, p);
      designed->GetPoints()->SetPoint(i, p);
    }
    auto merged = std::make_shared<xMeshLabel>("35", 5, d.f.crown->GetId() + 1, designed.Get(), false);
    d.f.runtime.document->GetObjects().push_back(merged);
    d.f.bottom->SetMergedId(merged->GetId());
    const vtkIdType cells = merged->GetMesh()->GetNumberOfPolys();
    vltest::MessageRecorder messages;
    EXPECT_FALSE(d.f.bottom->Merge(false, false, false));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].title, QStringLiteral("Crown & bridge error"));
    EXPECT_EQ(messages.Messages()[0].text,
              QStringLiteral("The crown 35 could not be created:\n") + QString::fromUtf8(c.reason));
    EXPECT_EQ(merged->GetMesh()->GetNumberOfPolys(), cells) << "the crown is left as it was";
  }
}

namespace crownclearance {

// A flat bottom (z 0, its rim far off) and a crown sunk into it: a cone whose tip (point 0) lies
// 0.5 under the bottom, its rim of six points 2 mm round it standing 0.3 over it.  With `shelf`
// the crown has a flat piece over the bottom (z 0.1), 1 mm round the tip, that the cone passes
// under.  Lifting the tip out of the bottom swings the cone up through the shelf, as a crown
// running steeply from its rim down into a dip of its top does.
void ConeUnderShelf(bool shelf, vtkPolyData* crown, vtkPolyData* bottom) {
  vtkNew<vtkPoints> plate;
  for (const auto& p : {std::array<double, 3>{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}})
    plate->InsertNextPoint(p.data());
  vtkNew<vtkCellArray> plateCells;
  for (const auto& t : {std::array<vtkIdType, 3>{0, 1, 2}, {0, 2, 3}}) plateCells->InsertNextCell(3, t.data());
  bottom->SetPoints(plate);
  bottom->SetPolys(plateCells);

  const double tip[2] = {0.2, -0.3};  // off the plate's diagonal
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> cells;
  points->InsertNextPoint(tip[0], tip[1], -0.5);
  const auto around = [&](double radius, double degrees, double z) {
    const double a = vtkMath::RadiansFromDegrees(degrees);
    return points->InsertNextPoint(tip[0] + radius * std::cos(a), tip[1] + radius * std::sin(a), z);
  };
  for (int k = 0; k < 6; ++k) around(2.0, 60.0 * k, 0.3);
  for (vtkIdType k = 0; k < 6; ++k) {
    const vtkIdType t[3] = {0, 1 + k, 1 + (k + 1) % 6};
    cells->InsertNextCell(3, t);
  }
  if (shelf) {
    vtkIdType t[3];
    for (int k = 0; k < 3; ++k) t[k] = around(1.0, 90.0 + 120.0 * k, 0.1);
    cells->InsertNextCell(3, t);
  }
  crown->SetPoints(points);
  crown->SetPolys(cells);
}

}  // namespace crownclearance

TEST(CrownBottomClearancePeer, ALiftThatWouldFoldTheCrownThroughItselfIsTakenBack) {
  struct Case {
    bool shelf;
    vtkIdType moved;  // points lifted
    double endZ;      // the sunk point's height afterwards
  };
  const double dir[3] = {0, 0, 1};
  for (const Case c : {Case{false, 1, 0.02}, Case{true, 0, -0.5}}) {
    SCOPED_TRACE(c.shelf);
    vtkNew<vtkPolyData> crown;
    vtkNew<vtkPolyData> bottom;
    crownclearance::ConeUnderShelf(c.shelf, crown, bottom);
    ASSERT_EQ(crownclearance::SelfCrossingPairs(crown), 0u);
    EXPECT_EQ(LiftCrownOutOfBottom(crown, bottom, nullptr, dir, 1.5), c.moved);
    double p[3];
    crown->GetPoint(0, p);
    EXPECT_NEAR(p[2], c.endZ, 1e-6);
    EXPECT_EQ(crownclearance::SelfCrossingPairs(crown), 0u) << "the lift does not fold the crown through itself";
  }
}
