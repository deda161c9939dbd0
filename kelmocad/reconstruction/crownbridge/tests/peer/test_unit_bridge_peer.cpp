// Unit bridges of ball crowns in a row, shaped connectors between them, judged by admesh (one
// closed, consistently oriented part), by CGAL (closed, not self-intersecting, and of the volume
// of CGAL's union of the balls with the capped connection tubes) and by the connector's own
// ellipse (the bridge's cross-section in each middle plane).  A crown may come with flaps (two
// opposite triangles on one corner set, glued along non-manifold edges, as a shrink leaves them
// where a surface folded): the bridge is still one consistently oriented part.

#include "../../../../core/tests/CADRuntimeFixture.h"
#include "AdmeshReport.h"
#include "CappedConnectionTube.h"
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xCgalJudges.h"
#include "xCrownConnector.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xUnitBridgePlan.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCutter.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStripper.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double kRadius = 5.0;
constexpr double kGap = 0.6;

// Balls along x, kGap apart, named "11", "12", ...; one shaped connector between neighbours.
struct BallRow {
  CADRuntimeFixture runtime;
  std::vector<std::shared_ptr<xMeshLabel>> balls;
  std::vector<std::unique_ptr<xCrownConnector>> connectors;

  BallRow(int count, float a, float b) {
    vltest::App();
    const double step = 2 * kRadius + kGap;
    for (int k = 0; k < count; ++k) {
      const double centre[3] = {k * step, 0, 0};
      balls.push_back(std::make_shared<xMeshLabel>(QString::number(11 + k), 5, 10 + k,
                                                   vltest::SphereMesh(120, 60, kRadius, centre), false));
      runtime.document->AddObject(balls.back(), false);
    }
    for (int k = 1; k < count; ++k) {
      auto connector = std::make_unique<xCrownConnector>(balls[k - 1].get(), balls[k].get());
      const float left = float((k - 1) * step + kRadius);
      connector->ConnectionPoints = {{left, 0, 0}, {left + float(kGap / 2), 0, 0}, {left + float(kGap), 0, 0}};
      connector->CenterNormal = {1, 0, 0};
      EXPECT_TRUE(connector->Build(a, b));
      connectors.push_back(std::move(connector));
    }
  }

  xUnitBridgePlan::Unit Unit() const {
    xUnitBridgePlan::Unit unit;
    for (const auto& c : connectors) unit.push_back(c.get());
    return unit;
  }
};

// The ball with a flap on each of the given triangles: two opposite triangles on its first two
// corners and the far corner of the triangle across its second edge.
vtkSmartPointer<vtkPolyData> WithFlaps(vtkPolyData* ball, const std::vector<vtkIdType>& at) {
  auto flapped = vtkSmartPointer<vtkPolyData>::New();
  flapped->DeepCopy(ball);
  vtkCellArray* polys = flapped->GetPolys();
  const vtkIdType count = polys->GetNumberOfCells();
  std::vector<std::array<vtkIdType, 3>> flaps;
  vtkNew<vtkIdList> a, b;
  for (vtkIdType cell : at) {
    if (cell >= count) continue;
    polys->GetCellAtId(cell, a);
    for (vtkIdType other = 0; other < count; ++other) {
      polys->GetCellAtId(other, b);
      for (vtkIdType k = 0; k < 3; ++k)
        if (b->GetId(k) == a->GetId(2) && b->GetId((k + 1) % 3) == a->GetId(1)) {
          const vtkIdType far = b->GetId((k + 2) % 3);
          flaps.push_back({a->GetId(0), a->GetId(1), far});
          flaps.push_back({a->GetId(0), far, a->GetId(1)});
        }
    }
  }
  for (const auto& flap : flaps) polys->InsertNextCell(3, flap.data());
  flapped->DeleteCells();
  return flapped;
}

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(mesh);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(triangles->GetOutputPort());
  mass->Update();
  return mass->GetVolume();
}

// The area enclosed by the section of mesh with the plane (the longest loop, Newell's formula).
double SectionArea(vtkPolyData* mesh, const Vec3f& origin, const Vec3f& normal) {
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(origin[0], origin[1], origin[2]);
  plane->SetNormal(normal[0], normal[1], normal[2]);
  vtkNew<vtkCutter> cutter;
  cutter->SetInputData(mesh);
  cutter->SetCutFunction(plane);
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(cutter->GetOutputPort());
  stripper->JoinContiguousSegmentsOn();
  stripper->Update();
  vtkPolyData* loops = stripper->GetOutput();
  double best = 0;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (loops->GetLines()->InitTraversal(); loops->GetLines()->GetNextCell(n, ids);) {
    double sum[3] = {0, 0, 0};
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3], q[3];
      loops->GetPoint(ids[i], p);
      loops->GetPoint(ids[(i + 1) % n], q);
      sum[0] += (p[1] - q[1]) * (p[2] + q[2]);
      sum[1] += (p[2] - q[2]) * (p[0] + q[0]);
      sum[2] += (p[0] - q[0]) * (p[1] + q[1]);
    }
    best = std::max(best, 0.5 * std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]));
  }
  return best;
}

}  // namespace

TEST(UnitBridgePeer, CrownsAndConnectorsAreOneClosedSurfaceOfTheUnionsVolume) {
  const struct {
    int crowns;
    float a, b;
    const char* name;
  } plans[] = {{2, 1.2f, 1.2f, "11-12"}, {3, 1.2f, 1.2f, "11-13"}, {3, 1.5f, 1.0f, "11-13"}};
  for (const auto& plan : plans) {
    SCOPED_TRACE(testing::Message() << plan.crowns << " crowns, axes " << plan.a << " " << plan.b);
    BallRow row(plan.crowns, plan.a, plan.b);
    vtkNew<vtkPolyData> bridge;
    QString error;
    EXPECT_EQ(xUnitBridgePlan::CreateUnitBridge(row.Unit(), bridge, error), plan.name);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    const vltest::AdmeshReport report = vltest::RunAdmesh(bridge);
    ASSERT_TRUE(report.ran) << report.text;
    EXPECT_EQ(report.parts, 1);
    EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
    EXPECT_EQ(report.backwardsEdges, 0) << "consistently oriented";

    vltest::CgalMesh surface = cgaljudge::ToMesh(bridge);
    EXPECT_TRUE(cgaljudge::IsClosed(surface));
    EXPECT_FALSE(cgaljudge::DoesSelfIntersect(surface));

    vltest::CgalMesh united = cgaljudge::ToMesh(row.balls[0]->GetMesh());
    for (int k = 1; k < plan.crowns; ++k) {
      vltest::CgalMesh tube = vltest::CappedConnectionTube(row.connectors[k - 1]->ConnectionMesh);
      ASSERT_TRUE(cgaljudge::IsClosed(tube));
      vltest::CgalMesh ball = cgaljudge::ToMesh(row.balls[k]->GetMesh());
      ASSERT_TRUE(cgaljudge::Union(united, tube, united));
      ASSERT_TRUE(cgaljudge::Union(united, ball, united));
    }
    const double reference = cgaljudge::Volume(united);
    EXPECT_NEAR(std::abs(Volume(bridge)), reference, 0.02 * reference);

    // 64 columns of the ellipse's 256 points: the inscribed polygon keeps 99.8 % of its area.
    for (const auto& connector : row.connectors)
      EXPECT_NEAR(SectionArea(bridge, connector->ConnectionPoints[1], connector->CenterNormal),
                  M_PI * plan.a * plan.b, 0.02 * M_PI * plan.a * plan.b);
  }
}

TEST(UnitBridgePeer, ACrownsFlapsLeaveTheBridgeOneConsistentlyOrientedPart) {
  BallRow row(3, 1.2f, 1.2f);
  vtkNew<vtkPolyData> plain;
  QString error;
  xUnitBridgePlan::CreateUnitBridge(row.Unit(), plain, error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  // Flaps round the middle crown's top and bottom, away from its connectors.
  xMeshLabel& middle = *row.balls[1];
  const vtkIdType before = middle.GetMesh()->GetNumberOfPolys();
  middle.SetMesh(WithFlaps(middle.GetMesh(), {130, 6000, 6100, 13000}), false);
  ASSERT_EQ(middle.GetMesh()->GetNumberOfPolys(), before + 8);
  vtkNew<vtkPolyData> bridge;
  EXPECT_EQ(xUnitBridgePlan::CreateUnitBridge(row.Unit(), bridge, error), "11-13");
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();

  const vltest::AdmeshReport report = vltest::RunAdmesh(bridge);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0);
  // CGAL takes only a manifold, consistently oriented surface.
  ASSERT_EQ(report.facetsReversed, 0) << "consistently oriented";
  vltest::CgalMesh surface = cgaljudge::ToMesh(bridge);
  EXPECT_TRUE(cgaljudge::IsClosed(surface));
  EXPECT_NEAR(std::abs(Volume(bridge)), Volume(plain), 1e-6 * Volume(plain));
  EXPECT_GT(Volume(bridge), 0) << "facing out";
}

TEST(UnitBridgePeer, AnUnshapedConnectorOrAMissingCrownBuildsNothing) {
  const struct {
    const char* name;
    std::function<void(xCrownConnector&)> spoil;
  } cases[] = {
      {"unshaped", [](xCrownConnector& c) { c.ReducedConnectionMesh = vtkSmartPointer<vtkPolyData>::New(); }},
      {"missing crown", [](xCrownConnector& c) { c.RightId = 99; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BallRow row(2, 1.2f, 1.2f);
    c.spoil(*row.connectors[0]);
    vtkNew<vtkPolyData> bridge;
    QString error;
    xUnitBridgePlan::CreateUnitBridge(row.Unit(), bridge, error);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bridge->GetNumberOfPoints(), 0);
  }
}
