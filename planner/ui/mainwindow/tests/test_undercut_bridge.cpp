// The undercut panel on the CAD module's block-out tools in a real planner window: "Choose Scan"
// starts the module's pick tool, the picked model brings the block-out tool back (after the
// pick's own handling), and Apply makes "<model> - Undercut" (kind 25) through the module, the
// tool ending afterwards; a model without surface makes nothing and keeps the tool.
#include "../../layout/tests/LayoutSwitchHost.h"

#include "TFreeModellation.h"
#include "TLayoutManager.h"
#include "Ui_modelUndercutFrm.h"
#include "xDocument.h"
#include "xInsertDirectionWidget.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xSelectUndercutSourceWidget.h"
#include "xUndercutPreview.h"
#include "xVolumeLabel.h"
#include "xVolumeUndercutWidget.h"

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <QApplication>
#include <QToolButton>

#include <memory>

namespace {

int CountOfKind(int kind) {
  int count = 0;
  for (const auto& object : xKelmoCAD::Instance().GetDocument()->GetObjects()) count += object->GetKind() == kind;
  return count;
}

using UndercutBridge = vltest::LayoutSwitchTest;

TEST_F(UndercutBridge, ChooseScanAndApplyRunTheModulesBlockOutTools) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, frmmainform, _WIZARD_CREATE_UNDERCUT), nullptr);
  vltest::MessageRecorder messages;
  xDocument* document = cad.GetDocument();
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(4);
  sphere->Update();
  auto scan = std::make_shared<xMeshLabel>(QStringLiteral("Scan"), 0, document->NextObjectId(), sphere->GetOutput(),
                                           false);
  auto empty = std::make_shared<xMeshLabel>(QStringLiteral("Empty"), 0, document->NextObjectId(),
                                            vtkSmartPointer<vtkPolyData>::New(), false);
  document->AddObject(empty, false);
  document->AddObject(scan, false);
  document->SetSelection({empty.get()}, nullptr, false);
  ASSERT_TRUE(cad.SetTool(TfrmMainForm::kUndercutTool));
  Ui_modelUndercutFrm* panel = frmmainform->modelUndercutForm;
  ASSERT_NE(panel, nullptr);

  // Apply on a model without surface: the message, nothing made, the tool stays.
  ASSERT_TRUE(panel->modelUndercutApplyBtn->isEnabled());
  panel->modelUndercutApplyBtn->click();
  QApplication::processEvents();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(CountOfKind(25), 0);
  EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kUndercutTool);
  TFreeModellation* modelling = frmmainform->tLayoutManager->freeModellation;
  if (modelling) {
    EXPECT_FALSE(modelling->btnVolumeAdd->isEnabled()) << "nothing to model on";
  }

  // Choose Scan: the module's pick tool; its pick (the release selects the scan and reports it)
  // brings the block-out tool back on the scan once the event loop runs.
  ASSERT_TRUE(panel->btnSelectGuideSource->isEnabled());
  panel->btnSelectGuideSource->click();
  ASSERT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kSourcePickTool);
  auto* picker = dynamic_cast<xSelectUndercutSourceWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(picker->onSourceSelected);
  document->SetSelection({scan.get()}, nullptr, false);
  picker->onSourceSelected();
  EXPECT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kSourcePickTool) << "not inside the pick's handler";
  QApplication::processEvents();
  ASSERT_EQ(cad.GetCurrentToolId(), TfrmMainForm::kUndercutTool);
  auto* tool = dynamic_cast<xVolumeUndercutWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetModel(), scan.get());
  tool->GetDirectionWidget()->GetUndercutPreview()->SetSampleCount(40);

  messages.Clear();
  panel->modelUndercutApplyBtn->click();
  EXPECT_TRUE(messages.Messages().empty());
  ASSERT_EQ(CountOfKind(25), 1);
  EXPECT_EQ(document->GetObjects().back()->GetName(), "Scan - Undercut");
  if (modelling) {
    EXPECT_TRUE(modelling->btnVolumeAdd->isEnabled());
  }
  QApplication::processEvents();
  EXPECT_EQ(cad.GetCurrentToolId(), 0) << "the block-out ends with its result";
  EXPECT_TRUE(frmmainform->HasWizardUndercut());
  cad.StopModule();
}

}  // namespace
