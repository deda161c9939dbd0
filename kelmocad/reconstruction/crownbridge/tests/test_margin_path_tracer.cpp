// The margin path over crest-weighted edges: from four clicks round a die's margin crease the line
// keeps to the crease's circle; too few clicks, repeated clicks and the avoid list.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "ShoulderDie.h"
#include "xMarginPathTracer.h"
#include "xMeshLabel.h"
#include "xPointSequences.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

double DistanceToMarginCircle(const double p[3]) {
  return std::hypot(std::hypot(p[0], p[1]) - shoulderdie::kMarginRadius, p[2]);
}

std::vector<vtkIdType> FourClicks() {
  using shoulderdie::RingVertex;
  const int q = shoulderdie::kRing / 4;
  return {RingVertex(shoulderdie::kMarginRow, 3), RingVertex(shoulderdie::kMarginRow, q + 5),
          RingVertex(shoulderdie::kMarginRow, 2 * q - 2), RingVertex(shoulderdie::kMarginRow, 3 * q + 1)};
}

}  // namespace

TEST(MarginPathTracer, FourClicksRoundTheCreaseFollowItsCircle) {
  CADRuntimeFixture runtime;
  xMeshLabel die("die", 2, 1, shoulderdie::Die(), false);
  xMarginPathTracer tracer(die);
  vtkDataArray* weights = tracer.GetWeightedMesh()->GetPointData()->GetArray("CurvatureMin");
  ASSERT_NE(weights, nullptr);
  int crest = 0;
  for (int k = 0; k < shoulderdie::kRing; ++k)
    if (weights->GetTuple1(shoulderdie::RingVertex(shoulderdie::kMarginRow, k)) > 1.0) ++crest;
  EXPECT_GT(crest, shoulderdie::kRing * 3 / 4) << "the crease carries crest weights";

  // The margin tool hands its clicks as a closed loop (the first again at the end), so that the
  // segment back to the start is traced too; the open list's last stretch is the spline's chord.
  std::vector<vtkIdType> clicks = FourClicks();
  clicks.push_back(clicks.front());
  vtkNew<vtkPoints> line;
  tracer.Trace(clicks, line);
  ASSERT_GT(line->GetNumberOfPoints(), 0);
  const double length = 2 * M_PI * shoulderdie::kMarginRadius;
  EXPECT_NEAR(line->GetNumberOfPoints(), std::ceil(length / 0.1), 5) << "every 0.1 mm";
  EXPECT_FALSE(IsPointLoopClosed(line)) << "the open form";
  double worst = 0;
  for (vtkIdType i = 0; i < line->GetNumberOfPoints(); ++i) worst = std::max(worst, DistanceToMarginCircle(line->GetPoint(i)));
  EXPECT_LT(worst, 0.2) << "within 0.2 mm of the crease's circle";
  EXPECT_NEAR(PolylineLength(line, true), length, 0.02 * length);

  vtkNew<vtkPoints> open;
  tracer.Trace(FourClicks(), open);
  double chord = 0;
  for (vtkIdType i = 0; i < open->GetNumberOfPoints(); ++i) chord = std::max(chord, DistanceToMarginCircle(open->GetPoint(i)));
  EXPECT_GT(chord, 0.25) << "without the closing click the last stretch is a chord, put onto the surface";

  // The plain shortest path (no crest weights) cuts across the shoulder: the weights matter.
  vtkNew<vtkPoints> plain;
  tracer.GetWeightedMesh()->GetPointData()->GetArray("CurvatureMin")->Fill(1.0);
  tracer.GetWeightedMesh()->GetPointData()->GetArray("CurvatureMin")->Modified();
  tracer.TracePath(clicks, plain);
  double plainWorst = 0;
  for (vtkIdType i = 0; i < plain->GetNumberOfPoints(); ++i)
    plainWorst = std::max(plainWorst, DistanceToMarginCircle(plain->GetPoint(i)));
  EXPECT_GT(plainWorst, 0.3);
}

TEST(MarginPathTracer, TooFewRepeatedAndAvoidedClicks) {
  CADRuntimeFixture runtime;
  xMeshLabel die("die", 2, 1, shoulderdie::Die(), false);
  xMarginPathTracer tracer(die);
  vtkNew<vtkPoints> line;
  line->InsertNextPoint(1, 2, 3);
  tracer.Trace({}, line);
  EXPECT_EQ(line->GetNumberOfPoints(), 0);
  tracer.Trace({FourClicks()[0]}, line);
  EXPECT_EQ(line->GetNumberOfPoints(), 0) << "one click is no line";
  EXPECT_TRUE(tracer.GetPath().empty());

  const vtkIdType a = FourClicks()[0];
  tracer.TracePath({a, a}, line);
  EXPECT_TRUE(tracer.GetAvoidList().empty()) << "equal clicks have no interior vertices";

  tracer.TracePath(FourClicks(), line);
  const auto& path = tracer.GetPath();
  const std::set<vtkIdType> unique(path.begin(), path.end());
  EXPECT_EQ(unique.size(), path.size()) << "no segment reuses a vertex of an earlier one";
  EXPECT_EQ(path.front(), a);
  EXPECT_EQ(static_cast<vtkIdType>(path.size()), line->GetNumberOfPoints());
  EXPECT_EQ(std::count(path.begin(), path.end(), FourClicks()[3]), 0) << "the last click is not part of the path";
  EXPECT_EQ(tracer.GetAvoidList().size(), path.size() - 3) << "the interior vertices of the three segments";

  // Ids off the mesh contribute nothing; the rest still trace.
  tracer.TracePath({a, 1 << 30, FourClicks()[1]}, line);
  EXPECT_TRUE(tracer.GetPath().empty());
}

// A molar-sized die (crease radius 3.5): four clicks on the crease keep the line on it; clicks
// placed inside it on the shoulder pull the line in to each click, which the line must pass, and
// nowhere else: 2 mm from every click it is back on the crease.  So a line seen to bend in at the
// clicks says where they were placed, not that the tracer cut a corner.
TEST(MarginPathTracer, ClicksOffTheCreaseDentTheLineOnlyAtThemselves) {
  CADRuntimeFixture runtime;
  constexpr double kScale = 0.7;
  xMeshLabel die("die", 2, 1, shoulderdie::Die(kScale), false);
  xMarginPathTracer tracer(die);
  struct Case {
    int row;         // profile row the clicks lie on: 8 the crease, 12 the shoulder's inner corner
    double inward;   // how far that row lies inside the crease
  };
  for (const Case& c : {Case{8, 0.0}, Case{10, 0.35}, Case{12, 0.7}}) {
    SCOPED_TRACE(c.row);
    const int q = shoulderdie::kRing / 4;
    std::vector<vtkIdType> clicks;
    for (int k = 0; k < 4; ++k) clicks.push_back(shoulderdie::RingVertex(c.row, k * q + k % 3));
    clicks.push_back(clicks.front());
    vtkNew<vtkPoints> line;
    tracer.Trace(clicks, line);
    ASSERT_GT(line->GetNumberOfPoints(), 0);
    double atClicks = 0;
    double away = 0;
    for (vtkIdType i = 0; i < line->GetNumberOfPoints(); ++i) {
      const double* p = line->GetPoint(i);
      double nearest = 1e9;
      for (const vtkIdType id : clicks) {
        const double* click = die.GetMesh()->GetPoint(id);
        nearest = std::min(nearest, std::hypot(p[0] - click[0], p[1] - click[1]));
      }
      const double off = std::hypot(std::hypot(p[0], p[1]) - kScale * shoulderdie::kMarginRadius, p[2]);
      double& worst = nearest < 2.0 ? atClicks : away;
      worst = std::max(worst, off);
    }
    EXPECT_LT(away, 0.05) << "between the clicks the line is on the crease";
    if (c.inward == 0) {
      EXPECT_LT(atClicks, 0.2);
    } else {
      EXPECT_GT(atClicks, 0.25 * c.inward) << "the line goes in to the click";
      EXPECT_LT(atClicks, c.inward) << "and the smoothing rounds the dent";
    }
  }
}

namespace {

// A die cut from a scan's height field, as a jaw scan gives it (0.25 mm grid over x, y): a flat
// top to r 2.3 at z 12, a steep wall falling 3.8 mm to the shoulder at r 3.2, a chamfer to r 3.8
// and a slope down to a floor.  The wall's few long edges are where a search drawn to a crease
// finds the top edge's crest from the shoulder's.
constexpr double kTopRadius = 2.3, kTopZ = 12.0, kShoulderRadius = 3.2, kShoulderZ = 8.2;

double SteepDieHeight(double r) {
  if (r < kTopRadius) return kTopZ;
  if (r < kShoulderRadius) return kTopZ - (r - kTopRadius) / 0.9 * 3.8;
  if (r < 3.8) return kShoulderZ - (r - kShoulderRadius) / 0.6 * 1.2;
  return std::max(kTopZ - 5.0 - (r - 3.8) * 4.0, kTopZ - 9.0);
}

vtkSmartPointer<vtkPolyData> SteepDie() {
  constexpr double kStep = 0.25;
  constexpr int kSide = 57;  // -7 .. 7 mm
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) {
      const double x = -7 + kStep * i, y = -7 + kStep * j;
      points->InsertNextPoint(x, y, SteepDieHeight(std::hypot(x, y)));
    }
  vtkNew<vtkCellArray> polys;
  for (int j = 0; j + 1 < kSide; ++j)
    for (int i = 0; i + 1 < kSide; ++i) {
      const vtkIdType a = j * kSide + i, b = a + 1, c = a + kSide + 1, e = a + kSide;
      const vtkIdType t1[3] = {a, b, c};
      const vtkIdType t2[3] = {a, c, e};
      polys->InsertNextCell(3, t1);
      polys->InsertNextCell(3, t2);
    }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

}  // namespace

// Twelve clicks round a ring of the steep die, the way the margin tool hands them on (snapped to
// the nearest vertex, the first again at the end): the line keeps to the ring the clicks were on,
// the shoulder or the top edge, and has its length; it neither climbs the wall to the other crease
// nor crosses itself.
TEST(MarginPathTracer, ClicksRoundARingOfASteepDieKeepToThatRing) {
  CADRuntimeFixture runtime;
  xMeshLabel die("die", 2, 1, SteepDie(), false);
  xMarginPathTracer tracer(die);
  struct Case {
    const char* ring;
    double radius;
    double z;
  };
  for (const Case& c : {Case{"shoulder", kShoulderRadius, kShoulderZ}, Case{"top edge", kTopRadius, kTopZ}}) {
    SCOPED_TRACE(c.ring);
    std::vector<vtkIdType> clicks;
    for (int k = 0; k < 12; ++k) {
      const double a = 2 * M_PI * (k + 0.3) / 12;
      const float p[3] = {float(c.radius * std::cos(a)), float(c.radius * std::sin(a)), float(c.z)};
      clicks.push_back(die.FindClosestPointF(p, true));
    }
    clicks.push_back(clicks.front());
    vtkNew<vtkPoints> line;
    tracer.Trace(clicks, line);
    ASSERT_GT(line->GetNumberOfPoints(), 0);
    double worst = 0;
    for (vtkIdType i = 0; i < line->GetNumberOfPoints(); ++i) {
      const double* p = line->GetPoint(i);
      worst = std::max(worst, std::hypot(std::hypot(p[0], p[1]) - c.radius, p[2] - c.z));
    }
    EXPECT_LT(worst, 1.0) << "within a millimetre of the clicked ring (the wall is 3.8 mm high)";
    // The grid's vertices near the shoulder lie on the wall or the chamfer, so even the plain
    // shortest path zigzags by some tenths of a millimetre and comes out 8 % long; a line that
    // climbs to the top edge is 4 mm off and several times as long.
    const double length = 2 * M_PI * c.radius;
    EXPECT_NEAR(PolylineLength(line, true), length, 0.2 * length);
  }
}
