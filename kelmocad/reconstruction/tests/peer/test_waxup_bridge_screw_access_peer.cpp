// The waxup bridge's screw channels cut through a closed waxup, judged by its peers: admesh finds
// one closed, consistently oriented part, and the volume left is what CGAL's
// corefine_and_compute_difference leaves of the same waxup less the same two channels.
#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../../geometry/tests/peer/xCgalJudges.h"
#include "../../crownbridge/tests/WaxupFixture.h"
#include "MessageSink.h"
#include "xPillar.h"
#include "xWaxupBridgeReconstruction.h"

#include <gtest/gtest.h>

#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

// CGAL's expected solid is built first from its own copy of the bar, then the record cuts its
// label once, and only the two results are compared.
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
  // The difference needs operands that bound a volume, so the bar and each channel are oriented
  // before they are used.
  vltest::CgalMesh peer = cgaljudge::ToMesh(waxupfixture::Bar());
  cgaljudge::OrientToBoundAVolume(peer);
  for (int i = 0; i < 2; ++i) {
    auto pillar = std::make_shared<xPillar>(nullptr, true);
    pillar->GetTransform()->Translate(waxupfixture::kToothX[i], 0, 0);
    record.Pillars[waxupfixture::kTeeth[i]] = pillar;
    // The slot mesh comes in the pillar's own frame, so it is moved by the pillar's transform to
    // stand at its tooth as the record's channel does.
    vtkNew<vtkPolyData> slot;
    pillar->GetStraightSlotMesh(slot);
    vtkNew<vtkTransformPolyDataFilter> move;
    move->SetInputData(slot);
    move->SetTransform(pillar->GetTransform());
    move->Update();
    vltest::CgalMesh channel = cgaljudge::ToMesh(move->GetOutput()), difference;
    cgaljudge::OrientToBoundAVolume(channel);
    ASSERT_TRUE(cgaljudge::Difference(peer, channel, difference));
    // The second channel is cut from what the first one left, so the peer ends up less both.
    peer = difference;
  }
  const int id = waxupfixture::AddLabel(*runtime.document, "Stitched", 8, waxupfixture::Bar())->GetId();
  ASSERT_TRUE(record.CutScrewAccess(id));
  vl::SetMessageSink(previous);
  EXPECT_TRUE(messages.empty());
  vtkNew<vtkPolyData> ours;
  // The cut result is read back under the same id, since the label's own mesh is what was cut.
  dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id))->GetWorldMesh(ours);
  const vltest::AdmeshReport report = vltest::RunAdmesh(ours);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0);
  const double expected = cgaljudge::Volume(peer);
  // The tolerance is relative: a remaining volume of 500 may differ by 0.5.
  EXPECT_NEAR(report.volume, expected, 1e-3 * expected);
}
