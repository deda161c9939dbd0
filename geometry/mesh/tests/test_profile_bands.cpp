// Bands between point rows and profiles swept about the z axis.

#include "xMeshCleaning.h"
#include "xPolyData.h"
#include "xPrimitiveMeshes.h"
#include "xProfileBands.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// A row along x at height y, count points spaced step apart.
vtkSmartPointer<vtkPoints> Row(int count, double y, double step = 1.0) {
  auto row = vtkSmartPointer<vtkPoints>::New();
  row->SetDataTypeToFloat();
  for (int i = 0; i < count; ++i) row->InsertNextPoint(i * step, y, 0);
  return row;
}

std::vector<std::array<vtkIdType, 3>> Triangles(vtkPolyData* mesh) {
  std::vector<std::array<vtkIdType, 3>> out;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetPolys()->GetNumberOfCells(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, ids);
    out.push_back({ids->GetId(0), ids->GetId(1), ids->GetId(2)});
  }
  return out;
}

// z of the triangle's normal (not normalised); the bands here lie in z = 0.
double NormalZ(vtkPolyData* mesh, const std::array<vtkIdType, 3>& t) {
  double a[3], b[3], c[3];
  mesh->GetPoint(t[0], a);
  mesh->GetPoint(t[1], b);
  mesh->GetPoint(t[2], c);
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

}  // namespace

TEST(ProfileBands, LoftOfEqualRowsIsALadder) {
  vtkNew<xPolyData> band;
  EXPECT_FALSE(LoftBetweenPolylines(Row(6, 0), Row(6, 1), band, false));
  ASSERT_EQ(band->GetNumberOfPoints(), 12);
  const auto triangles = Triangles(band);
  ASSERT_EQ(triangles.size(), 10u);  // two per step
  for (const auto& t : triangles) EXPECT_LT(NormalZ(band, t), 0.0);
  // Rows are matched rung by rung: no triangle spans more than one step along x.
  for (const auto& t : triangles) {
    double xs[3];
    for (int k = 0; k < 3; ++k) xs[k] = band->GetPoint(t[k])[0];
    EXPECT_LE(std::max({xs[0], xs[1], xs[2]}) - std::min({xs[0], xs[1], xs[2]}), 1.0 + 1e-6);
  }

  vtkNew<xPolyData> closed;
  LoftBetweenPolylines(Row(6, 0), Row(6, 1), closed, true);
  EXPECT_EQ(closed->GetNumberOfPolys(), 12);
}

// Whichever row is longer, the triangles face the same way relative to rows A and B, every
// point is used, and the result says whether row A was the longer one.
TEST(ProfileBands, LoftFacesTheSameWayWhicheverRowIsLonger) {
  struct Case {
    int countA, countB;
    double stepA, stepB;
    bool aLonger;
  };
  for (const Case& c : {Case{5, 9, 2.0, 1.0, false}, Case{9, 5, 1.0, 2.0, true}}) {
    SCOPED_TRACE(c.countA);
    vtkNew<xPolyData> band;
    EXPECT_EQ(LoftBetweenPolylines(Row(c.countA, 0, c.stepA), Row(c.countB, 1, c.stepB), band,
                                   false),
              c.aLonger);
    ASSERT_EQ(band->GetNumberOfPoints(), c.countA + c.countB);
    EXPECT_EQ(band->GetPoint(0)[1], 0.0);             // row A first
    EXPECT_EQ(band->GetPoint(c.countA)[1], 1.0);      // then row B
    const auto triangles = Triangles(band);
    EXPECT_EQ(triangles.size(), static_cast<size_t>(c.countA + c.countB - 2));
    std::vector<int> used(static_cast<size_t>(c.countA + c.countB), 0);
    for (const auto& t : triangles) {
      EXPECT_LT(NormalZ(band, t), 0.0);
      for (vtkIdType id : t) used[static_cast<size_t>(id)] = 1;
    }
    for (int u : used) EXPECT_EQ(u, 1);
  }
}

TEST(ProfileBands, LoftFansTheTrailingShortRowToTheLastLongPoint) {
  // The long row's points all sit near the short row's start: the short row "races ahead".
  auto longRow = Row(8, 1, 0.01);
  auto shortRow = Row(5, 0, 1.0);
  vtkNew<xPolyData> band;
  LoftBetweenPolylines(shortRow, longRow, band, false);
  const vtkIdType lastLong = 5 + 7;
  int fanned = 0;
  for (const auto& t : Triangles(band)) {
    if (std::find(t.begin(), t.end(), lastLong) != t.end()) ++fanned;
  }
  EXPECT_GE(fanned, 4);  // the four short-row steps hang on it
}

TEST(ProfileBands, BadRowsWriteNothing) {
  auto target = vtkSmartPointer<xPolyData>::New();
  LoftBetweenPolylines(Row(4, 0), Row(4, 1), target, false);
  const vtkIdType before = target->GetNumberOfPolys();
  vtkNew<vtkPoints> empty;
  EXPECT_FALSE(LoftBetweenPolylines(empty, Row(4, 1), target, false));
  EXPECT_FALSE(LoftBetweenPolylines(Row(1, 0), Row(1, 1), target, false));
  BuildRuledBand(Row(4, 0), Row(5, 1), target, false, 2);
  BuildRuledBand(Row(4, 0), Row(4, 1), target, false, 0);
  EXPECT_EQ(target->GetNumberOfPolys(), before);
  EXPECT_EQ(target->GetNumberOfPoints(), 8);
}

TEST(ProfileBands, RuledBandColumnsAndClosing) {
  vtkNew<xPolyData> band;
  BuildRuledBand(Row(5, 0), Row(5, 3), band, false, 1);
  EXPECT_EQ(band->GetNumberOfPoints(), 10);
  EXPECT_EQ(band->GetNumberOfPolys(), 8);  // one quad per column step, none from last to first
  const double facing = NormalZ(band, Triangles(band).front());
  EXPECT_NE(facing, 0.0);
  for (const auto& t : Triangles(band)) EXPECT_GT(NormalZ(band, t) * facing, 0.0);

  BuildRuledBand(Row(5, 0), Row(5, 3), band, true, 3);
  EXPECT_EQ(band->GetNumberOfPoints(), 20);
  EXPECT_EQ(band->GetNumberOfPolys(), 2 * 5 * 3);
  // Inner levels evenly between the rows.
  EXPECT_NEAR(band->GetPoint(1)[1], 1.0, 1e-6);
  EXPECT_NEAR(band->GetPoint(2)[1], 2.0, 1e-6);
  EXPECT_NEAR(band->GetPoint(3)[1], 3.0, 1e-6);
}

TEST(ProfileBands, FullSweepMergesTheSeam) {
  vtkNew<xPolyData> profile;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->InsertNextPoint(1, 0, 0);
  points->InsertNextPoint(1, 0, 1);
  points->InsertNextPoint(1, 0, 2);
  profile->SetPoints(points);
  SetLinesFromPoints(profile, false);
  vtkNew<xPolyData> tube;
  SweepProfileAroundAxis(profile, tube, 16, 360.0);
  EXPECT_EQ(tube->GetNumberOfPoints(), 3 * 16);
  EXPECT_EQ(tube->GetNumberOfPolys(), 2 * 2 * 16);
  EXPECT_EQ(tube->GetNumberOfLines(), 0);
  vtkNew<xPolyData> rims;
  ExtractBoundaryLoops(tube, rims);
  EXPECT_EQ(rims->GetNumberOfLines(), 2);  // top and bottom, no seam

  // A quarter turn keeps its two radial edges open.
  SweepProfileAroundAxis(profile, tube, 4, 90.0);
  EXPECT_EQ(tube->GetNumberOfPoints(), 3 * 5);
}

// Callers run several lofts at once, each on its own rows and target.
TEST(ProfileBandsThreads, ConcurrentLoftsMatchOneAtATime) {
  constexpr int kLofts = 8;
  std::vector<vtkSmartPointer<vtkPoints>> a, b;
  std::vector<vtkSmartPointer<xPolyData>> alone, together;
  for (int i = 0; i < kLofts; ++i) {
    a.push_back(Row(400 + 37 * i, 0, 0.5));
    b.push_back(Row(300 + 11 * i, 1, 0.7));
    alone.push_back(vtkSmartPointer<xPolyData>::New());
    together.push_back(vtkSmartPointer<xPolyData>::New());
    LoftBetweenPolylines(a[i], b[i], alone[i], true);
  }
  std::vector<std::thread> threads;
  for (int i = 0; i < kLofts; ++i) {
    threads.emplace_back([&, i] { LoftBetweenPolylines(a[i], b[i], together[i], true); });
  }
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kLofts; ++i) {
    EXPECT_EQ(Triangles(together[i]), Triangles(alone[i])) << i;
  }
}
