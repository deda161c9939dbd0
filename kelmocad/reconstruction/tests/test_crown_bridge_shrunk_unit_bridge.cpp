// The hand-over from the shrinks to the unit bridge on the arch of ShrinkOpsFixture.h (crowns 14
// and 16 on stumps, pontic 15): the shrunk crowns become the connectors' crowns, and the bridge
// made along them is one closed body, also when a shrunk surface came with pinholes beside its
// rim (as the trim and the lightening of the level surface can leave them).

#include "ShrinkOpsFixture.h"
#include "xCrownShrink.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkPolyDataConnectivityFilter.h>

#include <array>
#include <cmath>
#include <vector>

using shrinkfixture::BoundaryEdgeCount;
using shrinkfixture::Fixture;
using shrinkfixture::Volume;

namespace {

// The mesh without `count` triangles of its wall a millimetre or two above the margin (z = 0),
// on the side facing -y (away from the neighbours along x), each far from the others: that many
// pinholes beside the rim.
vtkSmartPointer<vtkPolyData> WithPinholes(vtkPolyData* mesh, int count) {
  std::vector<std::array<double, 3>> taken;
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, ids);
    std::array<double, 3> centre{0, 0, 0};
    bool wall = ids->GetNumberOfIds() == 3;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      double p[3];
      mesh->GetPoint(ids->GetId(k), p);
      wall = wall && p[2] > 1.0 && p[2] < 2.0 && p[1] < -1.0;
      for (int a = 0; a < 3; ++a) centre[size_t(a)] += p[a] / 3.0;
    }
    bool apart = true;
    for (const auto& other : taken)
      apart = apart && std::hypot(centre[0] - other[0], centre[1] - other[1], centre[2] - other[2]) > 1.0;
    if (wall && apart && int(taken.size()) < count) {
      taken.push_back(centre);
      continue;
    }
    kept->InsertNextCell(ids);
  }
  auto holed = vtkSmartPointer<vtkPolyData>::New();
  holed->SetPoints(mesh->GetPoints());
  holed->SetPolys(kept);
  return holed;
}

int Bodies(vtkPolyData* mesh) {
  vtkNew<vtkPolyDataConnectivityFilter> parts;
  parts->SetInputData(mesh);
  parts->SetExtractionModeToAllRegions();
  parts->Update();
  return parts->GetNumberOfExtractedRegions();
}

}  // namespace

TEST(ShrunkUnitBridge, TheShrunkCrownsGiveOneClosedBridgeAlsoWithPinholesBesideARim) {
  for (const int pinholes : {0, 2}) {
    SCOPED_TRACE(pinholes);
    Fixture f;
    ASSERT_TRUE(f.record.CreateCrownShrinks(false));
    ASSERT_TRUE(f.record.PostprocessShrinks());
    xMeshLabel* result = f.record.CrownShrinks.at(0)->GetShrinkResultLabel();
    ASSERT_NE(result, nullptr);
    const vtkIdType rim = BoundaryEdgeCount(result->GetMesh());
    ASSERT_GT(rim, 0) << "the shrunk surface is open at its margin";
    if (pinholes > 0) {
      result->SetMesh(WithPinholes(result->GetMesh(), pinholes), false);
      ASSERT_EQ(BoundaryEdgeCount(result->GetMesh()), rim + 3 * pinholes);
    }
    // The shrunk crowns made again from the (holed) shrink result.
    ASSERT_TRUE(f.record.PostprocessShrinks());
    double crowns = 0;
    for (int tooth : {0, 1, 2}) {
      xMeshLabel* shrunk = f.Find(f.record.CrownShrinks.at(tooth)->ShrinkedId);
      ASSERT_NE(shrunk, nullptr);
      EXPECT_EQ(BoundaryEdgeCount(shrunk->GetMesh()), 0) << "shrunk crown of tooth " << tooth << " is closed";
      crowns += std::abs(Volume(shrunk->GetMesh()));
    }

    ASSERT_TRUE(f.record.InitializeConnectors(true));
    ASSERT_EQ(f.record.GetConnectors().size(), 2u);
    ASSERT_TRUE(f.record.CreateUnitBridges(true));
    ASSERT_EQ(f.record.UnitBridgeIds.size(), 1u);
    const xMeshLabel& bridge = *f.Find(f.record.UnitBridgeIds[0]);
    EXPECT_EQ(bridge.GetName(), "14-16");
    vtkNew<vtkPolyData> world;
    bridge.GetWorldMesh(world);
    EXPECT_EQ(BoundaryEdgeCount(world), 0) << "the crowns and connectors meet";
    EXPECT_EQ(Bodies(world), 1);
    // The crowns (less their contact patches) and the two connectors between them.
    const double volume = std::abs(Volume(world));
    EXPECT_GT(volume, 0.95 * crowns);
    EXPECT_LT(volume, 1.5 * crowns);
  }
}
