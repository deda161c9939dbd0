// The tool modes of the planner window's 3D view under a real X server: the tool sizes the wheel
// steps (the panels' rows), the object brush and its finish, the contour drawn on a model in the
// model step (add, move, delete and undo, its markers and tube on screen, the 257th point), the
// pick request, the sections centred by a click, the registration markers of the matching layout
// and the library tooth placed at the preview marker.

#include "Planner3DViewTest.h"
#include "GlobalSettings.h"
#include "ImplantLibraryRun.h"
#include "T3DToolPanels.h"
#include "TControl3DCollection.h"
#include "TCreateTrayWidget.h"
#include "TCoordinateSystem.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TSelectionCurve.h"
#include "TViewMarker.h"
#include "TWidget3D.h"
#include "TSculptingWidget.h"
#include "TfrmMainForm.h"
#include "TLayoutManager.h"
#include "TVLSettingsSlider.h"
#include "Ui_sculptingWidgetUI.h"
#include "xMarker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTriangleFilter.h>
#include <vtkWorldPointPicker.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSize = 40;
// The model step, which draws its region on the scan with the selection curve.
constexpr int kLayoutCreateModel = 32;
// The contour's model: a flat square above the volume, facing the camera.
constexpr double kPlaneZ = 50.0;

// Bone in x 8..31, y 8..31, z 10..29 (voxel = model unit), air elsewhere.
vltest::PlannerHost BoneBlockHost() {
  return vltest::PlannerHost(kSize, kSize, kSize, 0.5, [](int i, int j, int k) {
    return i >= 8 && i < 32 && j >= 8 && j < 32 && k >= 10 && k < 30 ? 1800 : -1000;
  });
}

class ToolModes3D : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 900, 700);
    if (HasFatalFailure()) return;
    form = frmmainform;
    // The camera looks straight down the z axis at the middle of the volume.
    LookDownZ(20, 20, 20, 30);
  }
  void TearDown() override {
    if (view) view->SetSelectionCurve(false);
    mesh.reset();
    delete frmmainform;
  }

  // The contour's model: a 30 x 30 square at kPlaneZ, the window's undercut item.
  bool MakeModel() {
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(5, 5, kPlaneZ);
    plane->SetPoint1(35, 5, kPlaneZ);
    plane->SetPoint2(5, 35, kPlaneZ);
    plane->SetResolution(15, 15);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(plane->GetOutputPort());
    triangles->Update();
    mesh = std::make_unique<TImplantVTK>(presenter->GetRenderer());
    mesh->SetPolyData(triangles->GetOutput());
    form->SetUndercutItem(mesh.get());
    presenter->Render();
    return form->GetUndercutItemMesh() == mesh.get();
  }

  vltest::PlannerHost host = BoneBlockHost();
  TfrmMainForm* form = nullptr;
  std::unique_ptr<TImplantVTK> mesh;
};

// The tray tool's size the wheel steps is the tray panel's row.
TEST_F(ToolModes3D, TheTrayToolSizeIsThePanelsRow) {
  ASSERT_FALSE(HasFatalFailure());
  using Size = TViewServices::T3DToolSize;
  TLayoutManager* manager = form->tLayoutManager;
  ASSERT_NE(manager->createTrayWidget, nullptr);
  TVLSettingsSlider* row = manager->createTrayWidget->GetBrushRow();
  ASSERT_NE(row, nullptr);
  for (const double wanted : {2.0, 3.5}) {
    SCOPED_TRACE(wanted);
    form->Set3DToolSize(Size::TrayToolSize, wanted);
    double value = 0;
    ASSERT_TRUE(form->Get3DToolSize(Size::TrayToolSize, value));
    EXPECT_DOUBLE_EQ(value, row->value());
    EXPECT_NEAR(row->value(), wanted, 1e-9);
  }
}

TEST_F(ToolModes3D, ContourPointsAreAddedMovedAndDeleted) {
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(MakeModel());
  // The model step draws its region on the scan.
  vltest::SetShownLayoutType(kLayoutCreateModel);
  view->SetSelectionCurve(true);
  TSelectionCurve* curve = view->GetSelectionCurve();
  ASSERT_NE(curve, nullptr);

  const double corners[3][2] = {{10, 10}, {30, 10}, {20, 30}};
  for (const auto& c : corners) Click(At(c[0], c[1], kPlaneZ));
  ASSERT_EQ(curve->PointCount(), 3);
  EXPECT_EQ(form->Get3DToolUndoTexts(), QStringList({"Add Contour Point", "Add Contour Point",
                                                     "Add Contour Point"}));
  EXPECT_EQ(view->GetSelectionMesh(), mesh.get());
  for (vtkIdType id : view->GetSelectionPointIds()) EXPECT_GE(id, 0);
  EXPECT_EQ(view->GetSelectionCellIds().size(), 3u);
  EXPECT_NEAR(curve->GetPoint(1).position[0], 30.0, 1.0);

  // The markers are the planner's markers in the 3D view, pickable from its list; the tube
  // along them is never what a pick finds.
  vtkWorldPointPicker* picker = presenter->GetWorldPointPicker();
  ASSERT_EQ(curve->MarkerCount(), 3);
  std::vector<vtkActor*> actors;
  for (int i = 0; i < 3; ++i) {
    vtkActor* actor = curve->GetMarker(i)->GetActor();
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(presenter->GetRenderer()->HasViewProp(actor));
    EXPECT_TRUE(picker->GetPickList()->IsItemPresent(actor));
    actors.push_back(actor);
  }
  EXPECT_TRUE(curve->HasTube());
  EXPECT_TRUE(presenter->GetRenderer()->HasViewProp(curve->GetActor()));
  EXPECT_EQ(curve->GetActor()->GetPickable(), 0);

  // The window's undo takes the last point back with its marker, and a click adds it again.
  ASSERT_EQ(form->Undo(), 1);
  ASSERT_EQ(curve->PointCount(), 2);
  EXPECT_EQ(curve->MarkerCount(), 2);
  EXPECT_FALSE(picker->GetPickList()->IsItemPresent(actors[2]));
  EXPECT_EQ(view->GetSelectionPointIds().size(), 2u);
  Click(At(20, 30, kPlaneZ));
  ASSERT_EQ(curve->PointCount(), 3);

  // The point under the pointer is highlighted, and only while the pointer is on it.
  Move(At(10, 10, kPlaneZ));
  EXPECT_EQ(curve->GetHighlighted(), 0);
  EXPECT_EQ(curve->GetMarkerColour(0), QColor(Qt::green));
  Move(At(20, 20, kPlaneZ));
  EXPECT_EQ(curve->GetHighlighted(), -1);
  EXPECT_EQ(curve->GetMarkerColour(0), QColor(246, 170, 51));

  // A drag moves the point in one step.
  const int opened = form->OpenedUndoSteps();
  Send(QEvent::MouseButtonPress, At(30, 10, kPlaneZ), Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, At(30, 15, kPlaneZ), Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseMove, At(30, 20, kPlaneZ), Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, At(30, 20, kPlaneZ), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(curve->PointCount(), 3);
  EXPECT_NEAR(curve->GetPoint(1).position[1], 20.0, 1.0);
  EXPECT_EQ(form->OpenedUndoSteps(), opened + 1);
  EXPECT_EQ(form->ClosedUndoSteps(), form->OpenedUndoSteps());
  EXPECT_EQ(form->Get3DToolUndoTexts().last(), "Move Contour Point");

  // A right click on bare surface deletes the last point, one on a point deletes that one.
  Click(At(20, 20, kPlaneZ), Qt::RightButton);
  ASSERT_EQ(curve->PointCount(), 2);
  EXPECT_EQ(form->Get3DToolUndoTexts().last(), "Delete Contour Point");
  EXPECT_NEAR(curve->GetPoint(1).position[1], 20.0, 1.0);
  Click(At(10, 10, kPlaneZ), Qt::RightButton);
  ASSERT_EQ(curve->PointCount(), 1);
  EXPECT_NEAR(curve->GetPoint(0).position[0], 30.0, 1.0);
}

TEST_F(ToolModes3D, TheViewShowsTheContoursMarkersAndTube) {
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(MakeModel());
  vltest::SetShownLayoutType(kLayoutCreateModel);
  view->SetSelectionCurve(true);
  TSelectionCurve* curve = view->GetSelectionCurve();
  ASSERT_NE(curve, nullptr);
  const double corners[3][2] = {{8, 10}, {32, 12}, {20, 32}};
  for (const auto& c : corners) Click(At(c[0], c[1], kPlaneZ));
  ASSERT_EQ(curve->PointCount(), 3);
  Move(At(8, 10, kPlaneZ));
  ASSERT_EQ(curve->GetHighlighted(), 0);
  presenter->Render();
  QImage image;
  presenter->GrabImage(image);

  // The hue most of the pixels around a widget position show (-1 for grey ones).
  const auto hueAt = [&](const QPoint& at) {
    std::vector<int> hues;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const QColor c = image.pixelColor(at + QPoint(dx, dy));
        hues.push_back(c.hsvSaturation() > 80 ? c.hsvHue() : -1);
      }
    std::sort(hues.begin(), hues.end());
    return hues[hues.size() / 2];
  };
  const auto orange = [](int hue) { return hue >= 20 && hue <= 50; };
  EXPECT_NEAR(hueAt(At(8, 10, kPlaneZ)), 120, 15) << "the marker under the pointer is green";
  EXPECT_TRUE(orange(hueAt(At(32, 12, kPlaneZ)))) << hueAt(At(32, 12, kPlaneZ));
  EXPECT_TRUE(orange(hueAt(At(20, 32, kPlaneZ)))) << hueAt(At(20, 32, kPlaneZ));
  // The tube half way between the first two markers (a quarter of the way along the samples).
  const std::vector<double>& centre = curve->GetCurvePoints();
  ASSERT_GE(centre.size(), 12u);
  const size_t quarter = 3 * (centre.size() / 12);
  const QPoint along = At(centre[quarter], centre[quarter + 1], centre[quarter + 2]);
  EXPECT_GT((along - At(8, 10, kPlaneZ)).manhattanLength(), 10);
  EXPECT_GT((along - At(32, 12, kPlaneZ)).manhattanLength(), 10);
  EXPECT_TRUE(orange(hueAt(along))) << hueAt(along);
  EXPECT_EQ(hueAt(At(20, 20, kPlaneZ)), -1) << "the model inside the contour";
}

TEST_F(ToolModes3D, AFullContourIgnoresMorePoints) {
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(MakeModel());
  vltest::SetShownLayoutType(kLayoutCreateModel);
  view->SetSelectionCurve(true);
  TSelectionCurve* curve = view->GetSelectionCurve();
  ASSERT_NE(curve, nullptr);
  Click(At(10, 10, kPlaneZ));
  ASSERT_EQ(curve->PointCount(), 1);

  const TSelectionCurve::Point first = curve->GetPoint(0);
  while (curve->PointCount() < TSelectionCurve::kMaxPoints) {
    ASSERT_TRUE(curve->AddPoint(first.position.data(), first.pointId, first.cellId, mesh.get()));
  }
  const QStringList texts = form->Get3DToolUndoTexts();
  Click(At(25, 25, kPlaneZ));
  EXPECT_EQ(curve->PointCount(), TSelectionCurve::kMaxPoints);
  EXPECT_EQ(form->Get3DToolUndoTexts(), texts) << "the 257th point opens no step";
}

TEST_F(ToolModes3D, ObjectBrushPicksTheTargetAndAMiddleClickFinishes) {
  ASSERT_FALSE(HasFatalFailure());
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(5, 5, kPlaneZ);
  plane->SetPoint1(35, 5, kPlaneZ);
  plane->SetPoint2(5, 35, kPlaneZ);
  plane->SetResolution(30, 30);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  TPolyObjectVTK* model = form->AddPolyDataObject(triangles->GetOutput(), "scan",
                                                  QColor(Qt::white), nullptr, QString(), true);
  if (!model) GTEST_SKIP() << "no placed-mesh objects in this build";
  form->RefreshPickList();
  vltest::SetShownLayoutType(14);
  // The sculpting panel with "Scans" and "With Brush": the brush paints on meshes, 4 mm across.
  TSculptingWidget* panel = form->EnsureSculptingWidget();
  panel->Form().btnObjectCutting->click();
  panel->Form().btnBrushMode->click();
  panel->SetBrushSize(4);
  EXPECT_EQ(form->GetSculptingState(), 2);
  const vtkIdType cells = model->GetNumberOfCells();
  Click(At(20, 20, kPlaneZ));
  EXPECT_GT(model->CountSculptLabels(1), 0);
  EXPECT_EQ(form->GetSculptTarget(), model);
  Click(At(20, 20, kPlaneZ), Qt::MiddleButton);
  EXPECT_LT(model->GetNumberOfCells(), cells) << "the painted cells are cut away";
  EXPECT_FALSE(form->Is3DToolMarkerShown());
}

TEST_F(ToolModes3D, AClickInTheImplantLayoutCentresTheSectionsOnTheVolume) {
  ASSERT_FALSE(HasFatalFailure());
  vltest::SetShownLayoutType(9);
  TCoordinateSystem* system = form->GetControl3DCollection()->GetCoordinateSystem(view);
  if (!system) GTEST_SKIP() << "no coordinate system for the 3D view";
  Click(At(20, 22, 29));
  double centre[3];
  system->GetCentre(centre);
  EXPECT_NEAR(centre[0], 20.0, 1.0);
  EXPECT_NEAR(centre[1], 22.0, 1.0);
  EXPECT_GT(centre[2], 24.0) << "the top of the bone, as seen from above";

  // A drag is no click: the centre stays.
  Send(QEvent::MouseButtonPress, At(12, 12, 29), Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, At(14, 12, 29), Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, At(14, 12, 29), Qt::LeftButton, Qt::NoButton);
  double after[3];
  system->GetCentre(after);
  EXPECT_NEAR(after[0], centre[0], 1e-9);
}

TEST_F(ToolModes3D, PickRequestTakesTheClickedObject) {
  ASSERT_FALSE(HasFatalFailure());
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(5, 5, kPlaneZ);
  plane->SetPoint1(35, 5, kPlaneZ);
  plane->SetPoint2(5, 35, kPlaneZ);
  plane->Update();
  TPolyObjectVTK* model = form->AddPolyDataObject(plane->GetOutput(), "scan", QColor(Qt::white),
                                                  nullptr, QString(), true);
  if (!model) GTEST_SKIP() << "no placed-mesh objects in this build";
  form->RefreshPickList();
  T3DToolPanels& panels = form->Get3DToolPanels();

  // The export's pick request: the clicked object answers it and the request ends.
  panels.pickRequestState = 2;
  Click(At(20, 20, kPlaneZ));
  EXPECT_EQ(panels.pickRequestState, 0);
  EXPECT_EQ(static_cast<TObject3D*>(items->exportReferenceObject.data()), items->FindItemByName("scan"));
}

TEST_F(ToolModes3D, RegistrationMarkersTakeTheColourTableAndStopAtSixteen) {
  ASSERT_FALSE(HasFatalFailure());
  vltest::SetShownLayoutType(19);
  const QColor expected[] = {Qt::blue, Qt::green, Qt::yellow, Qt::cyan};
  for (int n = 0; n < 17; ++n) Click(At(12 + n, 20, 29));
  ASSERT_EQ(view->MarkerCount(), 16) << "the 17th marker is refused";
  EXPECT_EQ(form->Get3DToolUndoTexts().count("Add Marker"), 16);
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    xMarker* marker = form->RegistrationMarkerOf(view->GetMarker(n));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetText(), QString::number(n + 1));
    double rgb[3];
    marker->GetActor()->GetProperty()->GetColor(rgb);
    EXPECT_EQ(QColor::fromRgbF(rgb[0], rgb[1], rgb[2]), expected[n]);
  }
  // The last marker undone: the next click takes its place (the limit counts live markers), and
  // the one after is refused again.
  xMarker* last = form->RegistrationMarkerOf(view->GetMarker(15));
  ASSERT_NE(last, nullptr);
  last->RestoreUndoState(last->SaveUndoState(1));
  ASSERT_EQ(view->MarkerCount(), 15);
  Click(At(25.5, 20, 29));
  EXPECT_EQ(view->MarkerCount(), 16);
  EXPECT_EQ(form->Get3DToolUndoTexts().count("Add Marker"), 17);
  xMarker* replacement = form->RegistrationMarkerOf(view->GetMarker(15));
  ASSERT_NE(replacement, nullptr);
  EXPECT_NE(replacement, last);
  EXPECT_EQ(replacement->GetText(), QString::number(16));
  Click(At(26.5, 20, 29));
  EXPECT_EQ(view->MarkerCount(), 16);
  // With the matching panel's check box checked a click adds nothing.
  view->ClearMarkers();
  form->Get3DToolPanels().matchingCheckBox = true;
  Click(At(20, 20, 29));
  EXPECT_EQ(view->MarkerCount(), 0);
}

TEST_F(ToolModes3D, TheLastPendingToothIsPlacedAtThePreviewAndTheListClears) {
  ASSERT_FALSE(HasFatalFailure());
  items->SetMode(TItem3DCollection::kModeTooth);
  items->SetPendingNames(QStringList({"11"}));
  items->SetPendingIndex(0);
  const int count = items->GetCount();
  Move(At(20, 20, 29));
  ASSERT_TRUE(form->IsPlacementPreviewShown());
  EXPECT_EQ(form->GetPlacementPreviewText(), "11");
  Click(At(20, 20, 29));
  EXPECT_EQ(items->GetCount(), count + 2) << "the tooth and its tooth marker";
  EXPECT_NE(items->FindItemByName("11"), nullptr);
  EXPECT_TRUE(items->GetPendingNames().isEmpty());
  EXPECT_FALSE(form->IsPlacementPreviewShown());

  items->SetMode(TItem3DCollection::kModeImplant);
  items->SetPendingNames(QStringList({"A4012"}));
  Move(At(20, 20, 29));
  EXPECT_EQ(form->GetPlacementPreviewText(), "Click to Add Implant: A4012");
  items->SetMode(TItem3DCollection::kModePin);
  Move(At(20, 20, 29));
  EXPECT_EQ(form->GetPlacementPreviewText(), "Click to Add Pin");
  items->SetMode(0);
}

// The implant tool's click places the library's implant: the hover marker goes, a frame follows
// once the event loop is back, and the status line shows its text from before the tool again.
TEST_F(ToolModes3D, AClickPlacedImplantIsDrawnAndItsHintGoes) {
  ASSERT_FALSE(HasFatalFailure());
  SetImplantLibraryRunner([](const TImplantParameters&) { return ParametricImplant("4.0 x 10mm"); });
  const QString before = form->StatusText();
  form->addImplant();
  ASSERT_EQ(items->GetMode(), TItem3DCollection::kModeImplant) << "the tool arms the placement";
  EXPECT_NE(form->StatusText(), before) << "the hint shows";
  Move(At(20, 20, 29));
  ASSERT_TRUE(form->IsPlacementPreviewShown());
  const int count = items->GetCount();
  Click(At(20, 20, 29));
  EXPECT_GT(items->GetCount(), count) << "the implant is placed";
  EXPECT_NE(items->GetMode(), TItem3DCollection::kModeImplant);
  EXPECT_FALSE(form->IsPlacementPreviewShown());
  const int frames = presenter->GetFrameCount();
  QCoreApplication::processEvents();
  EXPECT_GT(presenter->GetFrameCount(), frames) << "a frame after the placement";
  EXPECT_EQ(form->StatusText().toStdString(), before.toStdString()) << "the placement hint went";
  SetImplantLibraryRunner({});
  WriteSettingInt("Implant", "OpenSTLLibrary", 0);
}

// The data-cutting step as the planner opens it: the sculpting panel with "With Points" armed.
// The implant tool's click places the implant alone: no cut outline starts with it, so no still
// picture of the view covers the new implant; with the tool done, a click starts the outline.
TEST_F(ToolModes3D, AClickPlacedImplantStartsNoCutOutlineInTheCutStep) {
  ASSERT_FALSE(HasFatalFailure());
  vltest::SetShownLayoutType(14);
  TSculptingWidget* panel = form->EnsureSculptingWidget();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsPointMode());
  ASSERT_TRUE(form->CanStartPanelSelection()) << "a click would start the outline";
  SetImplantLibraryRunner([](const TImplantParameters&) { return ParametricImplant("4.0 x 10mm"); });
  form->addImplant();
  ASSERT_EQ(items->GetMode(), TItem3DCollection::kModeImplant);
  Move(At(20, 20, 29));
  ASSERT_TRUE(form->IsPlacementPreviewShown());
  const int count = items->GetCount();
  Click(At(20, 20, 29));
  EXPECT_GT(items->GetCount(), count) << "the implant is placed";
  EXPECT_FALSE(form->IsSculpting()) << "no cut outline started";
  EXPECT_FALSE(form->Get3DPane()->HasOverlayWidget()) << "no still picture over the view";
  const int frames = presenter->GetFrameCount();
  QCoreApplication::processEvents();
  EXPECT_GT(presenter->GetFrameCount(), frames) << "the implant is drawn in the live view";
  EXPECT_NE(items->GetMode(), TItem3DCollection::kModeImplant);
  SetImplantLibraryRunner({});
  WriteSettingInt("Implant", "OpenSTLLibrary", 0);

  // The placement done, the panel's click starts its outline again.
  Click(At(12, 12, 29));
  EXPECT_TRUE(form->IsSculpting());
  EXPECT_TRUE(form->Get3DPane()->HasOverlayWidget());
  form->CancelSculpting();
  EXPECT_FALSE(form->IsSculpting());
}

}  // namespace
