// A crown's rim that lies on its stump's border is closed onto it without a band: the join shares
// the border's points and the rim's, whether the rim is sparser than the border, denser, or
// neither; a rim off the border (lifted, or folding back along it) is left to the band.

#include "../../tests/RevolvedStump.h"
#include "xMeshCleaning.h"
#include "xRimOnBorderJoin.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>

namespace rimonborderjoin {

// The stump (margin r 4 in z = 0, `around` points round) and a crown over it whose rim points
// (`rim` round) are put onto the stump's border polygon, along their radius.
struct Pair {
  vtkSmartPointer<vtkPolyData> stump;
  vtkSmartPointer<vtkPolyData> crown;
};

// The point of the border polygon (around points on the circle r 4) at the angle t in [0, 2 pi):
// its edge's distance from the axis over the cosine of the angle from the edge's middle.
void OnPolygon(double t, int around, double out[3]) {
  const double sector = 2.0 * vtkMath::Pi() / around;
  const double middle = (std::floor(t / sector) + 0.5) * sector;
  const double r = 4.0 * std::cos(0.5 * sector) / std::cos(t - middle);
  out[0] = r * std::cos(t);
  out[1] = r * std::sin(t);
  out[2] = 0.0;
}

Pair Build(int around, int rim) {
  Pair out;
  out.stump = revolvedstump::Revolve(revolvedstump::Sampled({{4.0, 0.0}, {2.8, 5.8}, {0.0, 6.0}}, 1.0), around);
  out.crown = revolvedstump::Revolve({{4.0, 0.0}, {4.3, 1.0}, {4.3, 5.0}, {3.0, 6.3}, {0.0, 6.6}}, rim);
  for (vtkIdType i = 0; i < out.crown->GetNumberOfPoints(); ++i) {
    double p[3];
    out.crown->GetPoint(i, p);
    if (std::abs(p[2]) > 1e-9) continue;
    double t = std::atan2(p[1], p[0]);
    if (t < 0.0) t += 2.0 * vtkMath::Pi();
    OnPolygon(t, around, p);
    out.crown->GetPoints()->SetPoint(i, p);
  }
  return out;
}

}  // namespace rimonborderjoin

TEST(RimOnBorderJoin, ARimOnTheBorderClosesOnItsPointsAndTheBorders) {
  struct Case {
    const char* name;
    int around;  // the stump's border points
    int rim;     // the crown's rim points
    bool stepBack;  // rim point 6 (on border point 3) put back behind rim point 5, a little
    int shared;     // rim points on border points
  };
  for (const Case& c : {Case{"a sparser rim, each point a border point", 96, 48, false, 48},
                        Case{"a denser rim, every border point one of its points", 32, 96, false, 32},
                        Case{"neither, eight points shared", 96, 40, false, 8},
                        // Rim point 5 goes halfway between its neighbours; 6, off border point 3, shares none.
                        Case{"a rim point stepping back, put between its neighbours", 96, 192, true, 95}}) {
    SCOPED_TRACE(c.name);
    const rimonborderjoin::Pair pair = rimonborderjoin::Build(c.around, c.rim);
    if (c.stepBack) {
      double p[3];
      rimonborderjoin::OnPolygon(2.45 * 2.0 * vtkMath::Pi() / c.around, c.around, p);
      pair.crown->GetPoints()->SetPoint(6, p);
    }
    vtkNew<vtkPolyData> joined;
    ASSERT_TRUE(JoinRimOnBorder(pair.crown, pair.stump, 0.01, joined));
    EXPECT_FALSE(HasBoundaryEdges(joined)) << "closed on the border";
    const int shared = c.shared;
    EXPECT_EQ(joined->GetNumberOfPoints(), pair.crown->GetNumberOfPoints() + pair.stump->GetNumberOfPoints() - shared)
        << "the points that coincide are one, and no point is added";
    // Each border edge of either is split by the other's points in it: the two borders together
    // make the seam's edges, and every triangle of the two is kept or fanned.
    EXPECT_EQ(joined->GetNumberOfPolys(), pair.crown->GetNumberOfPolys() + pair.stump->GetNumberOfPolys() +
                                              2 * (c.around + c.rim - shared) - c.around - c.rim);
  }
}

// A corner of the rim, one triangle holding two of its edges, each with border points in it: the
// triangle is fanned from its centre, and the join is closed, with no triangle without area.
TEST(RimOnBorderJoin, ARimCornerWithBorderPointsInBothEdgesIsFannedFromItsCentre) {
  const rimonborderjoin::Pair pair = rimonborderjoin::Build(96, 24);
  // Rim points 3 and 4 lie on border points 12 and 16: the corner's third point is border point 14.
  const vtkIdType corner = pair.crown->GetPoints()->InsertNextPoint(pair.stump->GetPoint(14));
  const vtkIdType ear[3] = {3, corner, 4};
  pair.crown->GetPolys()->InsertNextCell(3, ear);
  vtkNew<vtkPolyData> joined;
  ASSERT_TRUE(JoinRimOnBorder(pair.crown, pair.stump, 0.01, joined));
  EXPECT_FALSE(HasBoundaryEdges(joined));
  EXPECT_EQ(joined->GetNumberOfPoints(), pair.crown->GetNumberOfPoints() + pair.stump->GetNumberOfPoints() - 25 + 1)
      << "the rim's 25 points are border points; the corner's centre is new";
  for (vtkIdType c = 0; c < joined->GetNumberOfCells(); ++c) {
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    joined->GetCellPoints(c, count, ids);
    double a[3], b[3], d[3], n[3];
    joined->GetPoint(ids[0], a);
    joined->GetPoint(ids[1], b);
    joined->GetPoint(ids[2], d);
    const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double ad[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
    vtkMath::Cross(ab, ad, n);
    ASSERT_GT(vtkMath::Norm(n), 1e-6) << "triangle " << c;
  }
}

TEST(RimOnBorderJoin, ARimOffTheBorderIsLeftToTheBand) {
  struct Case {
    const char* name;
    double lift;     // of the rim along z
    bool backwards;  // two rim points swapped: the rim turns back along the border
  };
  for (const Case& c : {Case{"lifted by the stitching offset", 0.05, false}, Case{"turning back", 0.0, true}}) {
    SCOPED_TRACE(c.name);
    rimonborderjoin::Pair pair = rimonborderjoin::Build(96, 48);
    vtkPoints* points = pair.crown->GetPoints();
    if (c.backwards) {
      double a[3], b[3];
      points->GetPoint(3, a);
      points->GetPoint(4, b);
      points->SetPoint(3, b);
      points->SetPoint(4, a);
    }
    for (vtkIdType i = 0; i < 48; ++i) {
      double p[3];
      points->GetPoint(i, p);
      points->SetPoint(i, p[0], p[1], p[2] + c.lift);
    }
    vtkNew<vtkPolyData> joined;
    EXPECT_FALSE(JoinRimOnBorder(pair.crown, pair.stump, 0.01, joined));
    EXPECT_EQ(joined->GetNumberOfPoints(), 0) << "left as it was";
  }
}
