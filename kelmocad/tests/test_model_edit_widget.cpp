// The mesh edit panel and the "Edit Object" page around it, in a running CAD module: the
// triangle count follows its own label only, the tool buttons switch the input mode's tool and
// follow it, the page hides the other objects and gives them back, the chooser lists the
// document's mesh objects, and the project set-up page's buttons reach the main window.
#include "TEditObjectWizard.h"
#include "TModelEditWidget.h"
#include "TProjectSetupWizard.h"
#include "TSelectObjectToEditWidget.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "xBoundaryEdgesStraightenWidget.h"
#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xMeshFilterRunner.h"
#include "xMeshProgressRunners.h"
#include "xMeshLabelOperations.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPushButton>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QImage>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <vtkAlgorithm.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<xMeshLabel> SphereLabel(const QString& name, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  xDocument* document = GetDocument();
  return std::make_shared<xMeshLabel>(name, 0, document->NextObjectId(), sphere->GetOutput(), false);
}

// A sphere open below 120 degrees: one rim of 24 points.
vtkSmartPointer<vtkPolyData> OpenSphere() {
  vtkNew<vtkSphereSource> source;
  source->SetThetaResolution(24);
  source->SetPhiResolution(12);
  source->SetEndPhi(120);
  source->Update();
  return source->GetOutput();
}

class ModelEditPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    window = std::make_unique<QWidget>();
    ASSERT_NE(xKelmoCAD::Instance().StartModule(nullptr, window.get(), 36), nullptr);
    a = SphereLabel("A", 12);
    b = SphereLabel("B", 16);
    c = SphereLabel("C", 20);
    for (const auto& label : {a, b, c}) GetDocument()->AddObject(label, false);
  }
  void TearDown() override { xKelmoCAD::Instance().StopModule(); }

  std::unique_ptr<QWidget> window;
  std::shared_ptr<xMeshLabel> a, b, c;
};

TEST_F(ModelEditPanel, TheCountFollowsItsOwnLabelAndTheSliderGivesTheFraction) {
  TModelEditWidget panel(a.get());
  EXPECT_TRUE(panel.GetTriangleCountLabel()->text().isEmpty());
  panel.show();
  EXPECT_EQ(panel.GetTriangleCountLabel()->text(), QString::number(a->GetMesh()->GetNumberOfCells()));
  // Another label's rebuild leaves the count; its own label's shows the new count.
  GetInputMode()->FireMeshLabelModified(nullptr, b.get());
  EXPECT_EQ(panel.GetTriangleCountLabel()->text(), QString::number(a->GetMesh()->GetNumberOfCells()));
  vtkNew<vtkSphereSource> finer;
  finer->SetThetaResolution(30);
  finer->SetPhiResolution(30);
  finer->Update();
  a->SetMesh(finer->GetOutput(), false);
  GetInputMode()->FireMeshLabelModified(nullptr, a.get());
  EXPECT_EQ(panel.GetTriangleCountLabel()->text(), QString::number(finer->GetOutput()->GetNumberOfCells()));

  panel.GetSimplifySlider()->setValue(0);
  EXPECT_FLOAT_EQ(panel.GetSimplifyRatio(), 0.0f);
  panel.GetSimplifySlider()->setValue(100);
  EXPECT_FLOAT_EQ(panel.GetSimplifyRatio(), 1.0f);
  panel.GetSimplifySlider()->setValue(35);
  EXPECT_FLOAT_EQ(panel.GetSimplifyRatio(), 0.35f);
}

TEST_F(ModelEditPanel, ToolButtonsSwitchTheToolWithTheLabelAndFollowTheSwitches) {
  TModelEditWidget panel(a.get());
  panel.show();
  struct Case {
    int tool;
    const char* property;
  };
  for (const Case& entry : {Case{18, "MeshLabel"}, Case{8, "MeshLabel"}, Case{10, "MeshLabel"}, Case{11, "MeshLabel"},
                            Case{12, "MeshLabel"}, Case{13, "MeshLabel"}, Case{15, "VisualObject"},
                            Case{16, "MeshLabel"}, Case{17, "MeshLabel"}}) {
    SCOPED_TRACE(entry.tool);
    const xObject* params = panel.GetToolParams(entry.tool);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->GetProperty(entry.property).value<QObject*>(), a.get());
    EXPECT_FALSE(params->HasProperty(entry.tool == 15 ? "MeshLabel" : "VisualObject"));
  }
  EXPECT_EQ(panel.GetToolButton(9), nullptr);  // the robust smooth has no button here

  xInputMode* mode = GetInputMode();
  panel.GetToolButton(17)->click();
  EXPECT_EQ(mode->GetToolId(), 17);
  EXPECT_TRUE(panel.GetToolButton(17)->isChecked());
  panel.GetToolButton(18)->click();
  EXPECT_EQ(mode->GetToolId(), 18);
  EXPECT_TRUE(panel.GetToolButton(18)->isChecked());
  EXPECT_FALSE(panel.GetToolButton(17)->isChecked());
  // A click on the running tool's button ends it.
  panel.GetToolButton(18)->click();
  EXPECT_EQ(mode->GetToolId(), 0);
  EXPECT_FALSE(panel.GetToolButton(18)->isChecked());
  // A switch made elsewhere is followed.
  auto params = std::make_unique<xObject>();
  params->SetProperty("MeshLabel", QVariant::fromValue<QObject*>(a.get()));
  mode->SetTool(17, nullptr, params.get());
  EXPECT_TRUE(panel.GetToolButton(17)->isChecked());
  mode->SetTool(0, nullptr, nullptr);
  EXPECT_FALSE(panel.GetToolButton(17)->isChecked());
}

TEST_F(ModelEditPanel, ThePageHidesTheOthersAndGivesThemBackAndKeepsOnePanel) {
  b->SetVisible(false, false, nullptr);
  TEditObjectWizard page(window.get());
  page.EditObject(a.get());
  ASSERT_NE(page.GetEditPanel(), nullptr);
  EXPECT_EQ(page.GetEditPanel()->GetMeshLabel(), a.get());
  EXPECT_TRUE(a->IsVisible());
  EXPECT_DOUBLE_EQ(a->GetOpacity(), 1.0);
  EXPECT_FALSE(b->IsVisible());
  EXPECT_FALSE(c->IsVisible());
  page.EditObject(c.get());
  EXPECT_EQ(page.findChildren<TModelEditWidget*>().size(), 1);
  EXPECT_EQ(page.GetEditPanel()->GetMeshLabel(), c.get());
  // Leaving: the panel goes, A (hidden for C) and C come back, B stays hidden as it was.
  page.EditObject(nullptr);
  EXPECT_EQ(page.GetEditPanel(), nullptr);
  EXPECT_TRUE(c->IsVisible());
  EXPECT_FALSE(b->IsVisible());
  EXPECT_TRUE(a->IsVisible());
  // An object deleted while the page was up is skipped when restoring.
  page.EditObject(a.get());
  GetDocument()->DeleteObject(c.get(), false);
  c.reset();
  page.EditObject(nullptr);
  EXPECT_FALSE(b->IsVisible());
  // So is one undone meanwhile, though its undo record keeps it alive: restoring must not
  // touch an object outside the document.
  auto d = SphereLabel("D", 8);
  GetDocument()->AddObject(d, true);
  page.EditObject(a.get());
  EXPECT_FALSE(d->IsVisible());
  xKelmoCAD::Instance().Undo();
  ASSERT_EQ(GetDocument()->FindObject(d->GetId()), nullptr);
  page.EditObject(nullptr);
  EXPECT_FALSE(d->IsVisible()) << "the undone object was left alone";
  EXPECT_FALSE(b->IsVisible());
}

TEST_F(ModelEditPanel, TheChooserListsTheMeshObjectsUnderImported) {
  TSelectObjectToEditWidget chooser(window.get());
  ASSERT_TRUE(chooser.FillList());
  QListWidget* list = chooser.GetList();
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(0)->text(), "Imported");
  EXPECT_FALSE(list->item(0)->flags() & Qt::ItemIsSelectable);
  EXPECT_TRUE(list->item(0)->font().bold());
  EXPECT_EQ(list->item(1)->text(), "\tA");
  EXPECT_EQ(list->item(3)->text(), "\tC");
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(chooser.GetSelectedObject(), a.get());
  list->setCurrentRow(0);
  EXPECT_EQ(chooser.GetSelectedObject(), nullptr);
}

// A reconstruction's header is its name; its imported objects show their kind, and what it made
// is not offered.  The highlighted row's preview is a copy: the document's object keeps its
// visibility, and the copy goes with the next highlight.
TEST_F(ModelEditPanel, TheChooserNamesReconstructionsAndPreviewsACopy) {
  auto bridge = std::make_unique<xCrownBridgeReconstruction>("Bridge 1", "", 0);
  bridge->AddObjectId(b->GetId());
  GetDocument()->GetReconstructions().push_back(std::move(bridge));
  b->SetVisible(false, false, nullptr);
  TSelectObjectToEditWidget chooser(window.get());
  ASSERT_TRUE(chooser.FillList());
  QListWidget* list = chooser.GetList();
  std::vector<QString> rows;
  for (int row = 0; row < list->count(); ++row) rows.push_back(list->item(row)->text());
  EXPECT_EQ(rows, (std::vector<QString>{"Imported", "\tA", "\tC", "Bridge 1", "\tModel"}));
  EXPECT_TRUE(list->item(3)->font().bold());
  EXPECT_FALSE(list->item(3)->flags() & Qt::ItemIsSelectable);

  xMeshLabel* shown = chooser.GetPreviewObject();
  ASSERT_NE(shown, nullptr) << "row 1 is previewed";
  EXPECT_NE(shown, a.get());
  EXPECT_EQ(shown->GetMesh()->GetNumberOfCells(), a->GetMesh()->GetNumberOfCells());
  EXPECT_TRUE(chooser.GetPreview()->IsStandalone());
  list->setCurrentRow(4);
  EXPECT_EQ(chooser.GetSelectedObject(), b.get());
  ASSERT_NE(chooser.GetPreviewObject(), nullptr);
  EXPECT_TRUE(chooser.GetPreviewObject()->IsVisible());
  EXPECT_DOUBLE_EQ(chooser.GetPreviewObject()->GetOpacity(), 1.0);
  EXPECT_FALSE(b->IsVisible()) << "the preview leaves the document's object alone";
  list->setCurrentRow(3);
  EXPECT_EQ(chooser.GetPreviewObject(), nullptr) << "a header shows nothing";
  EXPECT_EQ(GetDocument()->GetVisualObjects().size(), 3u);
}

TEST_F(ModelEditPanel, TheChooserSitsInTheMiddleOfItsParent) {
  window->resize(1920, 1080);
  TSelectObjectToEditWidget chooser(window.get());
  chooser.PlaceOverParent();
  EXPECT_EQ(chooser.geometry(), QRect(460, 240, 1000, 600));
  EXPECT_TRUE(chooser.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(chooser.GetCloseButton()->objectName(), "btnX");
  // Cancel and the close button refuse; the overlay goes with the dialog.
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(chooser.GetCancelButton()),
                                  static_cast<QAbstractButton*>(chooser.GetCloseButton())}) {
    QTimer::singleShot(0, button, &QAbstractButton::click);
    EXPECT_EQ(chooser.ChooseObject(), nullptr);
    EXPECT_EQ(window->findChild<QWidget*>("dialogDimLayer"), nullptr);
  }
  window->setStyleSheet("background-color: white;");
  window->show();
  QTimer::singleShot(0, &chooser, [&chooser] {
    QWidget* overlay = chooser.parentWidget()->findChild<QWidget*>("dialogDimLayer");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->geometry(), chooser.parentWidget()->rect());
    const QImage dimmed = chooser.parentWidget()->grab().toImage();
    EXPECT_NEAR(qGray(dimmed.pixel(10, 10)), 127, 10) << "half black over white";
    chooser.GetOkButton()->click();
  });
  EXPECT_EQ(chooser.ChooseObject(), a.get());
}

TEST_F(ModelEditPanel, AnEmptyDocumentSaysSoAndGoesBack) {
  for (const auto& label : {a, b, c}) GetDocument()->DeleteObject(label.get(), false);
  auto* title = new QLabel(window.get());
  title->setObjectName("vlInfoTitle");
  TEditObjectWizard page(window.get());
  QSignalSpy cancelled(&page, &TEditObjectWizard::chooserCancelled);
  window->show();
  page.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(title->text(), "Edit Object") << "the main window's side-panel title";
  EXPECT_EQ(cancelled.count(), 1);
  auto* box = window->findChild<QMessageBox*>("msgNoObjectToEdit");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "There is no mesh object to edit. Import one first.");
  box->close();
}

TEST_F(ModelEditPanel, TheProjectSetupButtonsAskTheMainWindow) {
  TProjectSetupWizard page(window.get());
  QSignalSpy edit(&page, &TProjectSetupWizard::editObjectRequested);
  EXPECT_EQ(page.GetEditObjectButton()->text(), "Edit Object");
  page.GetEditObjectButton()->click();
  EXPECT_EQ(edit.count(), 1);
}

TEST(RepairReductionRatio, KeepsAboutOnePointTwoTimesTheLabelsPoints) {
  struct Case {
    long long label, result;
    double ratio;
  };
  for (const Case& c : {Case{1000, 12000, 0.9}, Case{1000, 1200, 0.0}, Case{1000, 800, 0.0}, Case{0, 500, 1.0},
                        Case{1000, 0, 1.0}}) {
    SCOPED_TRACE(c.result);
    EXPECT_NEAR(RepairReductionRatio(c.label, c.result), c.ratio, 1e-12);
  }
}

}  // namespace

TEST_F(ModelEditPanel, SwitchingToStraighteningWhileShownDetectsTheLongestBoundary) {
  vtkSmartPointer<vtkPolyData> source = OpenSphere();
  auto open = std::make_shared<xMeshLabel>("Open", 0, GetDocument()->NextObjectId(), source, false);
  GetDocument()->AddObject(open, false);
  xInputMode* mode = GetInputMode();
  const auto straightener = [mode] { return dynamic_cast<xBoundaryEdgesStraightenWidget*>(mode->GetActiveWidget()); };

  TModelEditWidget panel(open.get());
  // Hidden: a switch from elsewhere starts the tool but not its detection.  The panel hands the
  // label over as an object, this switch as a 64-bit address.
  auto params = std::make_unique<xObject>();
  params->SetProperty("MeshLabel", vl::cad::AddressParam(open.get()));
  mode->SetTool(18, nullptr, params.get());
  ASSERT_NE(straightener(), nullptr);
  EXPECT_EQ(straightener()->GetBoundaryLine()->GetNumberOfPoints(), 0);
  mode->SetTool(0, nullptr, nullptr);

  // Shown: the panel's own button and a switch from elsewhere each detect once.
  panel.show();
  for (const bool ownButton : {true, false}) {
    SCOPED_TRACE(ownButton ? "the panel's button" : "a switch from elsewhere");
    if (ownButton)
      panel.GetToolButton(18)->click();
    else
      mode->SetTool(18, nullptr, params.get());
    xBoundaryEdgesStraightenWidget* tool = straightener();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetMeshLabel(), open.get());
    EXPECT_NE(tool->GetPreview(), nullptr) << "the working line is shown";
    vtkPolyData* rim = tool->GetBoundaryLine();
    ASSERT_EQ(rim->GetNumberOfPoints(), 24);
    ASSERT_EQ(tool->GetLoopIds()->GetNumberOfIds(), 24);
    const double rimZ = std::cos(vtkMath::RadiansFromDegrees(120.0)) * 0.5;
    for (vtkIdType i = 0; i < 24; ++i) {
      const vtkIdType id = tool->GetLoopIds()->GetId(i);
      ASSERT_GE(id, 0);
      double p[3], q[3];
      rim->GetPoint(i, p);
      open->GetMesh()->GetPoint(id, q);
      EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(p, q)), 1e-6) << "the loop id is that rim point";
      EXPECT_NEAR(p[2], rimZ, 1e-6);
    }
    // The preview: the straightened copy of the rim, drawn in towards the axis, the mesh untouched.
    vtkPolyData* working = tool->GetWorkingLine();
    ASSERT_EQ(working->GetNumberOfPoints(), 24);
    double p[3], q[3];
    rim->GetPoint(3, p);
    working->GetPoint(3, q);
    EXPECT_LT(std::hypot(q[0], q[1]), std::hypot(p[0], p[1]));
    EXPECT_EQ(open->GetMesh()->GetNumberOfPoints(), source->GetNumberOfPoints());
    mode->SetTool(0, nullptr, nullptr);
  }
}

namespace {

// A flat 5 x 3 grid (unit squares, two triangles each) with an added ear: the triangle (2, 1, 15)
// hangs below the bottom edge (1, 2), so the rim runs 1, 15, 2 around that single triangle.  The
// corners 4 and 10 sit on one triangle each as well, so the grid has three ears in all.
vtkSmartPointer<vtkPolyData> GridWithEar() {
  vtkNew<vtkPoints> points;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) points->InsertNextPoint(x, y, 0);
  points->InsertNextPoint(1.5, -0.5, 0);
  vtkNew<vtkCellArray> triangles;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const vtkIdType a = y * 5 + x;
      const vtkIdType first[3] = {a, a + 1, a + 6}, second[3] = {a, a + 6, a + 5};
      triangles->InsertNextCell(3, first);
      triangles->InsertNextCell(3, second);
    }
  const vtkIdType ear[3] = {2, 1, 15};
  triangles->InsertNextCell(3, ear);
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
  return mesh;
}

}  // namespace

TEST_F(ModelEditPanel, ApplyStraightensTheRimAsOneUndoAndClosesTheTool) {
  vtkSmartPointer<vtkPolyData> source = OpenSphere();
  auto open = std::make_shared<xMeshLabel>("Open", 0, GetDocument()->NextObjectId(), source, false);
  GetDocument()->AddObject(open, false);
  xInputMode* mode = GetInputMode();
  xUndoManager* undo = GetUndoManager();
  ASSERT_NE(undo, nullptr);
  TModelEditWidget panel(open.get());
  panel.show();
  panel.GetToolButton(18)->click();
  auto* tool = dynamic_cast<xBoundaryEdgesStraightenWidget*>(mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Boundary Straighten");
  ASSERT_EQ(tool->GetBoundaryLine()->GetNumberOfPoints(), 24);

  // "Smooth Distance" alone leaves the preview as it was.
  double before[3], after[3];
  tool->GetWorkingLine()->GetPoint(5, before);
  tool->GetParams()->SetSmoothDistance(2.5f);
  tool->GetWorkingLine()->GetPoint(5, after);
  EXPECT_EQ(std::vector<double>(before, before + 3), std::vector<double>(after, after + 3));

  // "Apply" through the parameter object, as the panel's button invokes it.
  const int groups = undo->GetGroupCount();
  const vtkIdType rimId = tool->GetLoopIds()->GetId(5);
  double rim[3], moved[3];
  open->GetMesh()->GetPoint(rimId, rim);
  tool->GetParams()->InvokeApply();
  EXPECT_EQ(undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(undo->GetUndoText(), "Boundary Straighten");
  open->GetMesh()->GetPoint(rimId, moved);
  EXPECT_LT(std::hypot(moved[0], moved[1]), std::hypot(rim[0], rim[1]) - 1e-4) << "the rim is drawn in";
  // The tool closes once the event loop runs again, and its button goes off.
  EXPECT_EQ(mode->GetActiveWidget(), tool);
  QCoreApplication::processEvents();
  EXPECT_EQ(mode->GetToolId(), 0);
  EXPECT_FALSE(panel.GetToolButton(18)->isChecked());
  // One undo gives the mesh back.
  ASSERT_TRUE(undo->Undo());
  open->GetMesh()->GetPoint(rimId, moved);
  EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(rim, moved)), 0.0, 1e-6);
  EXPECT_EQ(open->GetMesh()->GetNumberOfPoints(), source->GetNumberOfPoints());
}

TEST_F(ModelEditPanel, AnEarStaysInThePreviewAndIsSplitByApply) {
  auto grid = std::make_shared<xMeshLabel>("Grid", 0, GetDocument()->NextObjectId(), GridWithEar(), false);
  GetDocument()->AddObject(grid, false);
  TModelEditWidget panel(grid.get());
  panel.show();
  panel.GetToolButton(18)->click();
  auto* tool = dynamic_cast<xBoundaryEdgesStraightenWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  vtkIdList* ids = tool->GetLoopIds();
  ASSERT_EQ(ids->GetNumberOfIds(), 13);  // the 12 grid rim points and the ear's tip
  const vtkIdType tip = ids->IsId(15);
  ASSERT_GE(tip, 0);
  double p[3], q[3];
  tool->GetBoundaryLine()->GetPoint(tip, p);
  tool->GetWorkingLine()->GetPoint(tip, q);
  EXPECT_EQ(std::vector<double>(p, p + 3), std::vector<double>(q, q + 3)) << "an ear's tip does not move";
  const vtkIdType corner = ids->IsId(4);
  ASSERT_GE(corner, 0);
  tool->GetBoundaryLine()->GetPoint(corner, p);
  tool->GetWorkingLine()->GetPoint(corner, q);
  EXPECT_EQ(std::vector<double>(p, p + 3), std::vector<double>(q, q + 3)) << "nor does a corner on one triangle";
  tool->GetParams()->InvokeApply();
  // The inner edges (1, 2), (3, 9) and (5, 11) of the three ears were split: a point and two
  // triangles more for each.
  EXPECT_EQ(grid->GetMesh()->GetNumberOfPoints(), 16 + 3);
  EXPECT_EQ(grid->GetMesh()->GetNumberOfPolys(), 17 + 3 * 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(GetInputMode()->GetToolId(), 0);
}

TEST_F(ModelEditPanel, WithoutABoundaryApplyChangesNothingAndStillCloses) {
  // The closed sphere a: no rim, so nothing is shown and nothing applied.
  TModelEditWidget panel(a.get());
  panel.show();
  const vtkIdType points = a->GetMesh()->GetNumberOfPoints();
  panel.GetToolButton(18)->click();
  auto* tool = dynamic_cast<xBoundaryEdgesStraightenWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  const int groups = GetUndoManager()->GetGroupCount();  // the tool's own marker included
  EXPECT_EQ(tool->GetWorkingLine()->GetNumberOfPoints(), 0);
  tool->GetParams()->InvokeApply();
  EXPECT_EQ(GetUndoManager()->GetGroupCount(), groups);
  EXPECT_EQ(a->GetMesh()->GetNumberOfPoints(), points);
  QCoreApplication::processEvents();
  EXPECT_EQ(GetInputMode()->GetToolId(), 0);
}

// Cancel in the "Mesh Clean" dialog of Simplify leaves the label as it was: no undo entry and
// no message; the same run let through files the simplified mesh.
TEST_F(ModelEditPanel, CancelInTheCleanOfSimplifyLeavesTheLabelAlone) {
  vltest::MessageRecorder messages;
  xUndoManager* undo = GetUndoManager();
  const int groups = undo->GetGroupCount();
  const vtkIdType triangles = a->GetMesh()->GetNumberOfPolys();
  std::vector<std::string> titles;
  const auto runWith = [&](bool cancel) {
    SetMeshFilterRunner([&titles, cancel](vtkAlgorithm* filter, const std::string& title) {
      titles.push_back(title);
      if (cancel && title == "Mesh Clean") return false;  // the user pressed Cancel
      filter->Update();
      return true;
    });
    SimplifyMeshLabel(a.get(), 0.5f);
    InstallMeshProgressRunners();  // the module's own, as StartModule left them
  };
  runWith(true);
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Mesh Clean"), titles.end());
  EXPECT_EQ(a->GetMesh()->GetNumberOfPolys(), triangles);
  EXPECT_EQ(undo->GetGroupCount(), groups);
  EXPECT_TRUE(messages.Messages().empty());
  runWith(false);
  EXPECT_LT(a->GetMesh()->GetNumberOfPolys(), triangles);
  EXPECT_EQ(undo->GetGroupCount(), groups + 1);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ModelEditPanel, TheOperationsLeaveALabelWithoutTrianglesOrWithoutADocumentAlone) {
  vltest::MessageRecorder messages;
  xUndoManager* undo = GetUndoManager();
  const int groups = undo->GetGroupCount();
  // A label without triangles: nothing to work on, nothing filed, nothing asked.
  auto empty = std::make_shared<xMeshLabel>("Empty", 0, GetDocument()->NextObjectId(), vtkNew<vtkPolyData>(), false);
  GetDocument()->AddObject(empty, false);
  {
    TModelEditWidget panel(empty.get());
    panel.show();
    panel.GetSimplifySlider()->setValue(50);
    for (TVLButton* button : {panel.GetRepairButton(), panel.GetIsotropicRemeshButton(), panel.GetSimplifyButton()})
      button->click();
    EXPECT_EQ(undo->GetGroupCount(), groups);
    EXPECT_EQ(empty->GetMesh()->GetNumberOfPoints(), 0);
  }
  for (auto operation : {+[](xMeshLabel* l) { RepairMeshLabel(l); }, +[](xMeshLabel* l) { IsotropicRemeshLabel(l); },
                         +[](xMeshLabel* l) { SimplifyMeshLabel(l, 0.5f); }})
    operation(nullptr);
  EXPECT_EQ(undo->GetGroupCount(), groups);
  // Without a document the panel's buttons leave the mesh alone.
  const vtkIdType triangles = a->GetMesh()->GetNumberOfPolys();
  TModelEditWidget panel(a.get());
  panel.show();
  xDocument** slot = GetDocumentSlot();
  xDocument* document = *slot;
  *slot = nullptr;
  panel.GetSimplifySlider()->setValue(50);
  panel.GetSimplifyButton()->click();
  panel.GetIsotropicRemeshButton()->click();
  panel.GetRepairButton()->click();
  panel.GetToolButton(18)->click();
  EXPECT_FALSE(panel.GetToolButton(18)->isChecked()) << "no tool started, so its button stays off";
  *slot = document;
  EXPECT_EQ(a->GetMesh()->GetNumberOfPolys(), triangles);
  EXPECT_EQ(undo->GetGroupCount(), groups);
  EXPECT_TRUE(messages.Messages().empty());
}
