// The waxup bridge's screw channels cut through a closed waxup, judged by its peers: admesh finds
// one closed, consistently oriented part, and the volume left is what CGAL's
// corefine_and_compute_difference leaves of the same waxup less the same two channels.
#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../../geometry/tests/peer/xCgalMeshes.h"
#include "../../crownbridge/tests/WaxupFixture.h"
#include "MessageSink.h"
#include "xPillar.h"
#include "xWaxupBridgeReconstruction.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>

#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

namespace PMP = CGAL::Polygon_mesh_processing;

TEST(WaxupBridgeScrewAccessPeer, TheWaxupLessItsChannelsIsOneClosedPartAsCgalCutsIt) {
  QApplication* app = vltest::App();
  (void)app;
  CADRuntimeFixture runtime;
  std::vector<QString> messages;
  const vl::MessageSink previous = vl::SetMessageSink([&messages](const vl::MessageRequest& r) {
    messages.push_back(r.text);
    return 0;
  });
  xWaxupBridgeReconstruction record("Bridge", "{lib}", 3);
  waxupfixture::Arch arch(*runtime.document, record);
  vltest::CgalMesh peer = vltest::ToCgalMesh(waxupfixture::Bar());
  PMP::orient_to_bound_a_volume(peer);
  for (int i = 0; i < 2; ++i) {
    auto pillar = std::make_shared<xPillar>(nullptr, true);
    pillar->GetTransform()->Translate(waxupfixture::kToothX[i], 0, 0);
    record.Pillars[waxupfixture::kTeeth[i]] = pillar;
    vtkNew<vtkPolyData> slot;
    pillar->GetStraightSlotMesh(slot);
    vtkNew<vtkTransformPolyDataFilter> move;
    move->SetInputData(slot);
    move->SetTransform(pillar->GetTransform());
    move->Update();
    vltest::CgalMesh channel = vltest::ToCgalMesh(move->GetOutput()), difference;
    PMP::orient_to_bound_a_volume(channel);
    ASSERT_TRUE(PMP::corefine_and_compute_difference(peer, channel, difference));
    peer = difference;
  }
  const int id = waxupfixture::AddLabel(*runtime.document, "Stitched", 8, waxupfixture::Bar())->GetId();
  ASSERT_TRUE(record.CutScrewAccess(id));
  vl::SetMessageSink(previous);
  EXPECT_TRUE(messages.empty());
  vtkNew<vtkPolyData> ours;
  dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id))->GetWorldMesh(ours);
  const vltest::AdmeshReport report = vltest::RunAdmesh(ours);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0);
  const double expected = CGAL::to_double(PMP::volume(peer));
  EXPECT_NEAR(report.volume, expected, 1e-3 * expected);
}
