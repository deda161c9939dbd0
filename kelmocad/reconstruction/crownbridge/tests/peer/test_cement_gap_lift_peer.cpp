// The cement gap's last step puts the offset's points that lie beneath the die back onto it.  The
// lifted points must not leave the offset crossing itself, also where no triangle turns over (a
// lifted sheet passing through a neighbour under an overhang); CGAL judges it.

#include "../../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../../../../core/tests/CADRuntimeFixture.h"
#include "xCementGap.h"
#include "xCrownBottom.h"
#include "xCrownBottomParameters.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// A die of revolution about z, open at its foot: the profile's corners (radius, height) from the
// foot up to the axis, sampled every `step` along the profile.
vtkSmartPointer<vtkPolyData> RevolvedDie(const std::vector<std::array<double, 2>>& corners, double step, int sides) {
  std::vector<std::array<double, 2>> profile;
  for (size_t k = 0; k + 1 < corners.size(); ++k) {
    const double length = std::hypot(corners[k + 1][0] - corners[k][0], corners[k + 1][1] - corners[k][1]);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
    for (int j = 0; j < steps; ++j) {
      const double t = static_cast<double>(j) / steps;
      profile.push_back({corners[k][0] + t * (corners[k + 1][0] - corners[k][0]),
                         corners[k][1] + t * (corners[k + 1][1] - corners[k][1])});
    }
  }
  vtkNew<vtkPoints> points;
  for (const auto& ring : profile)
    for (int i = 0; i < sides; ++i) {
      const double a = 2.0 * 3.141592653589793 * i / sides;
      points->InsertNextPoint(ring[0] * std::cos(a), ring[0] * std::sin(a), ring[1]);
    }
  const vtkIdType apex = points->InsertNextPoint(0.0, 0.0, corners.back()[1]);
  vtkNew<vtkCellArray> cells;
  auto id = [&](size_t ring, int i) { return static_cast<vtkIdType>(ring * sides + (i % sides)); };
  for (size_t ring = 0; ring + 1 < profile.size(); ++ring)
    for (int i = 0; i < sides; ++i) {
      const vtkIdType a[3] = {id(ring, i), id(ring, i + 1), id(ring + 1, i + 1)};
      const vtkIdType b[3] = {id(ring, i), id(ring + 1, i + 1), id(ring + 1, i)};
      cells->InsertNextCell(3, a);
      cells->InsertNextCell(3, b);
    }
  for (int i = 0; i < sides; ++i) {
    const vtkIdType t[3] = {id(profile.size() - 1, i), id(profile.size() - 1, i + 1), apex};
    cells->InsertNextCell(3, t);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

std::size_t CrossingPairs(vtkPolyData* mesh) {
  const vltest::CgalMesh cgal = vltest::ToCgalMesh(mesh);
  std::vector<std::pair<vltest::CgalMesh::Face_index, vltest::CgalMesh::Face_index>> pairs;
  CGAL::Polygon_mesh_processing::self_intersections(cgal, std::back_inserter(pairs));
  return pairs.size();
}

// The die roughened as a scan is: every point above z = 0.5 moved by up to half of rough across
// the axis and a quarter of it along, from a fixed sequence (the same die every run).
void Roughen(vtkPolyData* die, double rough, unsigned seed) {
  unsigned state = seed;
  for (vtkIdType i = 0; i < die->GetNumberOfPoints(); ++i) {
    state = state * 1664525u + 1013904223u;
    const double u = (state >> 8) / double(1u << 24) - 0.5;
    double p[3];
    die->GetPoint(i, p);
    const double r = std::hypot(p[0], p[1]);
    if (r < 1e-9 || p[2] < 0.5) continue;
    const double k = 1.0 + rough * u / r;
    die->GetPoints()->SetPoint(i, p[0] * k, p[1] * k, p[2] + rough * u * 0.5);
  }
}

// A flat die, [0, 1] x [0, 1] at z = 0 facing +z, as a grid of triangles every 0.1.
vtkSmartPointer<vtkPolyData> FlatDie() {
  vtkNew<vtkPoints> points;
  for (int j = 0; j <= 10; ++j)
    for (int i = 0; i <= 10; ++i) points->InsertNextPoint(0.1 * i, 0.1 * j, 0.0);
  vtkNew<vtkCellArray> cells;
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 10; ++i) {
      const vtkIdType a = j * 11 + i;
      const vtkIdType t0[3] = {a, a + 1, a + 12};
      const vtkIdType t1[3] = {a, a + 12, a + 11};
      cells->InsertNextCell(3, t0);
      cells->InsertNextCell(3, t1);
    }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

// A sheet 0.05 beneath the die, x from 0.2 to 1.6 and y from 0.2 to 0.8 every 0.1 (its points up
// to x = 1 within the reach of 0.1 of the die, the rest beyond it), and with a ledge a lower layer
// of the offset passing 0.02 beneath the die from x = 1.02 on, its corners all beyond the reach.
// Lifted, the sheet's ramp from the die (x = 1) down to where it stays (x = 1.1) passes through
// the ledge without any triangle turning over.
vtkSmartPointer<vtkPolyData> SheetBeneathDie(bool ledge) {
  vtkNew<vtkPoints> points;
  for (int j = 0; j <= 6; ++j)
    for (int i = 0; i <= 14; ++i) points->InsertNextPoint(0.2 + 0.1 * i, 0.2 + 0.1 * j, -0.05);
  vtkNew<vtkCellArray> cells;
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 14; ++i) {
      const vtkIdType a = j * 15 + i;
      const vtkIdType t0[3] = {a, a + 1, a + 16};
      const vtkIdType t1[3] = {a, a + 16, a + 15};
      cells->InsertNextCell(3, t0);
      cells->InsertNextCell(3, t1);
    }
  if (ledge) {
    const vtkIdType t[3] = {points->InsertNextPoint(1.02, -1.0, -0.02), points->InsertNextPoint(3.0, 0.5, -0.02),
                            points->InsertNextPoint(1.02, 2.0, -0.02)};
    cells->InsertNextCell(3, t);
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

}  // namespace

// With the ledge the lift would make the sheet cross it (CGAL counts the pairs); the corners that
// did are put back and the rest of the sheet stays on the die.  Without it the lift is kept whole,
// every point where the plain lift puts it.
TEST(CementGapLiftPeer, ALiftThatPassesThroughTheOffsetIsTakenBackThereOnly) {
  const double up[3] = {0.0, 0.0, 1.0};
  for (const bool ledge : {true, false}) {
    SCOPED_TRACE(ledge ? "ledge" : "clean");
    const auto die = FlatDie();
    const auto sheet = SheetBeneathDie(ledge);
    ASSERT_EQ(CrossingPairs(sheet), 0u);
    vtkNew<vtkPoints> before;
    before->DeepCopy(sheet->GetPoints());
    LiftOntoDie(sheet, die, up, 0.1);
    EXPECT_EQ(CrossingPairs(sheet), 0u);
    int onDie = 0;
    for (vtkIdType i = 0; i < 15 * 7; ++i) {
      double was[3], is[3];
      before->GetPoint(i, was);
      sheet->GetPoint(i, is);
      EXPECT_EQ(is[0], was[0]) << i;
      EXPECT_EQ(is[1], was[1]) << i;
      const bool reached = was[0] < 1.0 + 1e-9;
      const bool takenBack = ledge && was[0] > 1.0 - 1e-9;
      if (reached && !takenBack) {
        EXPECT_NEAR(is[2], 0.0, 1e-12) << i;
        ++onDie;
      } else {
        EXPECT_EQ(is[2], was[2]) << i;
      }
    }
    EXPECT_EQ(onDie, ledge ? 8 * 7 : 9 * 7);
  }
}

// A rough stump whose wall steps in by 0.3 under an overhang (its foot wall r 3 up to z = lip, out
// to r 3.3 at z 1.5, so the overhang's underside slopes down to the lower wall), undercuts allowed
// up to 0.1: the level surface itself is sound and the nearest-point lift onto the die crosses it
// in hundreds of places.  Putting back only the corners of turned triangles, for as many rounds as
// it takes, leaves 13 and 14 pairs here, where lifted sheets pass through their neighbours.
TEST(CementGapLiftPeer, TheTopOverARoughSteppedDieWithUndercutsAllowedDoesNotCrossItself) {
  CADRuntimeFixture runtime;
  struct Case {
    double lip;
    double rough;
    int sides;
    float offset;
  };
  for (const Case& c : {Case{1.9, 0.04, 97, 0.03f}, Case{2.2, 0.06, 97, 0.06f}}) {
    SCOPED_TRACE(c.lip);
    auto die = RevolvedDie({{3.2, 0.0}, {3.0, 0.3}, {3.0, c.lip}, {3.3, 1.5}, {3.3, 3.0}, {2.5, 3.6}, {0.0, 3.8}}, 0.05,
                           c.sides);
    Roughen(die, c.rough, 12345u + static_cast<unsigned>(c.sides));
    xCrownBottom bottom(die, nullptr, 0.05f);
    bottom.BuildInitialBottom();
    xCrownBottomParameters settings;
    settings.Offset = c.offset;
    settings.ApplyTool = false;
    settings.AllowUndercuts = true;
    bottom.ComputeWeights();
    bottom.ClipInitialBottom(settings.TightHeight);
    bottom.ApplyCementGap(settings);
    vtkPolyData* top = bottom.GetTopRegion();
    ASSERT_GT(top->GetNumberOfPolys(), 10000);
    EXPECT_EQ(CrossingPairs(top), 0u);
  }
}
