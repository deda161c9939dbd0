// Unit bridges of three ball crowns whose connectors are placed as the "Initialize Connectors"
// step places them, with the crowns apart, touching and overlapping as neighbouring crowns of a
// real bridge do, and the shrunk bridge built the same way on the crowns shrunk inwards (which
// still overlap where the full crowns overlap deeply); judged by admesh (one closed, consistently
// oriented part) and CGAL (closed, and one solid: overlapping crowns leave no wall crossing inside
// the bridge).

#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../BridgeFixture.h"
#include "xCgalMeshes.h"
#include "xCrownConnector.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

TEST(UnitBridgeOverlapPeer, ApartTouchingOrOverlappingCrownsGiveOneClosedBridge) {
  const struct {
    const char* name;
    double radius, overlap;  // a negative overlap is a gap
    bool poles;  // the contacts set where each crown reaches into the next, as they cross in a scan
    double shrink = 0;  // when above 0, the bridge is built on the crowns shrunk by this much
    int resolution = 120;  // the crowns' sphere resolution
  } cases[] = {
      {"1 mm apart", 2, -1, false},
      {"touching", 2, 0, false},
      {"overlapping by 1 mm", 2, 1, false},
      {"overlapping by 1 mm, crossed contacts", 2, 1, true},
      // Overlaps where a connector's two contours, each inside the other crown, nearly coincide:
      // each contour's start then lies about as near the tube's far end as its own.
      {"radius 5 overlapping by 0.6 mm", 5, 0.6, true},
      {"radius 5 overlapping by 0.65 mm", 5, 0.65, true},
      {"radius 4 overlapping by 0.75 mm", 4, 0.75, true},
      {"radius 1.8 overlapping by 0.6 mm", 1.8, 0.6, false},
      // Coarser crowns: the connectors fold through themselves (their contacts cross) where a
      // crossing curve runs into a corner of the tube.
      {"radius 1.8 overlapping by 0.6 mm, coarser crowns", 1.8, 0.6, false, 0, 60},
      // The shrunk crowns overlap by the full overlap less twice the shrink.
      {"shrunk by 0.2 mm, overlapping by 0.6 mm, crossed contacts", 2, 1, true, 0.2},
      {"radius 5 shrunk by 0.3 mm, overlapping by 0.65 mm", 5, 1.25, true, 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeFixture f;
    const double step = 2 * c.radius - c.overlap;
    f.AddCrowns({{"14", 0, 0, 0, c.radius}, {"15", step, 0, 1, c.radius}, {"16", 2 * step, 0, 0, c.radius}}, c.resolution);
    const bool shrunk = c.shrink > 0;
    const double radius = c.radius - c.shrink;
    if (shrunk)
      for (size_t k = 0; k < f.r.GetTeeth().size(); ++k) {
        const xToothInfo& tooth = *f.r.GetTeeth()[k];
        const int id = 50 + int(k);
        const double centre[3] = {double(k) * step, 0, 0};
        f.runtime.document->AddObject(
            std::make_shared<xMeshLabel>("s" + tooth.GetFDIName(), 7, id, SphereMesh(radius, c.resolution, centre), false), false);
        auto shrink = std::make_shared<xCrownShrink>();
        shrink->ShrinkedId = id;
        f.r.CrownShrinks[tooth.GetId()] = shrink;
      }
    ASSERT_TRUE(f.r.InitializeConnectors(shrunk));
    if (c.poles)
      for (size_t k = 0; k < 2; ++k) {
        xCrownConnector& connector = *f.r.GetConnectors()[k];
        const float left = float(k * step + radius), right = float((k + 1) * step - radius);
        connector.ConnectionPoints = {{left, 0, 0}, {(left + right) / 2, 0, 0}, {right, 0, 0}};
        connector.CenterNormal = {1, 0, 0};
      }
    ASSERT_TRUE(f.r.CreateUnitBridges(shrunk)) << (f.Messages().empty() ? "" : f.Messages()[0].toStdString());
    ASSERT_EQ(f.r.UnitBridgeIds.size(), 1u);
    const xMeshLabel& bridge = *f.Label(f.r.UnitBridgeIds[0]);
    EXPECT_EQ(bridge.GetName(), shrunk ? "s14-s16" : "14-16");

    vtkNew<vtkPolyData> world;
    bridge.GetWorldMesh(world);
    const vltest::AdmeshReport report = vltest::RunAdmesh(world);
    ASSERT_TRUE(report.ran) << report.text;
    EXPECT_EQ(report.parts, 1);
    EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
    EXPECT_EQ(report.backwardsEdges, 0) << "consistently oriented";
    const auto mesh = vltest::ToCgalMesh(world);
    EXPECT_TRUE(CGAL::is_closed(mesh));
    EXPECT_FALSE(CGAL::Polygon_mesh_processing::does_self_intersect(mesh)) << "one solid, not crowns laid onto each other";
    EXPECT_TRUE(f.Messages().empty()) << f.Messages()[0].toStdString();
  }
}
