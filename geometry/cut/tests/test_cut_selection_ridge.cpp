// The side test on a jaw's outline: a closed block whose top carries a horseshoe ridge on flat
// ground, and a horseshoe outline round the ridge.  The part inside the outline is the ridge
// with the ground up to the outline, whether the outline stays on the ridge's flanks or runs on
// the ground beside it.
#include "xCutSelection.h"
#include "xGeometryLog.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kHalfWidth = 7.0;  // the ridge's half width; its crest is 8 high on the arch line

double ArchY(double x) { return 22.0 - 0.03 * x * x; }

// Distance in the plane from (x, y) to the arch line between x = -28 and 28.
double ToArch(double x, double y) {
  double best = 1e9;
  for (int i = 0; i <= 1120; ++i) {
    const double t = -28.0 + 0.05 * i;
    best = std::min(best, std::hypot(x - t, y - ArchY(t)));
  }
  return best;
}

double RidgeZ(double x, double y) {
  const double d = ToArch(x, y) / kHalfWidth;
  return 8.0 * std::pow(std::sqrt(std::max(0.0, 1.0 - d * d)), 0.6);
}

// The block x -36..36, y -12..32, bottom at z -2, with the ridge on its top; a closed surface
// with outward normals.
vtkSmartPointer<xPolyData> RidgeBlock() {
  constexpr double kStep = 0.6;
  constexpr int nx = 121, ny = 74;
  vtkNew<vtkPoints> points;
  for (int level = 0; level < 2; ++level)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const double x = -36.0 + kStep * i, y = -12.0 + kStep * j;
        points->InsertNextPoint(x, y, level == 0 ? RidgeZ(x, y) : -2.0);
      }
  const vtkIdType n = nx * ny;
  const auto at = [&](int i, int j) { return vtkIdType(j) * nx + i; };
  vtkNew<vtkCellArray> cells;
  const auto triangle = [&](vtkIdType a, vtkIdType b, vtkIdType c) {
    const vtkIdType ids[3] = {a, b, c};
    cells->InsertNextCell(3, ids);
  };
  for (int j = 0; j + 1 < ny; ++j)
    for (int i = 0; i + 1 < nx; ++i) {
      const vtkIdType a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), e = at(i, j + 1);
      triangle(a, b, c);
      triangle(a, c, e);
      triangle(a + n, c + n, b + n);
      triangle(a + n, e + n, c + n);
    }
  // The side walls along the top's rim, counter-clockwise seen from +z.
  std::vector<vtkIdType> rim;
  for (int i = 0; i < nx; ++i) rim.push_back(at(i, 0));
  for (int j = 1; j < ny; ++j) rim.push_back(at(nx - 1, j));
  for (int i = nx - 2; i >= 0; --i) rim.push_back(at(i, ny - 1));
  for (int j = ny - 2; j > 0; --j) rim.push_back(at(0, j));
  for (size_t k = 0; k < rim.size(); ++k) {
    const vtkIdType p = rim[k], q = rim[(k + 1) % rim.size()];
    triangle(p, p + n, q);
    triangle(q, p + n, q + n);
  }
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(cells);
  return mesh;
}

// A closed horseshoe `offset` either side of the arch line, round both ends, on the surface,
// about one point a millimetre.
vtkSmartPointer<vtkPoints> HorseshoeOutline(double offset, bool reversed) {
  std::vector<std::array<double, 2>> plan;
  const auto normalAt = [](double t, double n[2]) {
    const double len = std::hypot(0.06 * t, 1.0);
    n[0] = 0.06 * t / len;
    n[1] = 1.0 / len;
  };
  constexpr double kEnd = 27.0;
  for (double t = -kEnd; t <= kEnd; t += 1.0) {  // labial side
    double n[2];
    normalAt(t, n);
    plan.push_back({t + offset * n[0], ArchY(t) + offset * n[1]});
  }
  for (int side = 0; side < 2; ++side) {
    // Round the end: half a turn from the labial to the lingual side.
    const double t = side == 0 ? kEnd : -kEnd;
    double n[2];
    normalAt(t, n);
    const double tangent[2] = {n[1], -n[0]};  // along +t
    const double along = side == 0 ? 1.0 : -1.0;
    for (int k = 1; k < 12; ++k) {
      const double a = M_PI * k / 12.0;
      const double c = std::cos(a), s = std::sin(a) * along;
      plan.push_back({t + offset * (c * n[0] + s * tangent[0]), ArchY(t) + offset * (c * n[1] + s * tangent[1])});
    }
    if (side == 1) break;
    for (double u = kEnd; u >= -kEnd; u -= 1.0) {  // lingual side
      double m[2];
      normalAt(u, m);
      plan.push_back({u - offset * m[0], ArchY(u) - offset * m[1]});
    }
  }
  if (reversed) std::reverse(plan.begin(), plan.end());
  auto loop = vtkSmartPointer<vtkPoints>::New();
  for (const auto& p : plan) loop->InsertNextPoint(p[0], p[1], RidgeZ(p[0], p[1]));
  return loop;
}

// The least distance from p to a point of the mesh.
double NearestPoint(vtkPolyData* mesh, const double p[3]) {
  double best = 1e9;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double q[3];
    mesh->GetPoint(i, q);
    best = std::min(best, std::sqrt(vtkMath::Distance2BetweenPoints(p, q)));
  }
  return best;
}

}  // namespace

TEST(CutSelectionRidge, TheOutlineRoundARidgeKeepsTheRidge) {
  const auto block = RidgeBlock();
  const double crest[3][3] = {{0, 22, 8}, {12, ArchY(12), 8}, {-24, ArchY(-24), 8}};
  // On the flanks, at the foot of the ridge and on the ground beside it.
  for (const double offset : {5.5, 7.0, 8.0})
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(std::to_string(offset) + (reversed ? ", reversed" : ""));
      auto loop = HorseshoeOutline(offset, reversed);
      vtkNew<xPolyData> primary, secondary;
      xCutSelection cut(block, primary, secondary, loop, 0);
      std::vector<std::string> lines;
      SetGeometryLogger([&lines](const std::string& line) { lines.push_back(line); });
      const bool cutDone = cut.CutMeshInsideLoop(false);
      SetGeometryLogger({});
      ASSERT_TRUE(cutDone);
      for (const auto& p : crest) EXPECT_LT(NearestPoint(primary, p), 1.0);
      // Neither the block's bottom nor its walls, nor the ground in the arch's middle.
      double bounds[6];
      primary->GetBounds(bounds);
      EXPECT_GT(bounds[4], -0.5);
      EXPECT_LT(bounds[1], 36.0);
      EXPECT_GT(bounds[0], -36.0);
      const double middle[3] = {0, 5, 0};
      EXPECT_GT(NearestPoint(primary, middle), 2.0);
      EXPECT_LT(NearestPoint(secondary, middle), 1.0);
      // The cut's timing line reaches the CAD log.
      EXPECT_EQ(lines.size(), 1u);
      if (!lines.empty()) {
        EXPECT_EQ(lines[0].rfind("xCutSelection::CutMeshInsideLoop ", 0), 0u) << lines[0];
      }
    }
}
