// Two overlapping crowns merged into one bridge, judged by the closed form of two balls less
// their common lens and by admesh (one closed, consistently oriented part of the same volume).

#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../BridgeFixture.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BridgeMergePeer, TwoOverlappingBallsUniteToBothLessTheLens) {
  BridgeFixture f;
  const double r = BridgeFixture::kRadius, d = 3.0;
  f.AddCrowns({{"11", 0}, {"12", d}}, 120);
  ASSERT_TRUE(f.r.MergeTouchingCrowns(false));
  ASSERT_EQ(f.r.BridgeMergedIds.size(), 1u);
  const xMeshLabel& bridge = *f.Label(f.r.BridgeMergedIds[0]);
  EXPECT_EQ(bridge.GetName(), "11-12");

  const double ball = 4.0 / 3.0 * M_PI * r * r * r;
  const double lens = M_PI * (4 * r + d) * (2 * r - d) * (2 * r - d) / 12.0;
  const double ours = BridgeFixture::WorldVolume(bridge);
  EXPECT_NEAR(ours, 2 * ball - lens, 0.003 * (2 * ball - lens)) << "the faceted balls lie a little inside the round ones";

  vtkNew<vtkPolyData> world;
  bridge.GetWorldMesh(world);
  const vltest::AdmeshReport report = vltest::RunAdmesh(world);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0) << "consistently oriented";
  EXPECT_NEAR(report.volume, ours, 1e-3 * ours);
}
