// The tool modes of the planner window's 3D view under a real X server: the cylinder's preview
// cut into a shell volume and its removal when the pointer leaves the shell, the kept cut with
// its undo step, the voxel brush's marker and step, the brushes on meshes (tray tool labels,
// object brush and its finish), the contour drawn on a model (add, move, delete and undo, its
// markers and tube on screen, the 257th point, the double click generating the guide or the
// tray), the tray handle, the pick request and the use-as-model button, the sections centred by
// a click, the registration markers of the matching layout and the library tooth placed at the
// preview marker.

#include "Planner3DViewTest.h"
#include "T3DToolPanels.h"
#include "TVLButton.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TPresenter3D.h"
#include "TSelectionCurve.h"
#include "TViewMarker.h"
#include "TWidget3D.h"
#include "TSculptingWidget.h"
#include "TfrmMainForm.h"
#include "TLayoutManager.h"
#include "TVLSettingsSlider.h"
#include "TFreeModellation.h"
#include "Ui_sculptingWidgetUI.h"
#include "xMarker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTriangleFilter.h>
#include <vtkWorldPointPicker.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSize = 40;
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
    shell.reset();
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

  // A shell of 20 x 20 x 20 unit voxels over x, y 10..30, z 0..20 in the world: material
  // (-5) below z = 10, empty (5) above; its surface (outer offset 1) is the plane z = 10.
  bool MakeShell() {
    vtkNew<vtkImageData> volume;
    volume->SetDimensions(20, 20, 20);
    volume->SetSpacing(20.0 / 19.0, 20.0 / 19.0, 20.0 / 19.0);
    volume->SetOrigin(10, 10, 0);
    vtkNew<vtkDoubleArray> values;
    values->SetNumberOfTuples(20 * 20 * 20);
    for (int k = 0; k < 20; ++k)
      for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) values->SetValue(i + 20 * (j + 20 * k), k < 10 ? -5.0 : 5.0);
    volume->GetPointData()->SetScalars(values);
    shell = std::make_unique<TImplantVTK>(nullptr);
    shell->outerOffset = 1.0;
    shell->innerOffset = 0.5;
    shell->SetShellVolume(volume);
    form->SetShellVolumeObject(shell.get());
    return form->GetShellVolumeObject() == shell.get();
  }
  std::vector<double> ShellValues() const {
    vtkDataArray* scalars = shell->GetShellVolume()->GetPointData()->GetScalars();
    std::vector<double> out(size_t(scalars->GetNumberOfTuples()));
    for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i) out[size_t(i)] = scalars->GetTuple1(i);
    return out;
  }

  vltest::PlannerHost host = BoneBlockHost();
  TfrmMainForm* form = nullptr;
  std::unique_ptr<TImplantVTK> mesh;
  std::unique_ptr<TImplantVTK> shell;
};

TEST(VolumeToolSmoothing, RadiusAndStrengthFollowDiameterAndDepth) {
  struct Case {
    int mode;
    double diameter, depth, radius;
    int strength;
  };
  const Case cases[] = {
      {1, 2.0, 10.0, 13.0, 50},   // the depth rules: 1.3 t
      {1, 9.0, 1.0, 5.0, 50},     // the diameter rules: d / 1.8
      {5, 3.5, 1.0, 3.0, 100},    // 3 d / 3.5
      {5, 1.0, 10.0, 11.0, 100},  // 1.1 t
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " d " << c.diameter << " t " << c.depth);
    int strength = 0;
    EXPECT_NEAR(TfrmMainForm::VolumeToolSmoothingRadius(c.mode, c.diameter, c.depth, &strength),
                c.radius, 1e-9);
    EXPECT_EQ(strength, c.strength);
  }
}

TEST_F(ToolModes3D, VolumeToolModeFollowsLayoutButtonsAndShell) {
  ASSERT_FALSE(HasFatalFailure());
  T3DToolPanels& panels = form->Get3DToolPanels();
  vltest::SetShownLayoutType(28);
  panels.SetVolumeToolButton(3);
  EXPECT_EQ(form->GetVolumeToolMode(), 0) << "no shell volume object";
  ASSERT_TRUE(MakeShell());
  struct Case {
    int layout, button, mode;
  };
  const Case cases[] = {{28, 3, 3}, {27, 2, 2}, {34, 4, 4}, {28, 1, 1}, {28, 5, 5},
                        {14, 3, 0}, {33, 1, 0}, {28, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " button " << c.button);
    vltest::SetShownLayoutType(c.layout);
    panels.SetVolumeToolButton(c.button);
    EXPECT_EQ(form->GetVolumeToolMode(), c.mode);
  }
  // The wheel's sizes are the panels' sliders.
  form->Set3DToolSize(TViewServices::T3DToolSize::VolumeToolDiameter, 4.5);
  double value = 0;
  ASSERT_TRUE(form->Get3DToolSize(TViewServices::T3DToolSize::VolumeToolDiameter, value));
  EXPECT_EQ(value, 4.5);
  EXPECT_EQ(form->tLayoutManager->freeModellation->GetHoleSizeRow()->value(), 4.5) << "the Hole Size row";
}

TEST_F(ToolModes3D, CylinderPreviewIsUndoneOffTheShellAndKeptByAClick) {
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(MakeShell());
  vltest::SetShownLayoutType(28);
  form->Get3DToolPanels().SetVolumeToolButton(1);
  form->Set3DToolSize(TViewServices::T3DToolSize::VolumeToolDepth, 3.0);
  form->Set3DToolSize(TViewServices::T3DToolSize::VolumeToolDiameter, 2.0);
  ASSERT_EQ(form->GetVolumeToolMode(), 1);
  const std::vector<double> original = ShellValues();
  const QPoint onShell = At(20, 20, 10);
  const QPoint offShell = QPoint(3, 3);

  Move(onShell);
  EXPECT_TRUE(form->IsVolumeToolPreviewShown());
  EXPECT_NE(ShellValues(), original) << "the preview cuts into the shell";
  double point[3];
  form->GetVolumeToolPoint(point);
  // The cylinder starts the depth (3 mm = 6 units) inside the surface.
  EXPECT_NEAR(point[2], 10.0 - 6.0, 1.1);

  Move(offShell);
  EXPECT_FALSE(form->IsVolumeToolPreviewShown());
  EXPECT_EQ(ShellValues(), original) << "leaving the shell gives the voxels back";

  // A click off the shell cuts nothing and records nothing.
  const QStringList before = form->Get3DToolUndoTexts();
  Click(offShell);
  EXPECT_EQ(form->Get3DToolUndoTexts(), before);
  EXPECT_EQ(ShellValues(), original);

  // A click on the shell keeps the cut in one closed step; the next preview starts from it.
  Move(onShell);
  const std::vector<double> previewed = ShellValues();
  Click(onShell);
  ASSERT_FALSE(form->Get3DToolUndoTexts().isEmpty());
  EXPECT_EQ(form->Get3DToolUndoTexts().last(), "Cylinder/Slot");
  EXPECT_EQ(form->OpenedUndoSteps(), form->ClosedUndoSteps());
  EXPECT_EQ(shell->volumeToolStep, 0);
  EXPECT_NE(ShellValues(), original);
  EXPECT_EQ(shell->GetWorkingDistances(), ShellValues()) << "the kept cut is the working copy";
  Move(offShell);
  EXPECT_NE(ShellValues(), original) << "a kept cut stays when the pointer leaves";
}

TEST_F(ToolModes3D, VoxelBrushShowsItsReachAndBracketsTheStroke) {
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(MakeShell());
  vltest::SetShownLayoutType(34);
  T3DToolPanels& panels = form->Get3DToolPanels();
  panels.SetVolumeToolButton(2);
  form->Set3DToolSize(TViewServices::T3DToolSize::VolumeToolBrush, 3.0);
  Move(At(20, 20, 10));
  ASSERT_TRUE(form->Is3DToolMarkerShown());
  EXPECT_NEAR(form->Get3DToolMarkerRadius(), 3.0, 1e-9) << "half of 3 mm in half-mm units";
  const int opened = form->OpenedUndoSteps();
  Click(At(20, 20, 10));
  EXPECT_EQ(form->OpenedUndoSteps(), opened + 1);
  EXPECT_EQ(form->ClosedUndoSteps(), form->OpenedUndoSteps());
  EXPECT_EQ(form->Get3DToolUndoTexts().last(), "Use Volume Tool");
  Move(QPoint(3, 3));
  EXPECT_FALSE(form->Is3DToolMarkerShown());
}

TEST_F(ToolModes3D, ContourPointsAreAddedMovedAndDeleted) {
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(MakeModel());
  vltest::SetShownLayoutType(28);
  // The guide panel's drawing tool makes the outline; its Apply works all along (under three
  // points it refuses with a warning).
  form->StartGuideTool(TfrmMainForm::kGuideDrawTool);
  TSelectionCurve* curve = view->GetSelectionCurve();
  ASSERT_NE(curve, nullptr);
  ASSERT_NE(form->surgicalGuideForm, nullptr);
  TVLButton* apply = form->surgicalGuideForm->modelBitesplintApplyBtn;

  const double corners[3][2] = {{10, 10}, {30, 10}, {20, 30}};
  for (const auto& c : corners) {
    EXPECT_TRUE(apply->isEnabled()) << curve->PointCount() << " points";
    Click(At(c[0], c[1], kPlaneZ));
  }
  ASSERT_EQ(curve->PointCount(), 3);
  EXPECT_EQ(form->Get3DToolUndoTexts(), QStringList({"Add Contour Point", "Add Contour Point",
                                                     "Add Contour Point"}));
  EXPECT_EQ(view->GetSelectionMesh(), mesh.get());
  for (vtkIdType id : view->GetSelectionPointIds()) EXPECT_GE(id, 0);
  EXPECT_EQ(view->GetSelectionCellIds().size(), 3u);
  EXPECT_TRUE(apply->isEnabled());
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
  vltest::SetShownLayoutType(28);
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

TEST_F(ToolModes3D, AFullContourIgnoresMorePointsAndADoubleClickCutsTheGuideRegion) {
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(MakeModel());
  vltest::SetShownLayoutType(28);
  view->SetSelectionCurve(true);
  TSelectionCurve* curve = view->GetSelectionCurve();
  ASSERT_NE(curve, nullptr);
  Click(At(10, 10, kPlaneZ));
  Click(At(30, 10, kPlaneZ));
  Send(QEvent::MouseButtonDblClick, At(30, 10, kPlaneZ), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(form->GetContourGuideRequests(), 0) << "two points are no outline";
  Click(At(20, 30, kPlaneZ));
  {
    // Three points: the double click cuts the region from them (or says why it cannot) and uses
    // the contour up.
    vltest::MessageRecorder recorder;
    Send(QEvent::MouseButtonDblClick, At(20, 30, kPlaneZ), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(form->GetContourGuideRequests(), 1);
    EXPECT_FALSE(view->HasSelectionCurve());
    EXPECT_TRUE(mesh->GetGuideFootprint() != nullptr || !recorder.Messages().empty());
  }
  view->SetSelectionCurve(true);
  curve = view->GetSelectionCurve();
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

TEST_F(ToolModes3D, ADoubleClickInTheTrayLayoutGeneratesTheTrayShell) {
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(MakeModel());
  vltest::SetShownLayoutType(33);
  view->SetSelectionCurve(true);
  for (const auto& p : {std::array<double, 2>{8, 8}, {32, 8}, {32, 32}, {8, 32}}) {
    Click(At(p[0], p[1], kPlaneZ));
  }
  ASSERT_EQ(view->GetSelectionCurve()->PointCount(), 4);
  vltest::MessageRecorder recorder;
  Send(QEvent::MouseButtonDblClick, At(8, 32, kPlaneZ), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(form->GetContourGuideRequests(), 1);
  EXPECT_FALSE(view->HasSelectionCurve()) << "the region cut uses the contour up";
  // The model's shell is the tray's: its clearance and outer surface are the guide panel's rows,
  // on which the tray wizard draws too.
  ASSERT_TRUE(recorder.Messages().empty()) << recorder.Messages().front().text.toStdString();
  ASSERT_EQ(form->GetShellVolumeObject(), mesh.get());
  EXPECT_NEAR(mesh->innerOffset, form->MmToModel(form->GuideOffsetMm()), 1e-9);
  EXPECT_NEAR(mesh->outerOffset, form->MmToModel(form->GuideOffsetMm() + form->GuidePerimeterMm()), 1e-9);
  ASSERT_NE(form->GetUndercutItemMesh(), nullptr);
  EXPECT_GT(form->GetUndercutItemMesh()->GetPolyData()->GetNumberOfCells(), 0);
  EXPECT_EQ(form->FindObjectMesh("Tray"), form->GetUndercutItemMesh()) << "shown as the tray";
}

TEST_F(ToolModes3D, TrayBrushLabelsTheModelsPointsByButtonAndShift) {
  ASSERT_FALSE(HasFatalFailure());
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(5, 5, kPlaneZ);
  plane->SetPoint1(35, 5, kPlaneZ);
  plane->SetPoint2(5, 35, kPlaneZ);
  plane->SetResolution(30, 30);
  plane->Update();
  TPolyObjectVTK* model = form->AddPolyDataObject(plane->GetOutput(), "model", QColor(Qt::white),
                                                  nullptr, QString(), true);
  if (!model) GTEST_SKIP() << "no placed-mesh objects in this build";
  form->RefreshPickList();
  vltest::SetShownLayoutType(33);
  T3DToolPanels& panels = form->Get3DToolPanels();
  form->Set3DToolSize(TViewServices::T3DToolSize::TrayToolSize, 2.0);  // a brush of 1 mm radius: 2 units of the half-mm voxels

  struct Case {
    const char* name;
    bool first, second;
    Qt::KeyboardModifiers modifiers;
    int type;
  };
  const Case cases[] = {{"first button", true, false, Qt::NoModifier, 1},
                        {"second button", false, true, Qt::NoModifier, 2},
                        {"Shift clears", true, false, Qt::ShiftModifier, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panels.trayToolButtons = {{c.first, c.second}};
    ASSERT_TRUE(form->IsTrayToolActive());
    Move(At(20, 20, kPlaneZ));
    EXPECT_TRUE(form->Is3DToolMarkerShown());
    EXPECT_NEAR(form->Get3DToolMarkerRadius(), 2.0, 1e-9);
    auto labelled = [&]() {
      return c.type == 0 ? model->CountSculptLabels(1) + model->CountSculptLabels(2)
                         : model->CountSculptLabels(c.type);
    };
    const int before = labelled();
    Send(QEvent::MouseButtonPress, At(20, 20, kPlaneZ), Qt::LeftButton, Qt::LeftButton, c.modifiers);
    Send(QEvent::MouseMove, At(22, 20, kPlaneZ), Qt::NoButton, Qt::LeftButton, c.modifiers);
    Send(QEvent::MouseButtonRelease, At(22, 20, kPlaneZ), Qt::LeftButton, Qt::NoButton, c.modifiers);
    if (c.type == 0) {
      EXPECT_LT(labelled(), before);
    } else {
      EXPECT_GT(labelled(), before);
    }
  }
  panels.trayToolButtons = {{false, false}};
  EXPECT_FALSE(form->IsTrayToolActive());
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

TEST_F(ToolModes3D, PickRequestAndUseAsModelTakeTheClickedObject) {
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

  vltest::SetShownLayoutType(27);
  panels.trayUseAsModel = true;
  Click(At(20, 20, kPlaneZ));
  EXPECT_EQ(form->GetUndercutItemMesh(), model);
  EXPECT_FALSE(form->Get3DToolPanels().trayUseAsModel) << "the button is released";
}

TEST_F(ToolModes3D, TrayHandleFollowsThePointerUntilAClickPlacesIt) {
  ASSERT_FALSE(HasFatalFailure());
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(5, 5, kPlaneZ);
  plane->SetPoint1(35, 5, kPlaneZ);
  plane->SetPoint2(5, 35, kPlaneZ);
  plane->Update();
  if (!form->AddPolyDataObject(plane->GetOutput(), "scan", QColor(Qt::white), nullptr, QString(),
                               true)) {
    GTEST_SKIP() << "no placed-mesh objects in this build";
  }
  form->RefreshPickList();
  vltest::SetShownLayoutType(34);
  T3DToolPanels& panels = form->Get3DToolPanels();
  Move(At(20, 20, kPlaneZ));
  EXPECT_EQ(items->FindItemByName("tray_handle"), nullptr) << "no handle button checked";
  panels.trayHandleButtons = {{true, false}};
  Move(At(20, 20, kPlaneZ));
  auto* handle = dynamic_cast<TImplant*>(items->FindItemByName("tray_handle"));
  ASSERT_NE(handle, nullptr);
  double first[3];
  handle->GetOrigin(first);
  EXPECT_GT(first[2], kPlaneZ) << "lifted off the surface toward the viewer";
  Move(At(14, 20, kPlaneZ));
  double second[3];
  handle->GetOrigin(second);
  EXPECT_NEAR(second[0] - first[0], -6.0, 1.0);
  EXPECT_NEAR(second[2], first[2], 1.0) << "the pick looks past the handle itself";

  Click(At(14, 20, kPlaneZ));
  EXPECT_EQ(form->IsTrayHandlePlaced(), 1);
  EXPECT_TRUE(panels.trayConfirmEnabled);
  Move(At(24, 20, kPlaneZ));
  double placed[3];
  handle->GetOrigin(placed);
  EXPECT_NEAR(placed[0], second[0], 1e-9) << "a placed handle stays";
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

}  // namespace
