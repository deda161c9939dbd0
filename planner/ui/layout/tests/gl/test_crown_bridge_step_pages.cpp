// Later crown-and-bridge steps in the real window, on a bridge 14-16 chosen in the reconstruction
// set-up.  With VL_LAYOUT_SHOTS set to a folder the pictures are saved there for a person to look
// at.
// - "Detect Emergency Profile": the margin lines tool draws each crown's second line on the scan;
//   the labels stand by line 0 and the second lines show (emergence_profiles.png).
// - The abutment notch, on a waxup bridge 14-16 ("Manual Implant Waxup"): the two telescopic
//   abutments have their document objects (as the workflow leaves them after its abutments step).
//   The "Abutment Notch" step's panel starts the notch tool on tooth 14, whose preview follows the
//   pointer onto the abutment post, and a click commits the notch, after which the active tool
//   panel offers the notch's sizes with the new notch's Thickness 1 (notch_preview.png,
//   notch_committed.png).
#include "../LayoutSwitchHost.h"
#include "../ScanBoxMesh.h"
#include "MeshFixtures.h"

#include "TCrownBridgeWizard.h"
#include "TWaxupBridgeAbutmentNotchWidget.h"
#include "TWaxupBridgeWizard.h"
#include "TLayoutType.h"
#include "../AddReconstructionSteps.h"
#include "TfrmMainForm.h"
#include "x3DMeshRepresentation.h"
#include "x3DViewWidget.h"
#include "xAbutmentNotch.h"
#include "xAbutmentNotchWidget.h"
#include "xAbutmentTelescopic.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xCurveWidget.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xMarginLineDetectionWidget.h"
#include "xMarginLineWidget.h"
#include "xMarginLinesWidget.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"
#include "xWaxupBridgeReconstruction.h"

#include <gtest/gtest.h>

#include <vtkPoints.h>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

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

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

using CrownBridgeStepPages = vltest::LayoutSwitchTest;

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

// A scan block with vertices every half millimetre or so, for the margin editor's paths.
// One closed surface: the box source's faces have points of their own, and open face rims are
// crests the margin tracer would follow.
vtkSmartPointer<vtkPolyData> ScanBlock() {
  const double bounds[6] = {-14, 14, -6, 6, 0, 8};
  return vltest::FineBoxMesh(bounds, 5);
}

// The scan imported (and a waxup on it, for a workflow that asks for one), a reconstruction of the
// design's workflow on the teeth added, then Next: the page's record (`Page::GetReconstruction`)
// once the page of `layout` shows with every tooth, else null.
template <class Page>
auto OpenOnPage(TLayoutManager* manager, TfrmMainForm* window, vtkSmartPointer<vtkPolyData> scan, int workflow,
                bool withWaxup, int layout, std::initializer_list<int> teeth) -> decltype(Page::GetReconstruction()) {
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  if (!document || !dynamic_cast<Page*>(window->GetCADWizardWidget(layout))) return nullptr;
  document->AddObject(std::make_shared<xMeshLabel>("upper scan", 0, document->NextObjectId(), scan, false), false);
  if (withWaxup) {
    auto waxup = vtkSmartPointer<vtkPolyData>::New();
    waxup->DeepCopy(scan);
    document->AddObject(std::make_shared<xMeshLabel>("waxup", 12, document->NextObjectId(), waxup, false), false);
  }
  if (!vltest::AddReconstructionThroughDialog(window, 0, workflow, teeth, withWaxup ? QStringLiteral("waxup") : QString()))
    return nullptr;
  manager->WizardNext();
  if (manager->currentLayoutType != layout) return nullptr;
  auto* record = Page::GetReconstruction();
  return record && record->GetTeeth().size() == teeth.size() ? record : nullptr;
}

// A crown and bridge ("Teeth Library") on the crown-and-bridge page.
xCrownBridgeReconstruction* OpenBridge(TLayoutManager* manager, TfrmMainForm* window,
                                       vtkSmartPointer<vtkPolyData> scan, std::initializer_list<int> teeth) {
  return OpenOnPage<TCrownBridgeWizard>(manager, window, scan, 0, false, _CAD_CROWN_BRIDGE, teeth);
}

// A waxup bridge on implants ("Manual Implant Waxup") on the waxup bridge page.
xWaxupBridgeReconstruction* OpenWaxupBridge(TLayoutManager* manager, TfrmMainForm* window,
                                            vtkSmartPointer<vtkPolyData> scan, std::initializer_list<int> teeth) {
  return OpenOnPage<TWaxupBridgeWizard>(manager, window, scan, 3, true, _CAD_WAXUP_BRIDGE, teeth);
}

// The view from below the upper scan, and a settled picture.
void LookFrom(x3DViewWidget* view, const double position[3], const double up[3]) {
  view->UpdateView(true);
  vltest::Settle();
  vtkCamera* camera = view->GetCamera();
  camera->SetFocalPoint(0, 0, 0);
  camera->SetPosition(position[0], position[1], position[2]);
  camera->SetViewUp(up[0], up[1], up[2]);
  view->GetRenderer()->ResetCamera();
  view->GetRenderWindow()->Render();
  vltest::Settle();
}

void SaveShot(const QImage& shot, const char* name) {
  const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(folder));
  shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
}

}  // namespace

TEST_F(CrownBridgeStepPages, TheNotchFollowsThePointerOntoTheAbutmentAndAClickCommitsIt) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  xWaxupBridgeReconstruction* record = OpenWaxupBridge(manager, frmmainform, vltest::ScanBox(), {14, 16});
  ASSERT_NE(record, nullptr);
  xDocument* document = GetDocument();
  auto* wizard = dynamic_cast<TWaxupBridgeWizard*>(frmmainform->GetCADWizardWidget(_CAD_WAXUP_BRIDGE));
  ASSERT_NE(wizard, nullptr);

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
  GetInputMode()->SetTool(0);  // as the step change does
  record->SetWizardStep(10);
  int page = 0;
  ASSERT_TRUE(wizard->Start(page));
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Abutment Notch");
  ASSERT_NE(qobject_cast<TWaxupBridgeAbutmentNotchWidget*>(wizard->GetStepPanel()), nullptr);
  ASSERT_EQ(GetInputMode()->GetToolId(), 72);
  auto* tool = dynamic_cast<xAbutmentNotchWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  xToothInfo* first = record->GetTeeth().front().get();
  xAbutmentParametric* abutment = record->GetAbutmentOfTooth(first);
  ASSERT_EQ(tool->GetCurrentAbutment(), abutment) << "the panel's first crown";
  ASSERT_TRUE(tool->IsPlacing());
  for (const auto& entry : record->Abutments)
    EXPECT_TRUE(entry.second->GetAbutmentMesh()->GetActor()->GetVisibility()) << "the notch's abutments are in sight";

  x3DViewWidget* view = GetDocument3DView();
  ASSERT_NE(view, nullptr);
  // From the front, a little above: the posts stand side by side.
  const double front[3] = {0, -60, 22}, up[3] = {0, 0, 1};
  LookFrom(view, front, up);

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

TEST_F(CrownBridgeStepPages, TheEmergenceProfileStepDrawsEachCrownsSecondLine) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  xCrownBridgeReconstruction* record = OpenBridge(manager, frmmainform, ScanBlock(), {14, 15, 16});
  ASSERT_NE(record, nullptr);
  auto* wizard = dynamic_cast<TCrownBridgeWizard*>(frmmainform->GetCADWizardWidget(_CAD_CROWN_BRIDGE));
  // 15 is the pontic.
  xToothInfo* t14 = record->GetTeeth()[0].get();
  xToothInfo* t15 = record->GetTeeth()[1].get();
  xToothInfo* t16 = record->GetTeeth()[2].get();
  t15->SetType(1);
  // The preparation margins (line 0): circles of radius 2.5 on the scan's underside.
  const double centres[2] = {-8, 8};
  int k = 0;
  for (xToothInfo* tooth : {t14, t16}) {
    xMarginLine* line = tooth->GetMarginLine(0);
    for (int i = 0; i < 24; ++i) {
      const double a = 2 * M_PI * i / 24;
      line->AddLinePoint({float(centres[k] + 2.5 * std::cos(a)), float(2.5 * std::sin(a)), 0.f});
    }
    line->SetMarginMeshPoints(line->GetLinePoints());
    ++k;
  }
  // Put at the step as a step change does: the running tool (the margin lines on line 0) ends.
  GetInputMode()->SetTool(0);
  record->SetWizardStep(12);
  int page = 0;
  ASSERT_TRUE(wizard->Start(page));
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Detect Emergency Profile");
  ASSERT_EQ(GetInputMode()->GetToolId(), 43);
  auto* host = dynamic_cast<xMarginLinesWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetMarginLineIdx(), 1);

  // Each crown's second line, the crown chosen in the panel's list (the first is current once
  // the page is up): eight seeds on a wider circle, then Return to the correction and Return to
  // cut the patch.
  auto* teeth = wizard->GetStepPanel()->findChild<QListWidget*>(QStringLiteral("lstTeethList"));
  ASSERT_NE(teeth, nullptr);
  k = 0;
  for (xToothInfo* tooth : {t14, t16}) {
    teeth->setCurrentRow(k);
    ASSERT_EQ(host->GetSelectedTooth(), tooth);
    auto* editor = dynamic_cast<xMarginLineWidget*>(host->GetEditTool());
    ASSERT_NE(editor, nullptr);
    for (double degrees : {0.0, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0}) {
      const double a = degrees * M_PI / 180.0;
      const double p[3] = {centres[k] + 4 * std::cos(a), 4 * std::sin(a), 0};
      EXPECT_TRUE(editor->GetDetectionTool()->AddSeed(p));
    }
    EXPECT_TRUE(host->OnKeyPress("Return", 0, nullptr));
    // The flat fixture has no crest to follow, so the traced line wanders across itself; the
    // correction puts it on the seeds' circle before it is cut.
    ASSERT_NE(editor->GetCurveTool(), nullptr);
    vtkNew<vtkPoints> circle;
    for (int i = 0; i < 32; ++i) {
      const double a = 2 * M_PI * i / 32;
      circle->InsertNextPoint(centres[k] + 4 * std::cos(a), 4 * std::sin(a), 0);
    }
    editor->GetCurveTool()->SetControlPoints(circle);
    EXPECT_TRUE(host->OnKeyPress("Return", 0, nullptr));
    QApplication::processEvents();
    EXPECT_TRUE(tooth->HasMarginMesh(1));
    ++k;
  }
  EXPECT_FALSE(host->HasEditTool()) << "every crown has its second line";

  x3DViewWidget* view = GetDocument3DView();
  ASSERT_NE(view, nullptr);
  const double below[3] = {0, -25, -60}, up[3] = {0, 1, 0};
  LookFrom(view, below, up);
  GetInputMode()->FireActiveCameraChanged(nullptr, view);
  for (xToothInfo* tooth : {t14, t16}) {
    ASSERT_NE(host->FindMarginActor(tooth), nullptr) << "its second line shows";
    ASSERT_NE(host->FindLabel(tooth), nullptr);
    EXPECT_TRUE(host->FindLabel(tooth)->IsVisible());
  }
  EXPECT_EQ(host->FindMarginActor(t15), nullptr);
  view->GetRenderWindow()->Render();
  vltest::Settle();
  SaveShot(frmmainform->grab().toImage(), "emergence_profiles.png");

  manager->WizardNext();
  EXPECT_NE(record->GetWizardStep(), 12) << "every crown has its emergence profile";
}

// Every text of the "Teeth Placement" page shows whole in the side column: the active tool's group
// titles ("Modify Tooth Placement", "Placement Direction", "Placement Options") wrap instead of being cut.
// The page's title stays when the window is arranged again.
TEST_F(CrownBridgeStepPages, TheTeethPlacementPageShowsEveryTextWhole) {
  vltest::MessageRecorder boxes(QMessageBox::No);
  xCrownBridgeReconstruction* record = OpenBridge(manager, frmmainform, ScanBlock(), {14, 15, 16});
  ASSERT_NE(record, nullptr);
  auto* wizard = dynamic_cast<TCrownBridgeWizard*>(frmmainform->GetCADWizardWidget(_CAD_CROWN_BRIDGE));
  GetInputMode()->SetTool(0);
  record->SetWizardStep(3);
  int page = 0;
  ASSERT_TRUE(wizard->Start(page));
  vltest::Settle();
  ASSERT_EQ(wizard->GetStepTitleLabel()->text(), "Teeth Placement");
  QWidget* panel = wizard->GetStepPanel();
  ASSERT_NE(panel, nullptr);
  int titles = 0;
  for (QLabel* label : panel->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    const QRect room = label->contentsRect();
    const QRect needed = label->fontMetrics().boundingRect(room, label->wordWrap() ? int(Qt::TextWordWrap) : 0, label->text());
    EXPECT_LE(needed.width(), room.width()) << label->text().toStdString();
    EXPECT_LE(needed.height(), room.height()) << label->text().toStdString();
    if (label->text() == "Placement Direction" || label->text() == "Placement Options") ++titles;
  }
  EXPECT_EQ(titles, 2) << "the placement tool's groups are on the page";
  // The side column has room for the whole page: no scroll bar, so no button is cut at the top.
  auto* scroll = wizard->findChild<QScrollArea*>(QStringLiteral("scrItems"));
  ASSERT_NE(scroll, nullptr);
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible())
      << "the page " << scroll->widget()->height() << " high in a view " << scroll->viewport()->height() << " high";

  // The window arranged again with the page up (as a save does) keeps the step's title.
  manager->ArrangeWindows();
  vltest::Settle();
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Teeth Placement");
  EXPECT_TRUE(boxes.Messages().empty());
}
