// The bar tools on a provisional for teeth 14-16 whose pillars stand 10 mm apart along x: the
// attachments tool adds posts on top of the bar in the free spans, moves and removes them, keeps
// its remove actions enabled exactly while a post exists and undoes every change; the
// construction tool's four modes are exclusive and a new cross-section reshapes the bar shown,
// with undo.  Without a bar neither tool changes anything.

#include "../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xBarAttachmentsWidget.h"
#include "xBarConstructionWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>
#include <memory>

namespace {

struct BarTools : ::testing::Test {
  explicit BarTools(bool withBar = true) {
    vltest::App();
    InstallToolFactory(runtime.mode.get());
    xReconstructionRecord::Teeth teeth;
    for (int n : {4, 5, 6}) teeth.push_back(std::make_unique<xToothInfo>(1, n, "", 0));
    record->AddTeeth(std::move(teeth));
    record->CreatePillars(true);
    double k = 0;
    for (xPillar* pillar : record->GetPillars()) pillar->GetTransform()->Translate(10.0 * k++, 0, 0);
    if (withBar) record->EnsureBar(true);
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xIBarReconstruction*>(record.get())));
  }

  template <class W>
  W* Start(int id) {
    runtime.mode->SetTool(id, nullptr, &bag);
    return dynamic_cast<W*>(runtime.mode->GetActiveWidget());
  }
  double TopZ() const {
    double top[3];
    record->GetPillars().front()->GetTopCentre(top);
    return top[2];
  }

  CADRuntimeFixture runtime;
  std::unique_ptr<xILProvisionalReconstruction> record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
  xObject bag;
};

struct BarToolsWithoutBar : BarTools {
  BarToolsWithoutBar() : BarTools(false) {}
};

}  // namespace

TEST_F(BarTools, AttachmentsAreAddedMovedAndRemovedWithUndo) {
  auto* tool = Start<xBarAttachmentsWidget>(67);
  ASSERT_NE(tool, nullptr);
  xBar<xPillar>* bar = record->GetBar();
  ASSERT_EQ(bar->ControlPoints.size(), 3u);
  xBarAttachmentsParams* p = tool->GetParams();
  EXPECT_TRUE(p->AddAttachment.enabled);
  EXPECT_FALSE(p->RemoveLastAttachment.enabled);
  EXPECT_FALSE(p->RemoveAllAttachments.enabled);
  QSignalSpy lastEnabled(p, &xBarAttachmentsParams::NotifyRemoveLastAttachmentEnableChanged);
  QSignalSpy allEnabled(p, &xBarAttachmentsParams::NotifyRemoveAllAttachmentsEnableChanged);

  // The first post goes into one free span between two pillars, the second into the other; both
  // stand on the top of the bar along its axis.
  p->InvokeAddAttachment();
  p->InvokeAddAttachment();
  ASSERT_EQ(bar->Attachments.size(), 2u);
  const float x0 = bar->Attachments[0].Position[0], x1 = bar->Attachments[1].Position[0];
  EXPECT_NEAR(std::min(x0, x1), 5.0, 0.5);
  EXPECT_NEAR(std::max(x0, x1), 15.0, 0.5);
  // The pillars stand along z (this jaw's occlusal direction may be -z): the bar's top is half its
  // height from the path along the axis.
  ASSERT_NEAR(std::abs(bar->Axis[2]), 1.0, 1e-6);
  const double up = bar->Axis[2];
  const double barTop = TopZ() + up * bar->GetCrossSection().GetTopAlongAxis();
  EXPECT_NEAR(bar->Attachments[0].Position[2], barTop, 0.05);
  EXPECT_EQ(bar->Attachments[0].Direction, bar->Axis);
  EXPECT_TRUE(p->RemoveLastAttachment.enabled);
  EXPECT_EQ(lastEnabled.count(), 1);
  EXPECT_EQ(allEnabled.count(), 1);
  double b[6];
  tool->GetAttachmentsMesh()->GetBounds(b);
  EXPECT_NEAR(up > 0 ? b[5] : b[4], barTop + up * bar->Attachments[0].Height, 0.05) << "the view shows the posts";

  const std::array<float, 3> moved{{7.f, 0.f, float(barTop)}};
  EXPECT_TRUE(tool->MoveAttachment(0, moved));
  EXPECT_FALSE(tool->MoveAttachment(0, moved)) << "no move, no undo group";
  EXPECT_FALSE(tool->MoveAttachment(5, moved));
  EXPECT_EQ(bar->Attachments[0].Position, moved);
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_FLOAT_EQ(bar->Attachments[0].Position[0], x0);
  ASSERT_TRUE(runtime.undo->Redo());
  EXPECT_EQ(bar->Attachments[0].Position, moved);

  p->InvokeRemoveLastAttachment();
  ASSERT_EQ(bar->Attachments.size(), 1u);
  p->InvokeRemoveAllAttachments();
  EXPECT_TRUE(bar->Attachments.empty());
  EXPECT_FALSE(p->RemoveLastAttachment.enabled);
  EXPECT_FALSE(p->RemoveAllAttachments.enabled);
  EXPECT_EQ(tool->GetAttachmentsMesh()->GetNumberOfPoints(), 0);
  EXPECT_FALSE(tool->RemoveAllAttachments());

  // Undo walks back through every change, down to the bar without posts.
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(bar->Attachments.size(), 1u);
  EXPECT_TRUE(p->RemoveAllAttachments.enabled);
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(bar->Attachments.size(), 2u);
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_TRUE(bar->Attachments.empty());
  EXPECT_FALSE(runtime.undo->CanUndo()) << "the tool's own first group stays";
}

TEST_F(BarTools, ConstructionModesAreExclusiveAndTheCrossSectionReshapesTheBar) {
  auto* tool = Start<xBarConstructionWidget>(66);
  ASSERT_NE(tool, nullptr);
  xBarConstructionParams* p = tool->GetParams();
  EXPECT_EQ(tool->GetMode(), 0);
  EXPECT_TRUE(p->Free.state);
  QSignalSpy vertical(p, &xBarConstructionParams::NotifyVerticalStateChanged);
  QSignalSpy horizontal(p, &xBarConstructionParams::NotifyHorizontalStateChanged);
  QSignalSpy free(p, &xBarConstructionParams::NotifyFreeStateChanged);
  QSignalSpy all(p, &xBarConstructionParams::NotifyAllStateChanged);
  p->Vertical.Invoke();
  EXPECT_EQ(tool->GetMode(), 1);
  EXPECT_TRUE(p->Vertical.state);
  EXPECT_FALSE(p->Free.state);
  EXPECT_EQ((std::vector<int>{vertical.count(), horizontal.count(), free.count(), all.count()}),
            (std::vector<int>{1, 0, 1, 0}));
  p->All.Invoke();
  p->All.Invoke();
  EXPECT_EQ((std::vector<int>{vertical.count(), horizontal.count(), free.count(), all.count()}),
            (std::vector<int>{2, 0, 1, 1}));

  // The bar runs straight along x through the pillar tops: its y and z extents are the profile's.
  double b[6];
  tool->GetBarMesh()->GetBounds(b);
  const double round = record->GetBar()->GetCrossSection().GetMinorDiameter();
  EXPECT_NEAR(b[3] - b[2], round, 1e-2);
  // An ellipse 2.5 along the axis and 4 across.
  xParametricCrossSection ellipse;
  ellipse.SetMajorDiameter(2.5f);
  ellipse.SetMinorDiameter(4.0f);
  ellipse.SetShape(xParametricCrossSection::Ellipse);
  ASSERT_TRUE(tool->SetCrossSection(ellipse));
  EXPECT_FALSE(tool->SetCrossSection(ellipse));
  tool->GetBarMesh()->GetBounds(b);
  EXPECT_NEAR(b[3] - b[2], 4.0, 1e-2);
  EXPECT_NEAR(b[5] - b[4], 2.5, 1e-2);
  EXPECT_NEAR(0.5 * (b[4] + b[5]), TopZ(), 1e-3);
  ASSERT_TRUE(runtime.undo->Undo());
  tool->GetBarMesh()->GetBounds(b);
  EXPECT_NEAR(b[3] - b[2], round, 1e-2);
  EXPECT_EQ(record->GetBar()->GetCrossSection().GetShape(), xParametricCrossSection::Circle);
  EXPECT_FLOAT_EQ(record->GetBar()->GetCrossSection().GetMinorDiameter(), float(round));
}

TEST_F(BarToolsWithoutBar, NeitherToolChangesAnything) {
  auto* attachments = Start<xBarAttachmentsWidget>(67);
  ASSERT_NE(attachments, nullptr);
  EXPECT_FALSE(attachments->GetParams()->AddAttachment.enabled);
  attachments->GetParams()->InvokeAddAttachment();
  EXPECT_FALSE(attachments->AddAttachmentAt({{0.f, 0.f, 0.f}}));
  EXPECT_EQ(attachments->GetAttachmentsMesh()->GetNumberOfPoints(), 0);
  auto* construction = Start<xBarConstructionWidget>(66);
  ASSERT_NE(construction, nullptr);
  EXPECT_FALSE(construction->SetCrossSection(xParametricCrossSection::MakeCircle(3.0f)));
  EXPECT_EQ(construction->GetBarMesh()->GetNumberOfPoints(), 0);
  EXPECT_EQ(record->GetBar(), nullptr);
  EXPECT_FALSE(runtime.undo->CanUndo());
  // A bag without the reconstruction starts no tool.
  xObject empty;
  runtime.mode->SetTool(67, nullptr, &empty);
  EXPECT_EQ(runtime.mode->GetToolId(), 0);
}
