// The abutment notch in the real window: a crown-and-bridge bridge 14-16 on a scan, whose two
// telescopic abutments have their document objects (as the workflow leaves them after its
// abutments step).  The page offers "Abutment Notch"; it starts the notch tool on tooth 14, whose
// preview follows the pointer onto the abutment post, and a click commits the notch, after which
// the active tool panel offers the notch's sizes with the new notch's Thickness 1.  With
// VL_LAYOUT_SHOTS set to a folder, notch_preview.png and notch_committed.png are saved there for
// a person to look at.
#include "../LayoutSwitchHost.h"
#include "../ScanBoxMesh.h"

#include "TCrownBridgeWizard.h"
#include "TLayoutType.h"
#include "TReconstructionSetupWizard.h"
#include "TfrmMainForm.h"
#include "x3DMeshRepresentation.h"
#include "x3DViewWidget.h"
#include "xAbutmentNotch.h"
#include "xAbutmentNotchWidget.h"
#include "xAbutmentTelescopic.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCylinderSource.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkLinearSubdivisionFilter.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <memory>

namespace {

using NotchStepPage = vltest::LayoutSwitchTest;

constexpr double kPostRadius = 2.0;
constexpr double kPostHeight = 6.0;

// An abutment post standing upright (along +z) on the scan at (x, 0, 0).
vtkSmartPointer<vtkPolyData> AbutmentPost(double x) {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(kPostRadius);
  cylinder->SetHeight(kPostHeight);
  cylinder->SetResolution(32);
  vtkNew<vtkTransform> upright;
  upright->Translate(x, 0, kPostHeight / 2);
  upright->RotateX(90);
  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputConnection(cylinder->GetOutputPort());
  place->SetTransform(upright);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(place->GetOutputPort());
  // Rings of vertices up the side, as on a real post: the notch stands on the nearest vertex.
  vtkNew<vtkLinearSubdivisionFilter> rings;
  rings->SetInputConnection(triangles->GetOutputPort());
  rings->SetNumberOfSubdivisions(3);
  rings->Update();
  return rings->GetOutput();
}

void SaveShot(const QImage& shot, const char* name) {
  const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(folder));
  shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
}

}  // namespace

TEST_F(NotchStepPage, TheNotchFollowsThePointerOntoTheAbutmentAndAClickCommitsIt) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  document->AddObject(std::make_shared<xMeshLabel>("upper scan", 0, document->NextObjectId(), vltest::ScanBox(), false),
                      false);
  auto* setup = dynamic_cast<TReconstructionSetupWizard*>(frmmainform->GetCADWizardWidget(_CAD_RECONSTRUCTION_SETUP));
  auto* wizard = dynamic_cast<TCrownBridgeWizard*>(frmmainform->GetCADWizardWidget(_CAD_CROWN_BRIDGE));
  ASSERT_NE(setup, nullptr);
  ASSERT_NE(wizard, nullptr);
  setup->Reload();
  for (int fdi : {14, 16}) setup->GetToothBox(fdi)->click();
  manager->WizardNext();
  ASSERT_EQ(manager->currentLayoutType, _CAD_CROWN_BRIDGE);
  xCrownBridgeReconstruction* record = wizard->GetReconstruction();
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->GetTeeth().size(), 2u);

  // The abutments as the workflow leaves them after its abutments step: each with its object.
  double x = -6;
  for (const auto& tooth : record->GetTeeth()) {
    auto abutment = std::make_unique<xAbutmentTelescopic>();
    auto post = std::make_shared<xMeshLabel>("Abutment " + tooth->GetFDIName(), abutment->GetObjectKind(),
                                             document->NextObjectId(), AbutmentPost(x), false);
    const double up[3] = {0, 0, 1};
    post->SetUndercutDir(up);
    document->AddObject(post, false);
    abutment->SetObjectId(post->GetId());
    record->Abutments[tooth->GetId()] = std::move(abutment);
    x += 12;
  }
  record->SetWizardStep(16);
  int page = 0;
  ASSERT_TRUE(wizard->Start(page));
  QPushButton* notchButton = wizard->GetNotchButton();
  ASSERT_TRUE(notchButton->isVisible());
  notchButton->click();
  ASSERT_EQ(GetInputMode()->GetToolId(), 72);
  auto* tool = dynamic_cast<xAbutmentNotchWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  xToothInfo* first = record->GetTeeth().front().get();
  xAbutmentParametric* abutment = record->GetAbutmentOfTooth(first);
  ASSERT_EQ(tool->GetCurrentAbutment(), abutment);
  ASSERT_TRUE(tool->IsPlacing());
  for (const auto& entry : record->Abutments)
    EXPECT_TRUE(entry.second->GetAbutmentMesh()->GetActor()->GetVisibility()) << "the step hid them; the notch shows them";

  x3DViewWidget* view = GetDocument3DView();
  ASSERT_NE(view, nullptr);
  view->UpdateView(true);
  vltest::Settle();
  // From the front, a little above: the posts stand side by side.
  vtkCamera* camera = view->GetCamera();
  camera->SetFocalPoint(0, 0, 3);
  camera->SetPosition(0, -60, 25);
  camera->SetViewUp(0, 0, 1);
  view->GetRenderer()->ResetCamera();
  view->GetRenderWindow()->Render();
  vltest::Settle();

  // Point at the front of the first post, half-way up.
  const double world[3] = {-6, -kPostRadius, kPostHeight / 2};
  double display[3];
  view->WorldToDisplay(world, display);
  const int px = int(display[0]), py = int(display[1]);
  EXPECT_TRUE(tool->OnMouseMove(px, py, px, py, 0, view, {}));
  ASSERT_NE(tool->GetPreview(), nullptr);
  const double* at = tool->GetPreview()->GetTransform()->GetPosition();
  EXPECT_NEAR(at[0], -6, 1.0) << "on the first post";
  EXPECT_NEAR(at[2], kPostHeight / 2 - 0.3 * 4, 0.8) << "at the pointer's height, sunk by 0.3 x Height";
  EXPECT_LT(at[1], -kPostRadius + 0.5) << "on its front, facing the pointer";
  ASSERT_NE(tool->GetRepresentation(), nullptr);
  EXPECT_EQ(view->GetRenderer()->HasViewProp(tool->GetRepresentation()->GetActor()), 1) << "the preview is drawn";
  view->GetRenderWindow()->Render();
  vltest::Settle();
  SaveShot(frmmainform->grab().toImage(), "notch_preview.png");

  tool->OnLeftButtonDown(px, py, 0, view);
  tool->OnLeftButtonUp(px, py, 0, view);
  ASSERT_NE(abutment->GetNotch(), nullptr);
  EXPECT_FALSE(tool->IsPlacing());
  EXPECT_FLOAT_EQ(tool->GetParams()->GetThicknessValue(), 1.f) << "the new notch's value, not the default 0.1";
  EXPECT_TRUE(tool->GetParams()->GetHeightVisible());
  EXPECT_FALSE(tool->GetParams()->GetAlignedToInsertionAxisVisible());
  view->GetRenderWindow()->Render();
  vltest::Settle();
  SaveShot(frmmainform->grab().toImage(), "notch_committed.png");
  EXPECT_TRUE(boxes.Messages().empty());
}
