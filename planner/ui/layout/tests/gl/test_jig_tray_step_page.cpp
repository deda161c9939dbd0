// The provisional's jig impression tray road in the real window: "Proceed To Jig Impression Tray"
// on the margin step opens "Spacer/Slot Construction" with the spacer and slot tool; Next from
// there builds the blocked-out model and opens "Blockout" with the blockout tool running on it,
// and Back returns to the spacers with their tool again.
#include "../LayoutSwitchHost.h"
#include "ILProvisionalPageSetup.h"

#include "TILProvisionalWizard.h"
#include "TLayoutType.h"
#include "TfrmMainForm.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "MessageSink.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>

#include <vector>

#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

namespace {

using JigTrayStepPage = vltest::LayoutSwitchTest;

}  // namespace

TEST_F(JigTrayStepPage, NextFromTheSpacerSlotStepOpensTheBlockoutAndBackReturns) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  xILProvisionalReconstruction* record = vltest::OpenProvisionalAtMargins(manager, frmmainform, true);
  ASSERT_NE(record, nullptr);
  // The scan closed (its faces share their corners), as a scan the boolean can take.
  xMeshLabel* scan = record->FindObjectByType(0, -1);
  ASSERT_NE(scan, nullptr);
  vtkNew<vtkCleanPolyData> weld;
  weld->SetInputData(vltest::ProvisionalBlock());
  weld->Update();
  scan->GetMesh()->DeepCopy(weld->GetOutput());
  auto* wizard = dynamic_cast<TILProvisionalWizard*>(frmmainform->GetCADWizardWidget(_CAD_IL_PROVISIONAL));
  ASSERT_NE(wizard, nullptr);
  auto* jig = wizard->GetStepPanel()->findChild<QAbstractButton*>(QStringLiteral("btnProceedToJigImpressionTray"));
  ASSERT_NE(jig, nullptr);
  jig->click();
  vltest::Settle();
  ASSERT_EQ(record->GetWizardStep(), 8);
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Spacer/Slot Construction");
  EXPECT_EQ(GetInputMode()->GetToolId(), 65);
  EXPECT_EQ(record->Spacers.size(), 3u);

  manager->WizardNext();
  vltest::Settle();
  ASSERT_TRUE(boxes.Messages().empty()) << boxes.Messages().front().text.toStdString();
  ASSERT_EQ(record->GetWizardStep(), 4);
  EXPECT_EQ(manager->currentLayoutType, _CAD_IL_PROVISIONAL);
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Blockout");
  ASSERT_NE(record->GetModel(), nullptr) << "the blocked-out model";
  EXPECT_EQ(GetInputMode()->GetToolId(), 68);
  ASSERT_NE(wizard->GetStepPanel(), nullptr);

  manager->WizardBack();
  vltest::Settle();
  EXPECT_EQ(record->GetWizardStep(), 8);
  EXPECT_EQ(record->GetModel(), nullptr);
  EXPECT_EQ(GetInputMode()->GetToolId(), 65);
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Spacer/Slot Construction");
}

TEST_F(JigTrayStepPage, AFailedBlockoutModelTellsWhyOverTheRebuiltSpacerPanel) {
  xILProvisionalReconstruction* record = vltest::OpenProvisionalAtMargins(manager, frmmainform, true);
  ASSERT_NE(record, nullptr);
  auto* wizard = dynamic_cast<TILProvisionalWizard*>(frmmainform->GetCADWizardWidget(_CAD_IL_PROVISIONAL));
  ASSERT_NE(wizard, nullptr);
  wizard->GetStepPanel()->findChild<QAbstractButton*>(QStringLiteral("btnProceedToJigImpressionTray"))->click();
  ASSERT_EQ(record->GetWizardStep(), 8);

  // The scan left open: the union that makes the blocked-out model refuses it.  What stands
  // behind the message is taken when it shows.
  struct Seen {
    QString text;
    int tool = -1;
    bool panelShown = false;
  };
  std::vector<Seen> seen;
  const vl::MessageSink before = vl::SetMessageSink([&](const vl::MessageRequest& request) {
    QWidget* panel = wizard->GetStepPanel();
    seen.push_back({request.text, GetInputMode()->GetToolId(), panel && panel->isVisible()});
    return int(QMessageBox::Ok);
  });
  manager->WizardNext();
  vl::SetMessageSink(before);

  EXPECT_EQ(record->GetWizardStep(), 8);
  EXPECT_EQ(record->GetModel(), nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].text.startsWith("Blockout Model failed")) << seen[0].text.toStdString();
  EXPECT_EQ(seen[0].tool, 65) << "the spacer and slot tool runs again behind the message";
  EXPECT_TRUE(seen[0].panelShown);
  EXPECT_EQ(GetInputMode()->GetToolId(), 65);
}
