// A crown's rim that lies on its stump's border is closed onto it without a band: the join shares
// the border's points and the rim's, whether the rim is sparser than the border, denser, or
// neither; a rim off the border (lifted, or folding back along it) is left to the band.

#include "../../tests/RevolvedStump.h"
#include "xMeshCleaning.h"
#include "xRimOnBorderJoin.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <numeric>

namespace rimonborderjoin {

// The stump (margin r 4 in z = 0, `around` points round) and a crown over it whose rim points
// (`rim` round) are put onto the stump's border polygon, along their radius.
struct Pair {
  vtkSmartPointer<vtkPolyData> stump;
  vtkSmartPointer<vtkPolyData> crown;
};

Pair Build(int around, int rim) {
  Pair out;
  out.stump = revolvedstump::Revolve(revolvedstump::Sampled({{4.0, 0.0}, {2.8, 5.8}, {0.0, 6.0}}, 1.0), around);
  out.crown = revolvedstump::Revolve({{4.0, 0.0}, {4.3, 1.0}, {4.3, 5.0}, {3.0, 6.3}, {0.0, 6.6}}, rim);
  const double sector = 2.0 * vtkMath::Pi() / around;
  for (vtkIdType i = 0; i < out.crown->GetNumberOfPoints(); ++i) {
    double p[3];
    out.crown->GetPoint(i, p);
    if (std::abs(p[2]) > 1e-9) continue;
    // The polygon's radius at the point's angle: its edge's distance from the axis over the cosine
    // of the angle from the edge's middle.
    double t = std::atan2(p[1], p[0]);
    if (t < 0.0) t += 2.0 * vtkMath::Pi();
    const double middle = (std::floor(t / sector) + 0.5) * sector;
    const double r = 4.0 * std::cos(0.5 * sector) / std::cos(t - middle);
    out.crown->GetPoints()->SetPoint(i, r * std::cos(t), r * std::sin(t), 0.0);
  }
  return out;
}

}  // namespace rimonborderjoin

TEST(RimOnBorderJoin, ARimOnTheBorderClosesOnItsPointsAndTheBorders) {
  struct Case {
    const char* name;
    int around;  // the stump's border points
    int rim;     // the crown's rim points
  };
  for (const Case& c : {Case{"a sparser rim, each point a border point", 96, 48},
                        Case{"a denser rim, every border point one of its points", 32, 96},
                        Case{"neither, eight points shared", 96, 40}}) {
    SCOPED_TRACE(c.name);
    const rimonborderjoin::Pair pair = rimonborderjoin::Build(c.around, c.rim);
    vtkNew<vtkPolyData> joined;
    ASSERT_TRUE(JoinRimOnBorder(pair.crown, pair.stump, 0.01, joined));
    EXPECT_FALSE(HasBoundaryEdges(joined)) << "closed on the border";
    const int shared = std::gcd(c.around, c.rim);
    EXPECT_EQ(joined->GetNumberOfPoints(), pair.crown->GetNumberOfPoints() + pair.stump->GetNumberOfPoints() - shared)
        << "the points that coincide are one, and no point is added";
    // Each border edge of either is split by the other's points in it: the two borders together
    // make the seam's edges, and every triangle of the two is kept or fanned.
    EXPECT_EQ(joined->GetNumberOfPolys(), pair.crown->GetNumberOfPolys() + pair.stump->GetNumberOfPolys() +
                                              2 * (c.around + c.rim - shared) - c.around - c.rim);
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
