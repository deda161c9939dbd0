// The provisional's bar steps in the real window: teeth 14 to 16 with their margins, Next from
// the pillar step opens "Bar Construction" with the bar construction tool showing the swept bar
// in the 3D view; on through "Bar Freeform" to "Bar Attachments", whose step panel runs the
// attachments tool: the panel's "Add Attachment" button asks for an STL part (admesh's block sample answers the file chooser) and a
// press over the bar in the 3D view puts it there.  With VL_LAYOUT_SHOTS set to a folder the pictures
// are saved there as bar_step.png and bar_attachments.png for a person to look at.
#include "../LayoutSwitchHost.h"
#include "ILProvisionalPageSetup.h"

#include "TActiveToolWidget.h"
#include "TBarAttachmentsWidget.h"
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
#include "xMeshLabel.h"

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

#include <cmath>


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
  auto* panel = qobject_cast<TBarAttachmentsWidget*>(wizard->GetStepPanel());
  ASSERT_NE(panel, nullptr) << "the step's own panel";
  EXPECT_EQ(panel->GetBarPart(), static_cast<xIBarReconstruction*>(record));
  // The active-tool panel's buttons reach the tool.
  QAbstractButton* add = nullptr;
  for (QWidget* control : panel->GetActiveToolWidget()->GetControls())
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->text() == "Add Attachment") add = button;
  vltest::Settle();  // the controls show from the event loop
  int shown = 0;
  for (QAbstractButton* button : frmmainform->findChildren<QAbstractButton*>())
    shown += button->text() == "Add Attachment" && button->isVisible();
  EXPECT_EQ(shown, 1) << "the tool's controls show once, in the step panel";

  ASSERT_NE(add, nullptr) << "the panel shows \"Add Attachment\"";
  const xBarAttachmentsWidget::FileChooser previous = xBarAttachmentsWidget::AttachmentFileChooser();
  QStringList asked;
  xBarAttachmentsWidget::AttachmentFileChooser() = [&](QWidget*, const QString& folder) {
    asked << folder;
    return QStringLiteral("/usr/share/doc/admesh/examples/block.stl");
  };
  add->click();
  vltest::Settle();
  EXPECT_EQ(asked.size(), 1) << "the button asks for the part's file";
  ASSERT_EQ(attachments->GetMode(), 1);
  Look(view);
  // The press lands over the bar's middle control point.
  xBar<xPillar>* bar = record->GetBar();
  ASSERT_FALSE(bar->ControlPoints.empty());
  const auto& middle = bar->ControlPoints[bar->ControlPoints.size() / 2];
  double world[3] = {middle[0], middle[1], middle[2]}, display[3];
  view->WorldToDisplay(world, display);
  const int x = int(display[0]), y = int(display[1]);
  EXPECT_TRUE(attachments->OnMouseMove(x, y, x, y, 0, view, nullptr));
  EXPECT_TRUE(attachments->OnLeftButtonDown(x, y, 0, view));
  attachments->OnLeftButtonUp(x, y, 0, view);
  xBarAttachmentsWidget::AttachmentFileChooser() = previous;
  ASSERT_EQ(bar->Attachments.size(), 1u);
  vtkNew<vtkPolyData> part;
  bar->Attachments[0]->GetWorldMesh(part);
  EXPECT_GT(part->GetNumberOfPolys(), 0);
  double b[6];
  part->GetBounds(b);
  EXPECT_LT(std::hypot(0.5 * (b[0] + b[1]) - middle[0], 0.5 * (b[2] + b[3]) - middle[1]), 5.0) << "near the press";
  Look(view);
  EXPECT_EQ(view->GetRenderer()->HasViewProp(bar->Attachments[0]->GetMeshLabel()->GetActor()), 1);
  Save(frmmainform, "bar_attachments.png");
}
