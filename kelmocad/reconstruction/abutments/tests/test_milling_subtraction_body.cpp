// The milling subtraction body: nothing without two control points, a direction or a cutter; a
// straight path's wall, corner and floor at their closed-form places (signed distances of
// probes from the surface) in one closed outward body; the bands' triangle counts; the outer
// curve at the offset across the direction beside a curved path; interactive against final
// builds; the control points in the CAD log.
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xMeshRepair.h"
#include "xMillingSubtractionBands.h"
#include "xMillingSubtractionBody.h"
#include "xParametricSpline.h"
#include "xSignedVolume.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vtkFeatureEdges.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>

namespace {

const double kDown[3] = {0, 0, -1};
using Point = std::array<double, 3>;

void SetPath(xMillingSubtractionBody& body, const std::vector<Point>& points) {
  body.GetControlPoints()->SetNumberOfPoints(0);
  for (const auto& p : points) body.GetControlPoints()->InsertNextPoint(p.data());
  body.GetControlPoints()->Modified();
  body.GetPathSpline()->Modified();
}

vtkIdType OpenEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

// The body of a straight path along +x at z = 0, milled downwards (-z): S = A x T = +y.
struct StraightBody {
  xMillingSubtractionBody body;
  explicit StraightBody(const xMillingSubtractionParameters& shape, bool interactive = false) {
    body.SetDirection(kDown);
    body.SetInteractive(interactive);
    SetPath(body, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    body.SetParameters(shape);
  }
};

double DistanceToPolyline(const std::array<double, 2>& p, const std::vector<std::array<double, 2>>& line) {
  double best = 1e30;
  for (size_t i = 1; i < line.size(); ++i) {
    const double ax = line[i - 1][0], ay = line[i - 1][1], bx = line[i][0] - ax, by = line[i][1] - ay;
    const double t = std::clamp(((p[0] - ax) * bx + (p[1] - ay) * by) / (bx * bx + by * by + 1e-300), 0.0, 1.0);
    best = std::min(best, std::hypot(p[0] - ax - t * bx, p[1] - ay - t * by));
  }
  return best;
}

}  // namespace

TEST(MillingSubtractionBody, NothingWithoutTwoPointsADirectionOrACutter) {
  xMillingSubtractionBody body;
  SetPath(body, {{0, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(body.GetOutputMesh()->GetNumberOfCells(), 0) << "no direction yet";
  body.SetDirection(kDown);
  body.Update();
  EXPECT_GT(body.GetOutputMesh()->GetNumberOfCells(), 0);
  SetPath(body, {{0, 0, 0}});
  EXPECT_EQ(body.GetOutputMesh()->GetNumberOfCells(), 0) << "one point: the path spline's change empties it";
  EXPECT_EQ(body.SampleCount(), 0);
  SetPath(body, {{0, 0, 0}, {0.3, 0, 0}});
  EXPECT_EQ(body.SampleCount(), 4) << "0.3 / 0.075";
  SetPath(body, {{0, 0, 0}, {0.01, 0, 0}, {0.02, 0, 0}});
  EXPECT_EQ(body.SampleCount(), 3) << "never fewer samples than control points";
  SetPath(body, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
  EXPECT_EQ(body.GetOutputMesh()->GetNumberOfCells(), 0) << "points in one place draw no path";

  SetPath(body, {{0, 0, 0}, {3, 0, 0}});
  const xMillingSubtractionParameters bad[] = {
      {3.0f, 0.0f, 0.0f, 0.0f, 5.0f}, {3.0f, -1.0f, 0.0f, 0.0f, 5.0f}, {0.0f, 1.0f, 0.0f, 0.0f, 5.0f},
      {3.0f, std::nanf(""), 0.0f, 0.0f, 5.0f}};
  for (const auto& shape : bad) {
    body.SetParameters(shape);
    EXPECT_EQ(body.GetOutputMesh()->GetNumberOfCells(), 0) << shape.Diameter << " " << shape.Depth;
  }
  body.SetParameters({});
  EXPECT_GT(body.GetOutputMesh()->GetNumberOfCells(), 0) << "a good cutter again builds again";
  const double zero[3] = {0, 0, 0};
  body.SetDirection(zero);
  EXPECT_FALSE(body.HasDirection());
  body.Update();
  EXPECT_EQ(body.GetOutputMesh()->GetNumberOfCells(), 0);
}

TEST(MillingSubtractionBody, AStraightPathsWallCornerAndFloorLieAtTheirClosedFormPlaces) {
  struct Case {
    const char* name;
    xMillingSubtractionParameters shape;
  };
  const Case cases[] = {
      {"round tool", {3.0f, 1.0f, 0.0f, 0.0f, 5.0f}},
      {"flat tool, leaning wall", {3.0f, 1.0f, 2.0f, 100.0f, 5.0f}},
      {"half flat, deep", {5.0f, 2.0f, 1.0f, 50.0f, 5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StraightBody s(c.shape);
    vtkPolyData* mesh = s.body.GetOutputMesh();
    ASSERT_GT(mesh->GetNumberOfCells(), 0);
    EXPECT_EQ(OpenEdges(mesh), 0) << "closed and manifold";
    EXPECT_GT(SignedVolume(mesh), 0) << "oriented outwards";

    const double depth = c.shape.Depth, r = 0.5 * c.shape.Diameter, flat = c.shape.FlatPercentage / 100.0;
    const double f = (1 - flat) * r, D = depth - f, slant = D * std::tan(vtkMath::RadiansFromDegrees(double(c.shape.Angle)));
    const double lean = slant / D;  // y grows by lean per unit of depth along the wall
    const double outer = slant + r + c.shape.OuterOffset;
    // Section area: the lid's rectangle less the wall's wedge and the corner's ellipse remainder.
    const double area = (depth + xMillingSubtractionBody::kLift) * outer - 0.5 * D * slant - slant * f -
                        (r * f - 0.25 * vtkMath::Pi() * r * f);
    EXPECT_NEAR(Volume(mesh), area * 10.0, 0.02 * area * 10.0);

    vtkNew<vtkImplicitPolyDataDistance> distance;
    distance->SetInput(mesh);
    const double wallNormal = 1.0 / std::sqrt(1.0 + lean * lean);
    struct Probe {
      const char* where;
      Point p;
      double expected;  // signed: outside positive
    };
    const Probe probes[] = {
        {"on the wall", {5, 0.5 * D * lean, -0.5 * D}, 0.0},
        {"beside the wall", {5, 0.5 * D * lean - 0.2, -0.5 * D}, 0.2 * wallNormal},
        {"inside the wall", {4, 0.5 * D * lean + 0.1, -0.5 * D}, -0.1 * wallNormal},
        {"on the floor", {5, slant + r + 1.0, -depth}, 0.0},
        {"under the floor", {6, slant + r + 2.0, -depth - 0.3}, 0.3},
        {"over the floor", {5, slant + r + 2.0, -depth + 0.25}, -0.25},
        {"where the corner meets the floor", {5, slant + r, -depth}, 0.0},
    };
    for (const Probe& probe : probes) {
      Point p = probe.p;
      EXPECT_NEAR(distance->EvaluateFunction(p.data()), probe.expected, 2e-3) << probe.where;
    }
    double bounds[6];
    mesh->GetBounds(bounds);
    EXPECT_NEAR(bounds[4], -depth, 1e-4) << "the floor lies Depth down the direction";
    EXPECT_NEAR(bounds[5], xMillingSubtractionBody::kLift, 1e-4);
    EXPECT_NEAR(bounds[2], 0.0, 1e-4) << "the wall starts at the path";
    EXPECT_NEAR(bounds[3], outer, 2e-3) << "the outer curve at OuterOffset beyond the tool curve";
  }
}

TEST(MillingSubtractionBody, TheBandsHaveTheirTriangleCounts) {
  const double A[3] = {0, 0, -1};
  xMillingSubtractionBands::Curve X, Y;
  for (int i = 0; i < 30; ++i) X.push_back({0.1 * i, 1.0, 0.0});
  for (int j = 0; j < 17; ++j) Y.push_back({0.18 * j, 0.0, 0.3});
  for (const auto kind : {xMillingSubtractionBands::Connection::Flat, xMillingSubtractionBands::Connection::MillingTool}) {
    vtkSmartPointer<vtkPolyData> band = xMillingSubtractionBands::BuildBand(X, Y, 20, A, kind);
    EXPECT_EQ(band->GetNumberOfPolys(), (17 - 1 + 30 - 1) * 39);
    EXPECT_EQ(band->GetNumberOfPoints(), 3 * band->GetNumberOfPolys()) << "each triangle its own points";
  }
  // The rounded corner leaves the depth curve along the direction and meets the tool curve
  // across it: a quarter ellipse with half axes 0.3 (down) and 1 (across).
  const Point start{0, 0, 0}, end{0, 1, -0.3};
  for (const double t : {0.0, 0.25, 0.5, 1.0}) {
    const Point p = xMillingSubtractionBands::ConnectionPoint(start, end, t, A, xMillingSubtractionBands::Connection::MillingTool);
    EXPECT_NEAR(p[2], -0.3 * std::sin(0.5 * vtkMath::Pi() * t), 1e-12);
    EXPECT_NEAR(p[1], 1 - std::cos(0.5 * vtkMath::Pi() * t), 1e-12);
  }

  StraightBody s({3.0f, 1.0f, 0.0f, 0.0f, 5.0f}, true);
  const int n = s.body.SampleCount();
  const auto& counts = s.body.GetPieceCounts();
  EXPECT_EQ(counts.path, 2 * (n - 1));
  EXPECT_EQ(counts.tool, (n - 1 + n - 1) * 39);
  ASSERT_GT(s.body.GetOuterCurvePointCount(), 2);
  EXPECT_EQ(counts.outer, (s.body.GetOuterCurvePointCount() - 1 + n - 1) * 39);
  EXPECT_EQ(s.body.GetOutputMesh()->GetNumberOfPolys(), counts.path + counts.tool + counts.outer + counts.closing);
  EXPECT_EQ(s.body.GetDepthPoints()->GetNumberOfPoints(), 3) << "one depth point per control point";
  EXPECT_EQ(s.body.GetToolPoints()->GetNumberOfPoints(), 3);
}

TEST(MillingSubtractionBody, TheOuterCurveRunsAtTheOffsetBesideACurvedPath) {
  xMillingSubtractionBody body;
  body.SetDirection(kDown);
  std::vector<Point> arc;
  for (int i = 0; i <= 6; ++i) {
    const double a = vtkMath::Pi() * (0.2 + 0.1 * i);
    arc.push_back({8 * std::cos(a), 8 * std::sin(a), 0});
  }
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "drawn the other way" : "drawn one way");
    if (reversed) std::reverse(arc.begin(), arc.end());
    SetPath(body, arc);
    body.SetParameters({3.0f, 1.0f, 0.0f, 0.0f, 5.0f});
    vtkPolyData* mesh = body.GetOutputMesh();
    EXPECT_EQ(OpenEdges(mesh), 0);
    EXPECT_GT(SignedVolume(mesh), 0);
    ASSERT_GT(body.GetOuterCurvePointCount(), 2);
    // The tool curve, sampled, across the direction.
    std::vector<std::array<double, 2>> tool;
    for (int k = 0; k <= 400; ++k) {
      double u[3] = {k / 400.0, 0, 0}, p[3], du[9];
      body.GetToolSpline()->Evaluate(u, p, du);
      tool.push_back({p[0], p[1]});
    }
    // The floor's outermost points: the points of the mesh farthest from the tool curve.
    double farthest = 0;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      farthest = std::max(farthest, DistanceToPolyline({p[0], p[1]}, tool));
    }
    // The outer curve's moving averages pull a tight curve (radius 2.5 on the inner side) towards
    // its centre by a few hundredths.
    EXPECT_NEAR(farthest, 5.0, 0.08) << "no part of the body reaches beyond the offset";
    // The floor at depth reaches out to the offset along the path: on the arc's inner side for
    // one turn sense, on its outer side for the other.
    const double toolRadius = std::hypot(tool[200][0], tool[200][1]);
    double nearest = 1e30, widest = 0;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      if (std::fabs(p[2] + 3.0) > 1e-4) continue;
      nearest = std::min(nearest, std::hypot(p[0], p[1]));
      widest = std::max(widest, std::hypot(p[0], p[1]));
    }
    if (reversed) {
      EXPECT_NEAR(toolRadius, 8.5, 1e-3) << "S = A x T points away from the centre";
      EXPECT_NEAR(widest, toolRadius + 5.0, 0.08);
    } else {
      EXPECT_NEAR(toolRadius, 7.5, 1e-3) << "S = A x T points to the centre";
      EXPECT_NEAR(nearest, toolRadius - 5.0, 0.08);
    }
  }
}

TEST(MillingSubtractionBody, InteractiveBuildsAreRawAndTheFinalBuildIsCleanedSmoothedAndClosed) {
  const xMillingSubtractionParameters shape{3.0f, 1.0f, 0.0f, 0.0f, 5.0f};
  StraightBody quick(shape, true), final(shape, false);
  EXPECT_TRUE(quick.body.IsInteractive());
  vtkPolyData* raw = quick.body.GetOutputMesh();
  vtkPolyData* done = final.body.GetOutputMesh();
  const auto& counts = quick.body.GetPieceCounts();
  EXPECT_GE(raw->GetNumberOfPoints(), 3 * (counts.tool + counts.outer) + 2 * quick.body.SampleCount())
      << "the bands' triangles keep their own points";
  EXPECT_GT(OpenEdges(raw), 0) << "not welded while dragging";
  EXPECT_EQ(OpenEdges(done), 0);
  EXPECT_LT(done->GetNumberOfPoints(), raw->GetNumberOfPoints() / 2);

  // The corner's rows are smoothed twice with its rims kept: its middle moves towards the chord.
  vtkNew<vtkImplicitPolyDataDistance> rawSurface, doneSurface;
  rawSurface->SetInput(raw);
  doneSurface->SetInput(done);
  const double r = 0.5;
  double corner[3] = {5, r - r * std::cos(vtkMath::Pi() / 4), -2.5 - r * std::sin(vtkMath::Pi() / 4)};
  EXPECT_LT(std::fabs(rawSurface->EvaluateFunction(corner)), 1e-5) << "the quarter ellipse itself";
  EXPECT_GT(std::fabs(doneSurface->EvaluateFunction(corner)), 1e-4);

  const vtkMTimeType before = raw->GetMTime();
  quick.body.SetInteractive(false);
  EXPECT_GT(raw->GetMTime(), before) << "leaving the drag rebuilds once";
  EXPECT_EQ(raw->GetNumberOfPoints(), done->GetNumberOfPoints());
  EXPECT_EQ(OpenEdges(raw), 0);
}

TEST(MillingSubtractionBody, EveryBuildWritesTheControlPointsToTheCadLog) {
  QTemporaryDir folder;
  xCADLog log((folder.path() + "/").toStdString());
  xCADLog* previous = GetCADLog();
  *GetCADLogSlot() = &log;
  {
    xMillingSubtractionBody body;
    body.SetDirection(kDown);
    SetPath(body, {{0, 0, 0}, {1.5, -2.25, 0.125}, {10.0 / 3.0, 0, 0}});
  }
  *GetCADLogSlot() = previous;
  QFile file(QString::fromStdString(log.GetPath()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()).toStdString(),
            "-----Control Points Start-----\n"
            "mpPoints->InsertNextPoint(0, 0, 0);\n"
            "mpPoints->InsertNextPoint(1.5, -2.25, 0.125);\n"
            "mpPoints->InsertNextPoint(3.33333, 0, 0);\n"
            "-----Control Points End-----\n");
}

// A mesh difference refuses a body that crosses itself, so every ordinary path must give a
// closed body that does not: the path walked across a bridge's connector (two and three points),
// bends tighter than the outer offset with the outer side outside and inside them, and a hook
// at the end of a straight run.  Where the outer side is the inside of such a bend its rows are
// cut short, but the body still reaches out past the cutter.
TEST(MillingSubtractionBody, OrdinaryPathsGiveAClosedBodyThatDoesNotCrossItself) {
  const double tilted[3] = {0.2, 0.3, -1};
  const struct {
    const char* name;
    std::vector<Point> path;
    const double* direction;
  } cases[] = {
      {"across a connector", {{15.9845, -13.986, 12.889}, {18.6851, -14.8859, 12.9545}}, kDown},
      {"across a connector, tilted", {{15.9845, -13.986, 12.889}, {18.6851, -14.8859, 12.9545}}, tilted},
      {"three points across a connector",
       {{15.9845, -13.986, 12.889}, {17.3, -14.9, 12.92}, {18.6851, -14.8859, 12.9545}},
       kDown},
      {"a tight bend", {{0, 0, 0}, {1.5, 1.2, 0}, {3, 0, 0}}, kDown},
      {"a tight bend the other way", {{0, 0, 0}, {1.5, -1.2, 0}, {3, 0, 0}}, kDown},
      {"a hook at the end of a straight run", {{0, 0, 0}, {4, 0, 0}, {5.5, 1.5, 0}, {4, 3, 0}}, kDown},
      {"a hook the other way", {{0, 0, 0}, {4, 0, 0}, {5.5, -1.5, 0}, {4, -3, 0}}, kDown},
  };
  xMillingSubtractionParameters shape;
  shape.Diameter = 1.5f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    xMillingSubtractionBody body;
    body.SetDirection(c.direction);
    SetPath(body, c.path);
    body.SetParameters(shape);
    vtkPolyData* mesh = body.GetOutputMesh();
    ASSERT_GT(mesh->GetNumberOfPolys(), 0);
    EXPECT_EQ(OpenEdges(mesh), 0);
    EXPECT_GT(SignedVolume(mesh), 0);
    vtkNew<vtkPoints> crossings;
    EXPECT_TRUE(SelfCrossingCorners(mesh, crossings));
    EXPECT_EQ(crossings->GetNumberOfPoints(), 0);
    EXPECT_GT(body.GetOuterCurvePointCount(), 1) << "the body still reaches out past the cutter";
  }
}
