// The provisional's bar steps in the real window: teeth 14 to 16 with their margins, Next from
// the pillar step opens "Bar Construction" with the bar construction tool showing the swept bar
// in the 3D view; on through "Bar Freeform" to "Bar Attachments", where the panel's "Add
// Attachment" button puts a post on the bar.  With VL_LAYOUT_SHOTS set to a folder the pictures
// are saved there as bar_step.png and bar_attachments.png for a person to look at.
#include "../LayoutSwitchHost.h"

#include "TILProvisionalWizard.h"
#include "TLayoutType.h"
#include "TReconstructionSetupWizard.h"
#include "TfrmMainForm.h"
#include "x3DMeshRepresentation.h"
#include "x3DViewWidget.h"
#include "xBarAttachmentsWidget.h"
#include "xBarConstructionWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>

#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTriangleFilter.h>

#include <cmath>

namespace {

using BarStepPage = vltest::LayoutSwitchTest;

vtkSmartPointer<vtkPolyData> Block() {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(-14, 14, -6, 6, 0, 8);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  return triangles->GetOutput();
}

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
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  document->AddObject(std::make_shared<xMeshLabel>("upper scan", 0, document->NextObjectId(), Block(), false), false);
  const int waxup = document->NextObjectId();
  document->AddObject(std::make_shared<xMeshLabel>("planned teeth", 10, waxup, Block(), false), false);
  auto* setup = dynamic_cast<TReconstructionSetupWizard*>(frmmainform->GetCADWizardWidget(_CAD_RECONSTRUCTION_SETUP));
  auto* wizard = dynamic_cast<TILProvisionalWizard*>(frmmainform->GetCADWizardWidget(_CAD_IL_PROVISIONAL));
  ASSERT_NE(setup, nullptr);
  ASSERT_NE(wizard, nullptr);
  setup->Reload();
  setup->GetKindBox()->setCurrentIndex(setup->GetKindBox()->findData(1));
  setup->GetWaxupBox()->setCurrentIndex(setup->GetWaxupBox()->findData(waxup));
  for (int fdi : {14, 15, 16}) setup->GetToothBox(fdi)->click();
  manager->WizardNext();
  ASSERT_EQ(manager->currentLayoutType, _CAD_IL_PROVISIONAL);
  xILProvisionalReconstruction* record = wizard->GetReconstruction();
  ASSERT_NE(record, nullptr);
  // Each margin a circle of radius 2 on the block's underside, 8 apart.
  for (const auto& tooth : record->GetTeeth()) {
    const float x = 8.0f * float(6 - tooth->GetNumber()) - 8.0f;
    xMarginLine* line = tooth->GetMarginLine(0);
    line->CurvePoints.clear();
    for (int k = 0; k < 12; ++k) {
      const float a = float(k) * 3.14159265f / 6;
      line->CurvePoints.push_back({x + 2 * std::cos(a), 2 * std::sin(a), 0.0f});
    }
    line->MarginMeshPoints = line->CurvePoints;
  }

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
