// The waxup reconstruction with its screw channels (the grown wall fused in, then the channel
// cut), judged by admesh: one closed, consistently oriented part.

#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../ILProvisionalJaw.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ilprovisional_test;

TEST(ScrewAccessPeer, TheWaxupReconstructionWithItsChannelsIsOneClosedPart) {
  std::vector<double> volumes;
  for (float thickness : {0.2f, 0.0f}) {
    SCOPED_TRACE(thickness);
    Jaw jaw;
    xILProvisionalReconstruction& r = *jaw.r;
    r.TubeThickness = thickness;
    jaw.WalkToWaxupReconstruction();
    ASSERT_EQ(r.GetWizardStep(), 6);
    EXPECT_TRUE(jaw.messages.texts.empty()) << jaw.messages.texts.front().toStdString();
    xMeshLabel* result = jaw.Label(r.WaxupReconstructionId);
    ASSERT_NE(result, nullptr);
    vtkNew<vtkPolyData> world;
    result->GetWorldMesh(world);
    const vltest::AdmeshReport report = vltest::RunAdmesh(world);
    ASSERT_TRUE(report.ran) << report.text;
    EXPECT_EQ(report.parts, 1);
    EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
    EXPECT_EQ(report.backwardsEdges, 0);
    volumes.push_back(report.volume);
  }
  // The slot channels cross the hollow over the spacers: with a wall, material stays around them.
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_GT(volumes[0], volumes[1] + 0.1);
}
