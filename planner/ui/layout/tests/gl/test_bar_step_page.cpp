// The provisional's bar steps in the real window: teeth 14 to 16 with their margins, Next from
// the pillar step opens "Bar Construction" with the bar construction tool showing the swept bar
// in the 3D view; on through "Bar Freeform" to "Bar Attachments", where the panel's "Add
// Attachment" button puts a post on the bar.  With VL_LAYOUT_SHOTS set to a folder the pictures
// are saved there as bar_step.png and bar_attachments.png for a person to look at.
#include "../LayoutSwitchHost.h"
#include "ILProvisionalPageSetup.h"

#include "TILProvisionalWizard.h"
#include "TLayoutType.h"
#include "TfrmMainForm.h"
#include "x3DMeshRepresentation.h"
#include "x3DViewWidget.h"
#include "xBarAttachmentsWidget.h"
#include "xBarConstructionWidget.h"
#include "xCADRuntime.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>

#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>


namespace {

using BarStepPage = vltest::LayoutSwitchTest;

void Save(QWidget* window, const char* name) {
  const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(folder));
  window->grab().toImage().save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
}

void Look(x3DViewWidget* view) {
  view->UpdateView(true);
  vltest::Settle();
  vtkCamera* camera = view->GetCamera();
  camera->SetFocalPoint(0, 0, -4);
  camera->SetPosition(0, -60, -40);
  camera->SetViewUp(0, 0, 1);
  view->GetRenderer()->ResetCamera();
  view->GetRenderWindow()->Render();
  vltest::Settle();
}

}  // namespace

TEST_F(BarStepPage, TheBarStepsShowTheBarAndAddAttachments) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  xILProvisionalReconstruction* record = vltest::OpenProvisionalAtMargins(manager, frmmainform);
  ASSERT_NE(record, nullptr);
  auto* wizard = dynamic_cast<TILProvisionalWizard*>(frmmainform->GetCADWizardWidget(_CAD_IL_PROVISIONAL));
  ASSERT_NE(wizard, nullptr);
  manager->WizardNext();
  ASSERT_EQ(record->GetWizardStep(), 1);
  manager->WizardNext();
  ASSERT_EQ(record->GetWizardStep(), 2);
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Bar Construction");
  ASSERT_EQ(GetInputMode()->GetToolId(), 66);
  auto* construction = dynamic_cast<xBarConstructionWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(construction, nullptr);
  ASSERT_EQ(construction->GetBar(), record->GetBar());
  EXPECT_GT(construction->GetBarMesh()->GetNumberOfPoints(), 0);
  x3DViewWidget* view = GetDocument3DView();
  ASSERT_NE(view, nullptr);
  Look(view);
  EXPECT_EQ(view->GetRenderer()->HasViewProp(construction->GetRepresentation()->GetActor()), 1) << "the bar is shown";
  Save(frmmainform, "bar_step.png");

  manager->WizardNext();
  ASSERT_EQ(record->GetWizardStep(), 3);
  manager->WizardNext();
  ASSERT_EQ(record->GetWizardStep(), 10);
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Bar Attachments");
  ASSERT_EQ(GetInputMode()->GetToolId(), 67);
  auto* attachments = dynamic_cast<xBarAttachmentsWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(attachments, nullptr);
  // The active-tool panel's buttons reach the tool.
  QAbstractButton* add = nullptr;
  for (QAbstractButton* button : frmmainform->findChildren<QAbstractButton*>())
    if (button->text() == "Add Attachment") add = button;

  ASSERT_NE(add, nullptr) << "the panel shows \"Add Attachment\"";
  add->click();
  vltest::Settle();
  ASSERT_EQ(record->GetBar()->Attachments.size(), 1u);
  Look(view);
  EXPECT_EQ(view->GetRenderer()->HasViewProp(attachments->GetRepresentation()->GetActor()), 1);
  Save(frmmainform, "bar_attachments.png");
}
