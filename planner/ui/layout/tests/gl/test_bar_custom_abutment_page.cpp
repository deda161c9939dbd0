// The bar on custom abutments in the real window: teeth 14 and 16 chosen in the Add New
// Reconstruction dialog (the bar design's manual-implant workflow) lead on Next to the "Bar
// Custom Abutment" layout (49) at "Margin Lines" with its margin panel and tool; Next without
// margins is refused under "Bar error" and the step stays.  With VL_LAYOUT_SHOTS set to a folder
// the picture is saved there as bar_custom_abutment.png for a person to look at.
#include "../AddReconstructionSteps.h"
#include "../LayoutSwitchHost.h"
#include "../ScanBoxMesh.h"

#include "TBarCustomAbutmentWizard.h"
#include "TCrownBridgeMarginWidget.h"
#include "TLayoutType.h"
#include "TfrmMainForm.h"
#include "xBarCustomAbutmentReconstruction.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>

namespace {

using BarCustomAbutmentPage = vltest::LayoutSwitchTest;

}  // namespace

TEST_F(BarCustomAbutmentPage, ANewBarRecordOpensItsPageAtTheMarginsAndRefusesWithoutThem) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  document->AddObject(std::make_shared<xMeshLabel>("upper scan", 0, document->NextObjectId(), vltest::ScanBox(), false),
                      false);
  ASSERT_NE(vltest::AddReconstructionThroughDialog(frmmainform, 2, 11, {14, 16}), nullptr);
  manager->WizardNext();
  ASSERT_EQ(manager->currentLayoutType, _CAD_BAR_CUSTOM_ABUTMENT);
  auto* wizard = dynamic_cast<TBarCustomAbutmentWizard*>(frmmainform->GetCADWizardWidget(_CAD_BAR_CUSTOM_ABUTMENT));
  ASSERT_NE(wizard, nullptr);
  xBarCustomAbutmentReconstruction* record = TBarCustomAbutmentWizard::GetReconstruction();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetTeeth().size(), 2u);
  EXPECT_EQ(record->GetWizardStep(), 0);
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Margin Lines");
  ASSERT_NE(qobject_cast<TCrownBridgeMarginWidget*>(wizard->GetStepPanel()), nullptr);
  EXPECT_TRUE(wizard->GetStepPanel()->isVisible());
  EXPECT_NE(GetInputMode()->GetToolId(), 0) << "the margin panel runs its tool";
  vltest::Settle();
  if (const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS"); !folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    frmmainform->grab().toImage().save(QDir(QString::fromLocal8Bit(folder)).filePath("bar_custom_abutment.png"));
  }

  boxes.Clear();
  manager->WizardNext();
  EXPECT_EQ(manager->currentLayoutType, _CAD_BAR_CUSTOM_ABUTMENT);
  EXPECT_EQ(record->GetWizardStep(), 0);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Bar error");
  EXPECT_EQ(boxes.Messages()[0].text, "Margin lines have to be defined first.");
}
