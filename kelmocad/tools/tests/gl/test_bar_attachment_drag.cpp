// Dragging a post of the bar attachments tool in a CAD 3D view looking down on a provisional for
// teeth 14-16 (pillars 10 apart along x): a press on the post takes it, a press beside it or with
// Ctrl does not; the drag slides it along the bar to under the cursor, on top of the bar; one
// undo puts it back.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "CADViewHost.h"
#include "xBarAttachmentsWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkTransform.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

// The pick tool of the test: the cursor's world point is whatever the test puts there.
struct CursorPick : xWidget {
  std::array<double, 3> at{{0, 0, 0}};
  void GetPickPosition(double out[3]) const override {
    for (int i = 0; i < 3; ++i) out[i] = at[size_t(i)];
  }
};

}  // namespace

TEST(BarAttachmentDrag, APressTakesThePostAndTheDragSlidesItAlongTheBar) {
  vltest::App();
  CADRuntimeFixture runtime;
  InstallToolFactory(runtime.mode.get());
  CADViewHost host;
  auto pick = std::make_unique<CursorPick>();
  CursorPick* cursor = pick.get();
  runtime.mode->SetPickWidget(std::move(pick));
  host.LookDown();

  auto record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
  xReconstructionRecord::Teeth teeth;
  for (int n : {4, 5, 6}) teeth.push_back(std::make_unique<xToothInfo>(1, n, "", 0));
  record->AddTeeth(std::move(teeth));
  record->CreatePillars(true);
  double k = 0;
  for (xPillar* pillar : record->GetPillars()) pillar->GetTransform()->Translate(10.0 * k++ - 10.0, 0, 0);
  record->EnsureBar(true);
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xIBarReconstruction*>(record.get())));
  runtime.mode->SetTool(67, nullptr, &bag);
  auto* tool = dynamic_cast<xBarAttachmentsWidget*>(runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  xBar<xPillar>* bar = record->GetBar();
  ASSERT_TRUE(tool->AddAttachment());
  tool->OnViewEvent(host.view, 0);
  host.Render();
  const std::array<float, 3> start = bar->Attachments[0].Position;
  ASSERT_NEAR(std::abs(start[0]), 5.0, 0.5) << "in a free span";

  // Beside the post, or with Ctrl, the press is left to others.
  cursor->at = {{start[0], 6.0, 0.0}};
  EXPECT_FALSE(tool->OnLeftButtonDown(0, 0, 0, host.view));
  cursor->at = {{start[0], 0.0, 0.0}};
  EXPECT_FALSE(tool->OnLeftButtonDown(0, 0, 2, host.view));
  EXPECT_TRUE(tool->OnLeftButtonDown(0, 0, 0, host.view));
  EXPECT_EQ(tool->GetDraggedAttachment(), 0);
  const double target = start[0] < 0 ? 6.0 : -6.0;
  cursor->at = {{0.5 * target, 0.5, 0.0}};
  EXPECT_TRUE(tool->OnMouseMove(0, 0, 0, 0, 0, host.view, nullptr));
  cursor->at = {{target, 0.5, 0.0}};
  EXPECT_TRUE(tool->OnMouseMove(0, 0, 0, 0, 0, host.view, nullptr));
  EXPECT_TRUE(tool->OnLeftButtonUp(0, 0, 0, host.view));
  EXPECT_EQ(tool->GetDraggedAttachment(), -1);
  const std::array<float, 3> end = bar->Attachments[0].Position;
  EXPECT_NEAR(end[0], target, 0.3) << "under the cursor";
  EXPECT_NEAR(end[1], 0.0, 1e-3) << "on the bar";
  EXPECT_NEAR(end[2], start[2], 1e-3) << "on top of it";

  // The drag is one undo group.
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(bar->Attachments[0].Position, start);
  runtime.mode->ReleaseTools();
}
