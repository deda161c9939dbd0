// The "Implant Report" entry of the planner window's Reports menu, as a user goes through it:
// the settings dialog opens with the plan's implant on the tooth chart, a note saved for its
// tooth reaches implantSettings.xml, and OK prints the PDF where the user says, removes the work
// files and gives the 3D view its camera back.

#include "../../../layout/tests/LayoutSwitchHost.h"

#include "CXml.h"
#include "PlannerGlobals.h"
#include "TRawData.h"
#include "TImplant.h"
#include "TImplantReportAdvanced.h"
#include "TItem3DCollection.h"
#include "TMainToolbar.h"
#include "TRenderWindow.h"
#include "TestSupport.h"
#include "Ui_implantReportAdvanced.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <vtkCamera.h>
#include <vtkRenderer.h>

namespace {

using MainToolbarReport = vltest::LayoutSwitchTest;

TEST_F(MainToolbarReport, ImplantReportEntryRunsTheDialogAndPrintsThePdf) {
  vltest::MessageRecorder messages;
  TMainToolbar* bar = frmmainform->mainToolbar;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  ASSERT_NE(items, nullptr);
  TImplant* implant = items->CreateImplant(0, false);
  ASSERT_NE(implant, nullptr);
  implant->SetGenericMesh(4, 10);
  const double at[3] = {10, 10, 10};
  const double up[3] = {0, 0, 1};
  implant->PlaceAlong(at, up);
  implant->SetName("46");
  implant->SetToothNumber(46);
  // A saved project: the dialog takes its name instead of asking to save first.
  frmmainform->projectFileName = "Plan 1";
  ASSERT_NE(xRawDataGlobal, nullptr);
  xRawDataGlobal->SetText(TRawData::kFirstDicomLineText, "Doe^Jane");

  // The window's menu bar carries the toolbar's report entries (the toolbar itself is hidden).
  QAction* entry = nullptr;
  for (QAction* menu : frmmainform->menuBar()->actions())
    if (menu->menu() && menu->text() == "Reports")
      for (QAction* action : menu->menu()->actions())
        if (action->text() == "Implant Report") entry = action;
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  ASSERT_TRUE(bar->ReportDialog()->isVisible());
  Ui_implantReportAdvanced& form = *bar->ReportForm();
  EXPECT_EQ(form.noOfImplantsTxt->text(), "1");
  EXPECT_EQ(form.projectNameTxt->text(), "Plan 1");
  // No browser wrote the patient's details: the dialog names the volume's patient all the same.
  EXPECT_EQ(form.nameTxt->text(), "Doe^Jane");
  QAbstractButton* tooth46 = nullptr;
  int enabled = 0;
  for (QAbstractButton* tooth : bar->TeethButtonGroup()->buttons()) {
    if (tooth->isEnabled()) ++enabled;
    if (tooth->text() == "46") tooth46 = tooth;
  }
  ASSERT_NE(tooth46, nullptr);
  EXPECT_EQ(enabled, 1) << "only the tooth with an implant can be chosen";

  tooth46->click();
  form.implantDetailsText->setPlainText("Check the nerve");
  form.saveCommentButton->click();
  const QString folder = frmmainform->PlannerDataFolder();
  CXml notes;
  ASSERT_EQ(notes.LoadFromFile(folder + "implantSettings.xml"), 0);
  QString note;
  notes.GetStringData(QStringLiteral("ImplantNotes::46"), note);
  EXPECT_EQ(note, "Check the nerve");

  vtkCamera* camera = frmmainform->GetRenderWindow() && frmmainform->GetRenderWindow()->GetRenderer()
                          ? frmmainform->GetRenderWindow()->GetRenderer()->GetActiveCamera()
                          : nullptr;
  double before[3] = {0, 0, 0};
  if (camera) camera->GetDirectionOfProjection(before);

  QTemporaryDir out;
  const QString pdf = out.filePath("report.pdf");
  TImplantReportAdvanced::PdfFileChooser() = [&](QWidget*, const QString&, const QString&, const QString&) { return pdf; };
  form.okButton->click();
  TImplantReportAdvanced::PdfFileChooser() = nullptr;

  EXPECT_EQ(bar->LastReportOutcome(), 0);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF"));
  EXPECT_FALSE(QFile::exists(folder + "implantReport.xml"));
  EXPECT_FALSE(QFile::exists(folder + "implantSettings.ini"));
  EXPECT_TRUE(QFile::exists(folder + "implantSettings.xml"));
  EXPECT_FALSE(bar->ReportDialog()->isVisible());
  if (camera) {
    double after[3] = {0, 0, 0};
    camera->GetDirectionOfProjection(after);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], before[i], 1e-9) << "the camera comes back";
  }
}

}  // namespace
