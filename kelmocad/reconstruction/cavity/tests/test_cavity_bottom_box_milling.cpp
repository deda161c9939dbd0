// The cavity bottom's anticipated milling on a box cavity with sharp edges of both kinds: a flat
// tooth top with a square hole whose walls meet its floor at (nearly) right angles, and a square
// island standing on that floor.  The inlay milled for it is convex along the hole's inner edges
// (a ball mills such an edge exactly) but has a concave corner over each of the island's edges,
// into which a ball of radius r cannot reach: there the bottom must stand off the tooth by what
// the ball leaves.  A floor with a step has such an edge along the step.  VTK's implicit distance
// to the finished bottom is the judge.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../core/tests/TestLog.h"
#include "CavityToothFixture.h"
#include "xCavityBottom.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <vtkImplicitPolyDataDistance.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace boxmilling {

constexpr double kTop = 3.0;     // the tooth's flat top
constexpr double kFloor = 2.0;   // the hole's floor, 1 mm down
constexpr double kHalf = 1.5;    // the hole's half width at the floor
constexpr double kIsland = 2.5;  // the island's top, half way up
constexpr double kIslandHalf = 0.5;

double Box(double x, double y) { return std::max(std::abs(x), std::abs(y)); }

// On the 0.25 mm grid a wall would lean over a whole cell: the row of points next to each wall's
// foot is moved to 0.02 mm from it, which leaves walls about 1 to 2 degrees off the vertical,
// open towards the top (no undercut).
double Squeezed(double c) {
  const double a = std::abs(c);
  if (a > kHalf + 0.2 && a < kHalf + 0.3) return std::copysign(kHalf + 0.02, c);
  if (a > kIslandHalf + 0.2 && a < kIslandHalf + 0.3) return std::copysign(kIslandHalf + 0.02, c);
  return c;
}

vtkSmartPointer<vtkPolyData> BoxField(bool holeOnly, bool island) {
  auto mesh = cavitytest::HeightField(
      7.0, 0.25, [&](double x, double y) { return !holeOnly || Box(x, y) < kHalf + 0.3; },
      [&](double x, double y) {
        const double b = Box(x, y);
        return island && b < kIslandHalf + 1e-6 ? kIsland : b < kHalf + 1e-6 ? kFloor : kTop;
      });
  vtkPoints* points = mesh->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    points->SetPoint(i, Squeezed(p[0]), Squeezed(p[1]), p[2]);
  }
  return mesh;
}

struct BoxCavityTooth {
  explicit BoxCavityTooth(bool island) : tooth(3, 6, QString(), 0) {
    vltest::App();
    model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(),
                                         BoxField(false, island), false);
    runtime.document->AddObject(model, false);
    xMarginLine* margin = tooth.GetMarginLine(0);
    margin->GetMarginMesh()->DeepCopy(BoxField(true, island));
    margin->SetLinePoints(cavitytest::RimOf(margin->GetMarginMesh()));
  }
  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> model;
  xToothInfo tooth;
};

// What the judge says of a finished bottom's core: its bounds, its points' smallest distance to
// the cavity, and the smallest distances from the hole's floor edges and from the island's top
// face (0.1 mm in from its edges) to the core.
struct Judged {
  double bounds[6];
  double nearestToCavity;
  double innerEdges;
  double islandEdges;
};

// The middle parts (clear of the corners) of four edges of half width `half` at height z,
// `inset` in from them: their smallest distance to the judged surface.
double Nearest(vtkImplicitPolyDataDistance& judge, double half, double z, double inset) {
  double nearest = std::numeric_limits<double>::max();
  const double a = half - inset;
  for (double s = -0.3 * half; s <= 0.3 * half + 1e-9; s += 0.05 * half)
    for (const auto& q : {std::array<double, 2>{a, s}, std::array<double, 2>{-a, s}, std::array<double, 2>{s, a},
                          std::array<double, 2>{s, -a}}) {
      double p[3] = {q[0], q[1], z};
      nearest = std::min(nearest, std::abs(judge.EvaluateFunction(p)));
    }
  return nearest;
}

Judged Finish(BoxCavityTooth& box, const xCavityBottomParameters& parameters) {
  Judged judged{{0, 0, 0, 0, 0, 0}, -1.0, -1.0, -1.0};
  xCavityBottom bottom(box.model->GetId(), &box.tooth);
  EXPECT_TRUE(bottom.PrepareUndercut());
  EXPECT_TRUE(bottom.FinalizeBottom(parameters));
  vtkPolyData* core = bottom.GetBottomCoreMesh();
  if (core->GetNumberOfPolys() == 0) return judged;
  core->GetBounds(judged.bounds);
  vtkNew<vtkImplicitPolyDataDistance> cavity;
  cavity->SetInput(box.tooth.GetMarginLine(0)->GetMarginMesh());
  judged.nearestToCavity = std::numeric_limits<double>::max();
  for (vtkIdType i = 0; i < core->GetNumberOfPoints(); ++i) {
    double p[3];
    core->GetPoint(i, p);
    judged.nearestToCavity = std::min(judged.nearestToCavity, std::abs(cavity->EvaluateFunction(p)));
  }
  vtkNew<vtkImplicitPolyDataDistance> judge;
  judge->SetInput(core);
  judged.innerEdges = Nearest(*judge, kHalf, kFloor, 0.0);
  judged.islandEdges = Nearest(*judge, kIslandHalf, kIsland, 0.1);
  return judged;
}

}  // namespace boxmilling

using boxmilling::BoxCavityTooth;

// Plain and with the ball tool, on the box and on the box with its island.  The pass may only
// take the bottom further from the tooth: it stays inside the hole, above its floor, and no
// nearer the cavity, its floor edges or the island's edges than the plain bottom.  (Before the
// milled map was cut back to its box, the island's case came out with walls and a floor along
// the map's box, 2.4 mm beyond the hole and 0.45 mm inside the tooth.)
TEST(CavityBottomBoxMilling, TheMilledBottomStaysInTheHoleAndNoNearerTheTooth) {
  for (const bool island : {false, true}) {
    SCOPED_TRACE(island ? "box with island" : "box");
    BoxCavityTooth box(island);
    xCavityBottomParameters parameters;
    parameters.NoGapWidth = 0.3f;
    parameters.Gap = 0.06f;
    const boxmilling::Judged plain = boxmilling::Finish(box, parameters);
    parameters.AnticipateMilling = true;
    parameters.FlatTool = 0;
    parameters.ToolDiameter = 1.04f;
    const boxmilling::Judged milled = boxmilling::Finish(box, parameters);
    ASSERT_GT(plain.nearestToCavity, 0) << "the plain bottom was built";
    ASSERT_GT(milled.nearestToCavity, 0) << "the milled bottom was built";

    // A tolerance of a few hundredths: the distance map's voxels are 0.08 mm.
    constexpr double kTolerance = 0.03;
    const double* b = milled.bounds;
    EXPECT_GE(b[0], -boxmilling::kHalf - kTolerance);
    EXPECT_LE(b[1], boxmilling::kHalf + kTolerance);
    EXPECT_GE(b[2], -boxmilling::kHalf - kTolerance);
    EXPECT_LE(b[3], boxmilling::kHalf + kTolerance);
    EXPECT_GE(b[4], boxmilling::kFloor + parameters.Gap - kTolerance) << "above the floor by the gap";
    EXPECT_LE(b[5], boxmilling::kTop + kTolerance);

    EXPECT_GE(milled.nearestToCavity, plain.nearestToCavity - 0.01);
    EXPECT_GE(milled.innerEdges, plain.innerEdges - 0.01);
    EXPECT_GE(milled.islandEdges, plain.islandEdges - 0.01);
    // The plain bottom follows the floor edges at the gap: its corner lies sqrt(2) gap off them.
    EXPECT_NEAR(plain.innerEdges, std::sqrt(2.0) * parameters.Gap, kTolerance);
  }
}

// A floor with a step: half of it half a millimetre higher.  The step's top edge is convex on the
// tooth, so the inlay has a concave corner over it that the ball cannot mill: the tool stands
// there, and the milled bottom stands off the step's top beside the edge by more than the gap,
// where the plain bottom keeps the gap.
TEST(CavityBottomBoxMilling, TheToolStandsAtAStepsEdgeAndTheBottomStandsOffItThere) {
  TestLog log;
  cavitytest::CavityToothFixture step(3, cavitytest::WalledCavity(false, true), cavitytest::WalledCavity(true, true));
  xCavityBottomParameters parameters;
  parameters.NoGapWidth = 0.3f;
  parameters.Gap = 0.06f;
  const auto finish = [&](bool milled, std::vector<double>& besideEdge) {
    parameters.AnticipateMilling = milled;
    xCavityBottom bottom(step.model->GetId(), &step.tooth);
    EXPECT_TRUE(bottom.PrepareUndercut());
    EXPECT_TRUE(bottom.FinalizeBottom(parameters));
    EXPECT_EQ(bottom.GetMilling(), milled ? xCavityBottom::Milling::Milled : xCavityBottom::Milling::NotAsked);
    if (milled) {
      EXPECT_GT(bottom.GetMillingPositions(), 3);
    }
    vtkNew<vtkImplicitPolyDataDistance> judge;
    judge->SetInput(bottom.GetBottomCoreMesh());
    // The step's top, a little beside its edge (x = 0.02) and clear of the walls.
    for (const double x : {0.15, 0.2, 0.3})
      for (const double y : {-0.4, 0.0, 0.4}) {
        double p[3] = {x, y, 2.5};
        besideEdge.push_back(std::abs(judge->EvaluateFunction(p)));
      }
  };
  std::vector<double> plain, milled;
  finish(false, plain);
  finish(true, milled);
  ASSERT_EQ(plain.size(), milled.size());
  for (std::size_t k = 0; k < plain.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(plain[k], parameters.Gap, 0.01) << "the plain bottom keeps the gap there";
    EXPECT_GT(milled[k], plain[k] + 0.02) << "the milled one stands off the edge the tool cannot follow";
  }
  EXPECT_TRUE(log.Text().contains(" tool positions") && log.Text().contains("CavityBottom: tooth 36: milled at "));
}
