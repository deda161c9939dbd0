// The provisional's step panels in a running CAD module (they follow its tool switches), on a
// provisional with teeth 11, 21 (a pontic) and 22 over a scanned dome: which teeth each panel
// lists and which tool it starts; the margin panel fits tooth after tooth and wraps from the last
// row to the first, its buttons choose the workflow; the pillar-tool panels hand the picked tooth
// and "Apply To All" to their tool.  A margin panel that is gone is never called back by the tool
// that outlives it (under AddressSanitizer a call would show as a use after free).  The bar
// attachments panel starts the attachments tool on the bar part; its buttons reach the bar, with
// undo.

#include "MeshFixtures.h"
#include "SaveStlFile.h"
#include "StepPanelTestSupport.h"
#include "StepTeethList.h"
#include "TActiveToolWidget.h"
#include "TBarAttachmentsWidget.h"
#include "TILProvisionalMarginWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "TILProvisionalSpacerSetupWidget.h"
#include "TILProvisionalSpacerSlotSetupWidget.h"
#include "TILProvisionalWaxupVolumeWidget.h"
#include "TestSupport.h"
#include "xBarAttachmentsWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xIBar.h"
#include "xILProvisionalMarginLinesWidget.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xILProvisionalWaxupVolumeWidget.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xMeshFitCircleWidget.h"
#include "xMeshLabel.h"
#include "xToothNumberLabel.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTransform.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

using steptest::Child;
using steptest::Names;
using steptest::OnDome;
using steptest::ShowsPicture;

// The module started, its document holding a scanned dome and a selected provisional of the
// kind with the teeth (FDI name, type) on it.
struct RunningProvisional : steptest::RunningModule {
  explicit RunningProvisional(int kind = 1, std::vector<std::pair<int, int>> teeth = {{11, 0}, {21, 1}, {22, 0}})
      : RunningModule(39) {
    auto owned = std::make_unique<xILProvisionalReconstruction>("IL", "", kind);
    owned->AddObjectId(domeId);
    xReconstructionRecord::Teeth made;
    int toothId = 0;
    for (const auto& [fdi, type] : teeth) {
      made.push_back(std::make_unique<xToothInfo>(fdi / 10, fdi % 10, "", type));
      made.back()->SetId(toothId++);
    }
    owned->AddTeeth(std::move(made));
    record = owned.get();
    document->GetReconstructions().push_back(std::move(owned));
    document->GetReconstructionSelection() = {record};
    module.SetWizardNextHandler([this](int branch) { branches.push_back(branch); });
  }
  ~RunningProvisional() {
    GetInputMode()->SetTool(0);
    QCoreApplication::processEvents();
  }
  xToothInfo* Tooth(int index) const { return record->GetTeeth()[size_t(index)].get(); }
  int ToolId() const { return GetInputMode()->GetToolId(); }
  xILProvisionalMarginLinesWidget* MarginTool() const {
    return dynamic_cast<xILProvisionalMarginLinesWidget*>(GetInputMode()->GetActiveWidget());
  }
  // Fits the circle the margin tool's editor finds at the point and lets the panel hear of it.
  bool FinishLine() const {
    xILProvisionalMarginLinesWidget* host = MarginTool();
    auto* fit = host ? dynamic_cast<xMeshFitCircleWidget*>(host->GetEditTool()) : nullptr;
    if (!fit || !fit->FitAt(OnDome(10.0, 3.0).data(), true)) return false;
    QCoreApplication::processEvents();
    return true;
  }

  xILProvisionalReconstruction* record = nullptr;
  std::vector<int> branches;
};

}  // namespace

// Each panel: its form, its teeth (the pillar and slot panels leave the pontic out), its tool
// started on show with the right part of the record, and the tooth picked in its list handed to
// the tool.
TEST(ProvisionalStepPanels, EachPanelListsItsTeethAndStartsItsTool) {
  RunningProvisional f;
  f.record->CreatePillars(true);
  f.record->CreateSpacers();
  const struct {
    const char* form;
    int tool;
    QStringList teeth;
    const char* apply;
  } cases[] = {
      {"ILProvisionalMarginWidget", 62, {"22", "21", "11"}, nullptr},
      {"ILProvisionalPillarSetupWidget", 63, {"22", "11"}, "Apply To All Pillars"},
      {"ILProvisionalSpacerSetupWidget", 64, {"22", "21", "11"}, "Apply To All Spacer"},
      {"ILProvisionalSpacerSlotSetupWidget", 65, {"22", "11"}, "Apply To All"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    std::unique_ptr<QWidget> panel;
    switch (c.tool) {
      case 62: panel = std::make_unique<TILProvisionalMarginWidget>(f.record); break;
      case 63: panel = std::make_unique<TILProvisionalPillarSetupWidget>(f.record); break;
      case 64: panel = std::make_unique<TILProvisionalSpacerSetupWidget>(f.record); break;
      default: panel = std::make_unique<TILProvisionalSpacerSlotSetupWidget>(f.record); break;
    }
    EXPECT_EQ(panel->objectName(), c.form);
    auto* list = Child<QListWidget>(*panel, "lstTeethList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Names(*list), c.teeth);
    EXPECT_EQ(list->currentRow(), -1) << "nothing current before the tool runs";
    if (c.apply) {
      EXPECT_EQ(Child<QAbstractButton>(*panel, "btnApplyToAll")->text(), c.apply);
    }
    panel->show();
    EXPECT_EQ(f.ToolId(), c.tool);
    EXPECT_EQ(list->currentRow(), 0);
    if (c.tool == 62) {
      ASSERT_NE(f.MarginTool(), nullptr);
      EXPECT_EQ(f.MarginTool()->GetSelectedTooth(), f.Tooth(0));
    } else {
      auto* tool = dynamic_cast<xILProvisionalPillarSpacerSetupWidget*>(GetInputMode()->GetActiveWidget());
      ASSERT_NE(tool, nullptr);
      // The last row is 22 in every list.
      list->setCurrentRow(list->count() - 1);
      EXPECT_EQ(tool->GetCurrentPillar(), c.tool == 64 ? nullptr : f.record->GetPillar(f.Tooth(2)));
      EXPECT_EQ(tool->GetCurrentSpacer(), c.tool == 63 ? nullptr : f.record->GetSpacer(f.Tooth(2)));
      EXPECT_TRUE(ShowsPicture(list->item(list->count() - 1), "state1_icon_list.png"));
      EXPECT_TRUE(ShowsPicture(list->item(0), "state0_icon_list.png"));
    }
    GetInputMode()->SetTool(0);
  }

  TILProvisionalWaxupVolumeWidget volume(f.record);
  EXPECT_EQ(volume.objectName(), "ILProvisionalWaxupVolumeWidget");
  EXPECT_EQ(volume.findChild<QListWidget*>(), nullptr);
  volume.show();
  EXPECT_EQ(f.ToolId(), 69);
  auto* volumeTool = dynamic_cast<xILProvisionalWaxupVolumeWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(volumeTool, nullptr);
  EXPECT_EQ(volumeTool->GetReconstruction(), f.record);
}

// The spacer panels share the tool class with the pillar panel but not the id: another of the
// three ids becoming active leaves their row alone; their own id again starts on the first row.
// "Apply To All Spacer" gives every listed spacer, the pontic's too, the tool's values.
TEST(ProvisionalStepPanels, TheSpacerPanelFollowsOnlyItsOwnTool) {
  RunningProvisional f;
  f.record->CreatePillars(true);
  f.record->CreateSpacers();
  TILProvisionalSpacerSetupWidget panel(f.record);
  auto* list = Child<QListWidget>(panel, "lstTeethList");
  ASSERT_NE(list, nullptr);
  panel.show();
  auto* tool = dynamic_cast<xILProvisionalPillarSpacerSetupWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  tool->GetSpacerParams()->SetTopDiameter(5.0f);
  Child<QAbstractButton>(panel, "btnApplyToAll")->click();
  for (int index : {0, 1, 2}) EXPECT_FLOAT_EQ(f.record->GetSpacer(f.Tooth(index))->GetParams().TopRadii, 2.5f);

  list->setCurrentRow(2);
  TILProvisionalSpacerSlotSetupWidget slotPanel(f.record);
  slotPanel.show();
  EXPECT_EQ(f.ToolId(), 65);
  EXPECT_EQ(list->currentRow(), 2) << "65 is not the spacer panel's tool";
  EXPECT_EQ(Child<QListWidget>(slotPanel, "lstTeethList")->currentRow(), 0);
  slotPanel.hide();
  panel.hide();
  panel.show();
  EXPECT_EQ(f.ToolId(), 64);
  EXPECT_EQ(list->currentRow(), 0);
}

// Showing starts tool 62 on 11; a finished line selects 21 (a pontic: nothing to fit), 22 after
// it is fitted leads back to 11.  The icons tell a fitted crown, an open one and the pontic.
// Another tool makes the first row current again.  The buttons leave for the workflows 1 to 3.
TEST(ProvisionalStepPanels, TheMarginPanelWalksTheTeethAndWraps) {
  RunningProvisional f;
  TILProvisionalMarginWidget panel(f.record);
  auto* list = Child<QListWidget>(panel, "lstTeethList");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(ShowsPicture(list->item(0), "state0_icon_list.png"));
  EXPECT_TRUE(ShowsPicture(list->item(1), "state3_icon_list.png"));
  panel.show();
  xILProvisionalMarginLinesWidget* host = f.MarginTool();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(host->IsEditing()) << "the fit circle on 11's model";

  ASSERT_TRUE(f.FinishLine());
  EXPECT_TRUE(f.Tooth(0)->HasMarginMesh(0));
  EXPECT_TRUE(ShowsPicture(list->item(0), "state2_icon_list.png"));
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(host->GetSelectedTooth(), f.Tooth(1));
  EXPECT_FALSE(host->IsEditing()) << "a pontic has nothing to fit";
  EXPECT_EQ(f.Tooth(1)->GetMarginLineCount(), 0);

  list->setCurrentRow(2);
  EXPECT_TRUE(host->IsEditing());
  ASSERT_TRUE(f.FinishLine());
  EXPECT_TRUE(f.Tooth(2)->HasMarginMesh(0));
  EXPECT_EQ(list->currentRow(), 0) << "from the last row to the first";
  EXPECT_EQ(host->GetSelectedTooth(), f.Tooth(0));

  list->setCurrentRow(2);
  GetInputMode()->SetTool(0);
  EXPECT_EQ(list->currentRow(), 0);

  for (const auto& [name, branch] : {std::pair{"btnProceedToSpacerCreation", 1}, {"btnProceedToJigImpressionTray", 2},
                                      {"btnProceedToWithoutBarCreation", 3}}) {
    auto* button = Child<QAbstractButton>(panel, name);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    f.branches.clear();
    button->click();
    EXPECT_EQ(f.branches, std::vector<int>{branch}) << name;
  }
}

// One tooth: a finished line keeps it.  Another kind: no workflow buttons.
TEST(ProvisionalStepPanels, ASingleToothStaysAndOtherKindsHaveNoWorkflowButtons) {
  RunningProvisional f(0, {{11, 0}});
  TILProvisionalMarginWidget panel(f.record);
  panel.show();
  auto* list = Child<QListWidget>(panel, "lstTeethList");
  ASSERT_TRUE(f.FinishLine());
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(f.Tooth(0)->HasMarginMesh(0));
  for (const char* name : {"btnProceedToSpacerCreation", "btnProceedToJigImpressionTray", "btnProceedToWithoutBarCreation"})
    EXPECT_TRUE(Child<QAbstractButton>(panel, name)->isHidden()) << name;
}

// The line a click writes shows at once, and so does a written line when the page is shown
// again.  The fit circle draws its model over everything else, so the tooth's label and margin
// display must sit in that layer too or the model hides them; and the single row's icon tells
// the line is there without the page being left.
TEST(ProvisionalStepPanels, AWrittenLineShowsItsLabelAndMarginOverTheFittedModel) {
  RunningProvisional f(1, {{26, 0}});
  f.window.show();
  xViewWidget* view = GetViewLayout() ? GetViewLayout()->GetView(0) : nullptr;
  ASSERT_NE(view, nullptr);
  auto* model = dynamic_cast<xMeshLabel*>(f.document->FindObject(f.domeId));
  ASSERT_NE(model, nullptr);
  const auto expectShown = [&](const char* when) {
    xILProvisionalMarginLinesWidget* host = f.MarginTool();
    ASSERT_NE(host, nullptr) << when;
    // The views of this module are never shown: hand the tool the update a shown view sends
    // after every change.
    host->OnViewEvent(view, xRenderProperty::kViewUpdated);
    ASSERT_TRUE(model->IsRenderOverlay()) << when << ": the fit circle runs on the model";
    vtkRenderer* modelLayer = view->GetRenderer(true);
    const xToothNumberLabel* label = host->FindLabel(f.Tooth(0));
    ASSERT_NE(label, nullptr) << when;
    EXPECT_TRUE(label->IsVisible()) << when;
    EXPECT_TRUE(modelLayer->HasViewProp(label->GetActor())) << when;
    vtkActor* margin = host->FindMarginActor(f.Tooth(0));
    ASSERT_NE(margin, nullptr) << when;
    EXPECT_TRUE(margin->GetVisibility()) << when;
    EXPECT_TRUE(modelLayer->HasViewProp(margin)) << when;
    EXPECT_GT(host->FindMarginMesh(f.Tooth(0))->GetNumberOfPoints(), 0) << when;
  };

  auto panel = std::make_unique<TILProvisionalMarginWidget>(f.record);
  panel->show();
  auto* list = Child<QListWidget>(*panel, "lstTeethList");
  ASSERT_TRUE(f.FinishLine());
  EXPECT_TRUE(ShowsPicture(list->item(0), "state2_icon_list.png")) << "without leaving the page";
  expectShown("after the click");

  panel.reset();
  GetInputMode()->SetTool(0);
  QCoreApplication::processEvents();
  panel = std::make_unique<TILProvisionalMarginWidget>(f.record);
  panel->show();
  QCoreApplication::processEvents();
  expectShown("on coming back");
}

// The margin tool outlives its panel.  A panel shown while the tool already runs installs
// nothing, so the line finished after the first panel went must reach no panel: the tool walks
// on by itself.  A panel that goes takes back only its own callback.
TEST(ProvisionalStepPanels, AGoneMarginPanelIsNeverCalledBack) {
  RunningProvisional f;
  auto first = std::make_unique<TILProvisionalMarginWidget>(f.record);
  first->show();
  xILProvisionalMarginLinesWidget* host = f.MarginTool();
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(host->onEditFinished);
  first.reset();
  EXPECT_FALSE(host->onEditFinished);

  TILProvisionalMarginWidget again(f.record);
  again.show();
  ASSERT_EQ(f.MarginTool(), host) << "the running tool is kept";
  auto* list = Child<QListWidget>(again, "lstTeethList");
  EXPECT_TRUE(list->selectedItems().isEmpty()) << "no switch, nothing selected";
  EXPECT_FALSE(host->onEditFinished);
  ASSERT_TRUE(f.FinishLine());
  EXPECT_TRUE(f.Tooth(0)->HasMarginMesh(0));
  EXPECT_EQ(host->GetSelectedTooth(), f.Tooth(2)) << "the tool's own walk to the next open crown";
  EXPECT_TRUE(list->selectedItems().isEmpty());

  // The shown panel's callback survives a panel that was never shown going.
  list->setCurrentRow(1);
  list->setCurrentRow(0);
  { TILProvisionalMarginWidget other(f.record); }
  EXPECT_TRUE(host->onEditFinished);
  ASSERT_TRUE(f.FinishLine());
  EXPECT_EQ(list->currentRow(), 1);
}

namespace {

// The active-tool panel's button with that caption, or null (controls of an earlier build wait
// for the event loop to go, so the panel's current controls are asked).
QAbstractButton* ToolButton(const TSingleToolStepWidget& panel, const QString& caption) {
  for (QWidget* control : panel.GetActiveToolWidget()->GetControls())
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->text() == caption) return button;
  return nullptr;
}

}  // namespace

// The attachments panel: nothing but the active-tool panel; each show asks for tool 67 on the
// bar part (a running tool 67 is kept), and the tool's buttons in it add and remove attachments
// on the record's bar, each an undo step.
TEST(ProvisionalStepPanels, TheBarAttachmentsPanelRunsTheAttachmentsToolOnTheBar) {
  RunningProvisional f(1, {{14, 0}, {15, 0}, {16, 0}});
  f.record->CreatePillars(true);
  double x = -10;
  for (xPillar* pillar : f.record->GetPillars()) {
    pillar->GetTransform()->Translate(x, 0, 0);
    x += 10;
  }
  f.record->EnsureBar(true);
  xIBarReconstruction* part = f.record;
  TBarAttachmentsWidget panel(part);
  EXPECT_EQ(panel.objectName(), "BarAttachmentsWidget");
  EXPECT_EQ(panel.findChild<QListWidget*>(), nullptr);
  EXPECT_NE(Child<TActiveToolWidget>(panel, "activeToolWidget"), nullptr);
  panel.show();
  ASSERT_EQ(f.ToolId(), 67);
  auto* tool = dynamic_cast<xBarAttachmentsWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetBar(), f.record->GetBar()) << "the record's own bar";
  panel.hide();
  panel.show();
  EXPECT_EQ(GetInputMode()->GetActiveWidget(), tool) << "shown again: the running tool stays";

  // The tool panel may build its controls again on a change: each is looked up when it is used.
  const auto removeLast = [&panel] { return ToolButton(panel, "Remove Last Attachment"); };
  const auto removeAll = [&panel] { return ToolButton(panel, "Remove All Attachments"); };
  ASSERT_NE(ToolButton(panel, "Add Attachment"), nullptr);
  ASSERT_NE(removeLast(), nullptr);
  ASSERT_NE(removeAll(), nullptr);
  // Both removals are offered exactly while the bar carries an attachment.
  const auto removalsEnabled = [&](bool on) {
    EXPECT_EQ(removeLast()->isEnabled(), on);
    EXPECT_EQ(removeAll()->isEnabled(), on);
  };
  removalsEnabled(false);
  EXPECT_TRUE(ToolButton(panel, "Add Attachment")->isEnabled());

  QTemporaryDir dir;
  const QString stl = dir.filePath("part.stl");
  ASSERT_TRUE(WriteStlFile(stl, vltest::CubeMesh(0, 0, 0)));
  const xBarAttachmentsWidget::FileChooser previous = xBarAttachmentsWidget::AttachmentFileChooser();
  xBarAttachmentsWidget::AttachmentFileChooser() = [&](QWidget*, const QString&) { return stl; };
  ToolButton(panel, "Add Attachment")->click();
  xBarAttachmentsWidget::AttachmentFileChooser() = previous;
  ASSERT_NE(tool->GetPendingAttachment(), nullptr) << "the button reached the tool";
  const double at[3] = {0, 0, 0};
  ASSERT_TRUE(tool->PlacePendingAt(at));
  ASSERT_TRUE(tool->AddPendingAttachment());
  EXPECT_EQ(f.record->GetBar()->Attachments.size(), 1u);
  ASSERT_NE(removeLast(), nullptr);
  removalsEnabled(true);

  removeLast()->click();
  EXPECT_TRUE(f.record->GetBar()->Attachments.empty());
  removalsEnabled(false);
  ASSERT_TRUE(GetUndoManager()->Undo());
  EXPECT_EQ(f.record->GetBar()->Attachments.size(), 1u) << "undo gives the removed attachment back";
  removalsEnabled(true);
  ASSERT_TRUE(GetUndoManager()->Undo());
  EXPECT_TRUE(f.record->GetBar()->Attachments.empty()) << "and then takes the added one away";
  removalsEnabled(false);
  GetInputMode()->SetTool(0);
  GetUndoManager()->Clear();

  // Started afresh by the next show once another tool ran.
  panel.hide();
  panel.show();
  EXPECT_EQ(f.ToolId(), 67);
}
