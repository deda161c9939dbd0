// The handle tool and the placing tool under a real X server, picking in the CAD 3D view of a
// running module: the handle follows the pointer over a selected slab facing the viewer, never
// over a locked one; a press fixes it, the merge melts it into the voxels as one undo step that
// puts them back exactly; an imported object follows the pick point, Shift-click puts it down and
// Apply leaves it opaque and pickable in the scene.  Screenshots of both go into the working
// folder.
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xAddMeshLabelsWidget.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xFrameWidget.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xMeshLabelTransformWidget.h"
#include "xPickWidget.h"
#include "xStlFiles.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xVolumeAddHandleWidget.h"
#include "xVolumeLabel.h"
#include "xCADRuntime.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkFeatureEdges.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class PlacingToolsGL : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    xViewWidget::SetDefaultDepthPeeling(false);
    xKelmoCAD& cad = xKelmoCAD::Instance();
    xViewLayout* layout = cad.StartModule(nullptr, nullptr, 40);
    ASSERT_NE(layout, nullptr);
    frame = layout->FindFrame(0);
    ASSERT_NE(frame, nullptr);
    frame->resize(480, 360);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    vltest::Settle();
    view = frame->GetView();
    pick = dynamic_cast<xPickWidget*>(GetInputMode()->GetPickWidget());
    ASSERT_NE(pick, nullptr);

    // A tray-like slab, |x|, |y| < 6 and |z| < 2, positive inside, on a 0.5 grid.
    slab = std::make_shared<xVolumeLabel>("Tray", 28, GetDocument()->NextObjectId());
    const int dims[3] = {41, 41, 41};
    const double spacing[3] = {0.5, 0.5, 0.5}, origin[3] = {-10, -10, -10};
    ASSERT_TRUE(slab->SetGrid(dims, spacing, origin));
    double* v = slab->GetVolumeValues();
    for (int k = 0; k < 41; ++k)
      for (int j = 0; j < 41; ++j)
        for (int i = 0; i < 41; ++i) {
          const double x = -10 + 0.5 * i, y = -10 + 0.5 * j, z = -10 + 0.5 * k;
          v[i + 41 * (j + 41 * k)] = std::min({6 - std::fabs(x), 6 - std::fabs(y), 2 - std::fabs(z)});
        }
    slab->SetEnableVolumeMask(false);
    slab->UpdatePipeline();
    GetDocument()->AddObject(slab, false);
    GetDocument()->SetSelection({slab.get()}, nullptr, false);
    // The slab came in without an objects-changed event; the pick list learns it here.
    pick->RebuildPickList();
    GetDocumentState()->UpdateViewsAndNotifyScene(false, nullptr);
    // Looking down onto the slab's top (z = 2), y up.
    vtkCamera* camera = view->GetCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, -20, 60);
    camera->SetViewUp(0, 1, 0);
    camera->OrthogonalizeViewUp();
    view->GetRenderer()->ResetCamera();
    Render();
  }
  void TearDown() override {
    xVolumeAddHandleWidget::FileChooser() = chooser;
    xKelmoCAD::Instance().StopModule();
  }

  void Render() {
    view->GetRenderWindow()->Render();
    vltest::Settle();
  }
  void Pixel(double x, double y, double z, int out[2]) const {
    const double world[3] = {x, y, z};
    double display[3];
    view->WorldToDisplay(world, display);
    out[0] = int(std::lround(display[0]));
    out[1] = int(std::lround(display[1]));
  }
  void Shot(const char* name) {
    Render();
    frame->grab().toImage().save(QString::fromLatin1(name));
  }
  // A pointer event as Qt delivers a user's to the view widget (display coordinates in, y up):
  // the widget's interactor and the CAD interactor style run the pick, the modifier code and the
  // tool calls.
  void Event(QEvent::Type type, const int at[2], Qt::MouseButtons held = Qt::NoButton,
             Qt::KeyboardModifiers keys = Qt::NoModifier) {
    const QPoint point(at[0], view->height() - 1 - at[1]);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), QPointF(view->mapToGlobal(point)), button, held, keys);
    QApplication::sendEvent(view, &event);
    QApplication::processEvents();
  }
  void Drag(const int from[2], const int to[2]) {
    Event(QEvent::MouseMove, from);
    Event(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A few steps on the way, like a hand's.
    for (int step = 1; step <= 4; ++step) {
      const int at[2] = {from[0] + (to[0] - from[0]) * step / 4, from[1] + (to[1] - from[1]) * step / 4};
      Event(QEvent::MouseMove, at, Qt::LeftButton);
    }
    Event(QEvent::MouseButtonRelease, to);
    Render();
  }
  // Drags the translate cone of `object`'s manipulator that points along the object's own axis
  // lying on world x, by `distance` along it; the pivot's world position before the drag in
  // `centre` and the axis in `along`.  False when no own axis lies on world x.
  bool DragTranslateConeAlongX(xMeshLabel* object, double distance, double centre[3], double along[3]) {
    vtkMatrix4x4* m = object->GetTransform()->GetMatrix();
    double origin[3];
    object->GetOrigin(origin);
    object->GetTransform()->TransformPoint(origin, centre);
    int axis = -1;
    for (int k = 0; k < 3 && axis < 0; ++k) {
      const double column[3] = {m->GetElement(0, k), m->GetElement(1, k), m->GetElement(2, k)};
      if (std::fabs(std::fabs(column[0]) - 1) < 1e-9) {
        axis = k;
        std::copy(column, column + 3, along);
      }
    }
    if (axis < 0) return false;
    double R = 0, s = 0;
    object->GetHandleRadiusAndScale(R, s);
    // The middle of the cone: it spans R + 0.4 s to R + 1.2 s along its axis.
    const double reach = R + 0.8 * s;
    const double grip[3] = {centre[0] + reach * along[0], centre[1] + reach * along[1], centre[2] + reach * along[2]};
    int from[2], to[2];
    Pixel(grip[0], grip[1], grip[2], from);
    Pixel(grip[0] + distance * along[0], grip[1] + distance * along[1], grip[2] + distance * along[2], to);
    Drag(from, to);
    return true;
  }
  // A handle-tool STL: a 2 x 2 x 3 box standing on z = 0.
  QString WriteHandleStl(const QTemporaryDir& dir) const {
    const QString stl = dir.filePath("handle.stl");
    const double b[6] = {-1, 1, -1, 1, 0, 3};
    QByteArray bytes;
    WriteBinaryStl(vltest::BoxMesh(b), bytes);
    QFile file(stl);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(bytes);
    return stl;
  }
  void LookStraightDown() {
    vtkCamera* camera = view->GetCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, 0, 60);
    camera->SetViewUp(0, 1, 0);
    view->GetRenderer()->ResetCamera();
    Render();
  }
  std::vector<double> Voxels() const {
    return std::vector<double>(slab->GetVolumeValues(), slab->GetVolumeValues() + slab->GetVoxelCount());
  }

  xFrameWidget* frame = nullptr;
  xViewWidget* view = nullptr;
  xPickWidget* pick = nullptr;
  std::shared_ptr<xVolumeLabel> slab;
  xVolumeAddHandleWidget::StlFileChooser chooser = xVolumeAddHandleWidget::FileChooser();
};

TEST_F(PlacingToolsGL, AHandleFollowsTheSlabFacingTheViewerAndMergesAsOneUndoStep) {
  QTemporaryDir dir;
  const QString stl = dir.filePath("handle.stl");
  {
    const double b[6] = {-1, 1, -1, 1, 0, 3};
    QByteArray bytes;
    WriteBinaryStl(vltest::BoxMesh(b), bytes);
    QFile file(stl);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  xVolumeAddHandleWidget::FileChooser() = [stl](QWidget*) { return stl; };
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_TRUE(cad.SetTool(38));
  auto* tool = dynamic_cast<xVolumeAddHandleWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);
  int placed = 0;
  tool->onPlaced = [&] { ++placed; };

  int at[2];
  Pixel(1, 1, 2, at);
  const auto hover = [&] {
    pick->PickAt(at[0], at[1], view);
    return tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, view, nullptr);
  };
  // Locked or not selected: never the target.
  slab->SetLocked(true);
  EXPECT_FALSE(hover());
  EXPECT_EQ(tool->GetTarget(), nullptr);
  slab->SetLocked(false);
  GetDocument()->SetSelection({}, nullptr, false);
  EXPECT_FALSE(hover());
  GetDocument()->SetSelection({slab.get()}, nullptr, false);

  ASSERT_TRUE(hover());
  EXPECT_EQ(tool->GetTarget(), slab.get());
  EXPECT_TRUE(tool->GetHandleObject()->IsVisible());
  double position[3];
  tool->GetHandlePosition(position);
  EXPECT_NEAR(position[0], 1, 0.15);
  EXPECT_NEAR(position[1], 1, 0.15);
  EXPECT_NEAR(position[2], 2, 0.05);
  ASSERT_TRUE(hover()) << "the handle itself is not picked";
  // The file's height (+z) grows towards the viewer; its base sits on the picked point.
  double top[3] = {0, 0, 3}, base[3] = {0, 0, 0};
  tool->GetHandleObject()->GetTransform()->TransformPoint(top, top);
  tool->GetHandleObject()->GetTransform()->TransformPoint(base, base);
  double toViewer[3];
  view->GetCamera()->GetDirectionOfProjection(toViewer);
  const double along = -((top[0] - base[0]) * toViewer[0] + (top[1] - base[1]) * toViewer[1] +
                         (top[2] - base[2]) * toViewer[2]);
  EXPECT_NEAR(along, 3.0, 1e-6);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(base[i], position[i], 1e-9);
  Shot("volume_handle_hover.png");

  // The press fixes it under the manipulator.
  pick->PickAt(at[0], at[1], view);
  ASSERT_TRUE(tool->OnLeftButtonDown(at[0], at[1], 0, view));
  EXPECT_NE(tool->GetTransformTool(), nullptr);
  EXPECT_EQ(placed, 1);
  tool->OnLeftButtonUp(at[0], at[1], 0, view);

  const std::vector<double> before = Voxels();
  ASSERT_TRUE(tool->MergeHandle());
  EXPECT_FALSE(tool->MergeHandle()) << "merged once";
  QApplication::processEvents();
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_EQ(cad.GetUndoText(), "Add Handle");
  const std::vector<double> merged = Voxels();
  // A voxel one above the slab inside the handle's footprint became material.
  double probe[3] = {1, 1, 3};
  double value = 0;
  ASSERT_TRUE(slab->SampleAt(probe, value));
  EXPECT_GT(value, 0);
  EXPECT_NE(merged, before);
  Shot("volume_handle_merged.png");

  cad.Undo();
  EXPECT_EQ(Voxels(), before) << "undo puts every voxel back";
  cad.Redo();
  EXPECT_EQ(Voxels(), merged);
}

// The user's way: hover and click through the view's interactor fix the handle, a drag of the
// manipulator's translate cone moves it along the cone's axis by the dragged distance, and the
// merge melts it in where it was dragged to, not where it was fixed.
TEST_F(PlacingToolsGL, TheFixedHandleIsDraggedByItsGizmoAndMergedWhereItWasDragged) {
  QTemporaryDir dir;
  const QString stl = WriteHandleStl(dir);
  ASSERT_FALSE(stl.isEmpty());
  xVolumeAddHandleWidget::FileChooser() = [stl](QWidget*) { return stl; };
  LookStraightDown();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_TRUE(cad.SetTool(38));
  auto* tool = dynamic_cast<xVolumeAddHandleWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);

  int start[2];
  // Fixed in the middle: a drag of 4 either way along x ends on the slab.
  Pixel(0, 0, 2, start);
  Event(QEvent::MouseMove, start);
  ASSERT_EQ(tool->GetTarget(), slab.get());
  Event(QEvent::MouseButtonPress, start, Qt::LeftButton);
  Event(QEvent::MouseButtonRelease, start);
  xMeshLabelTransformWidget* gizmo = tool->GetTransformTool();
  ASSERT_NE(gizmo, nullptr) << "the click fixes the handle under its gizmo";
  xMeshLabel* handle = tool->GetHandleObject();
  Render();

  double centre[3], along[3];
  const int groupsBefore = GetUndoManager()->GetGroupCount();
  ASSERT_TRUE(DragTranslateConeAlongX(handle, 4.0, centre, along)) << "the handle's height stands towards the viewer";
  EXPECT_FALSE(gizmo->IsDragging());
  EXPECT_EQ(cad.GetUndoText(), "Translate") << "the drag is one undo group";
  EXPECT_EQ(GetUndoManager()->GetGroupCount(), groupsBefore + 1);
  double origin[3], after[3];
  handle->GetOrigin(origin);
  handle->GetTransform()->TransformPoint(origin, after);
  // One pixel is about 0.05 here.
  EXPECT_NEAR(after[0] - centre[0], 4.0 * along[0], 0.1);
  EXPECT_NEAR(after[1] - centre[1], 0, 1e-9);
  EXPECT_NEAR(after[2] - centre[2], 0, 1e-9);
  Shot("volume_handle_dragged.png");

  ASSERT_TRUE(tool->MergeHandle());
  EXPECT_EQ(cad.GetUndoText(), "Add Handle");
  const auto material = [&](double x) {
    const double probe[3] = {x, 0, 3.5};
    double value = 0;
    EXPECT_TRUE(slab->SampleAt(probe, value));
    return value;
  };
  EXPECT_GT(material(after[0]), 0) << "melted in where it was dragged to";
  EXPECT_LT(material(centre[0]), 0) << "nothing where it was fixed";
  Shot("volume_handle_dragged_merged.png");
}

// A handle standing far beyond the slab's grid (the grid ends at z = 10, the handle's top at 14)
// is melted in whole: the grid widens to hold it, the surface is one closed part, and the undo
// brings back the old grid with every voxel.
TEST_F(PlacingToolsGL, AHandleBeyondTheGridWidensItAndMergesWholeAndJoined) {
  QTemporaryDir dir;
  const QString stl = dir.filePath("tall.stl");
  {
    const double b[6] = {-1, 1, -1, 1, 0, 12};
    QByteArray bytes;
    WriteBinaryStl(vltest::BoxMesh(b), bytes);
    QFile file(stl);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  xVolumeAddHandleWidget::FileChooser() = [stl](QWidget*) { return stl; };
  LookStraightDown();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_TRUE(cad.SetTool(38));
  auto* tool = dynamic_cast<xVolumeAddHandleWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);
  int at[2];
  Pixel(0, 0, 2, at);
  Event(QEvent::MouseMove, at);
  ASSERT_EQ(tool->GetTarget(), slab.get());
  Event(QEvent::MouseButtonPress, at, Qt::LeftButton);
  Event(QEvent::MouseButtonRelease, at);
  ASSERT_NE(tool->GetTransformTool(), nullptr);

  const std::vector<double> before = Voxels();
  const auto grid = [&] {
    int dims[3];
    double origin[3];
    slab->GetDimensions(dims);
    slab->GetOrigin(origin);
    return std::vector<double>{double(dims[0]), double(dims[1]), double(dims[2]), origin[0], origin[1], origin[2]};
  };
  const std::vector<double> oldGrid = grid();
  ASSERT_TRUE(tool->MergeHandle());
  QApplication::processEvents();
  EXPECT_EQ(cad.GetUndoText(), "Add Handle");
  const std::vector<double> grown = grid();
  EXPECT_GE(grown[5] + (grown[2] - 1) * 0.5, 14 + 2.0) << "the grid holds the handle and the merge's margin";
  EXPECT_EQ(std::vector<double>(grown.begin() + 3, grown.begin() + 5), std::vector<double>(oldGrid.begin() + 3, oldGrid.begin() + 5))
      << "the grid grew only where the handle reached beyond it";
  const auto value = [&](double z) {
    const double probe[3] = {0, 0, z};
    double v = 0;
    return slab->SampleAt(probe, v) ? v : -1e9;
  };
  EXPECT_GT(value(13), 0) << "the handle's far end is material";
  EXPECT_GT(value(6), 0) << "and its middle";
  EXPECT_LT(value(15), 0) << "beyond its top the grid is outside";

  const auto parts = [&](bool& closed) {
    vtkNew<vtkPolyData> mesh;
    slab->GetWorldMesh(mesh);
    vtkNew<vtkPolyDataConnectivityFilter> connectivity;
    connectivity->SetInputData(mesh);
    connectivity->SetExtractionModeToAllRegions();
    connectivity->Update();
    vtkNew<vtkFeatureEdges> edges;
    edges->SetInputData(mesh);
    edges->BoundaryEdgesOn();
    edges->NonManifoldEdgesOn();
    edges->FeatureEdgesOff();
    edges->ManifoldEdgesOff();
    edges->Update();
    closed = edges->GetOutput()->GetNumberOfCells() == 0;
    return connectivity->GetNumberOfExtractedRegions();
  };
  bool closed = false;
  EXPECT_EQ(parts(closed), 1) << "the handle is joined to the slab";
  EXPECT_TRUE(closed);
  const std::vector<double> merged = Voxels();
  Shot("volume_handle_beyond_grid.png");

  cad.Undo();
  EXPECT_EQ(grid(), oldGrid) << "undo brings the old grid back";
  EXPECT_EQ(Voxels(), before);
  EXPECT_EQ(slab->GetWorkVector().size(), before.size());
  cad.Redo();
  EXPECT_EQ(grid(), grown);
  EXPECT_EQ(Voxels(), merged);
  EXPECT_EQ(parts(closed), 1);
}

TEST_F(PlacingToolsGL, AnImportFollowsThePickPointAndIsPlacedOpaqueAndPickable) {
  const double b[6] = {-1, 1, -1, 1, -1, 1};
  auto cube = std::make_shared<xMeshLabel>("Cube", 0, GetDocument()->NextObjectId(), vltest::BoxMesh(b), false);
  vtkNew<vtkTransform> away;
  away->Translate(30, 0, 0);
  cube->SetTransform(away->GetMatrix());
  xKelmoCAD& cad = xKelmoCAD::Instance();
  cad.ImportObject(cube, false, true);
  auto* tool = dynamic_cast<xAddMeshLabelsWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);

  int at[2];
  Pixel(-3, 2, 2, at);
  pick->PickAt(at[0], at[1], view);
  EXPECT_EQ(pick->GetPickedProp(), slab->GetActor());
  tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, view, nullptr);
  double centre[3];
  cube->GetWorldCenterD(centre);
  EXPECT_NEAR(centre[0], -3, 0.15);
  EXPECT_NEAR(centre[2], 2, 0.05);
  // Moving again over the same pixel picks the slab, not the object that follows.
  pick->PickAt(at[0], at[1], view);
  EXPECT_EQ(pick->GetPickedProp(), slab->GetActor());

  tool->OnLeftButtonDown(at[0], at[1], 1, view);
  tool->OnLeftButtonUp(at[0], at[1], 1, view);
  ASSERT_NE(tool->GetDisk(), nullptr);
  Shot("import_placed.png");
  tool->GetParams()->InvokeApply();
  ASSERT_EQ(GetDocument()->GetObjects().size(), 2u);
  EXPECT_EQ(cube->GetOpacity(), 1.0);
  Render();
  int onCube[2];
  Pixel(-3, 2, 3, onCube);
  pick->PickAt(onCube[0], onCube[1], view);
  EXPECT_EQ(pick->GetPickedProp(), cube->GetActor()) << "the placed object can be picked";
}

// Tool 23 by the user's way: the import follows the pointer, a Shift-click puts it down, a drag
// of the disk's translate cone carries the object along in the same undo group, and Apply adds it
// where it was dragged to as the one step "Add Objects".
TEST_F(PlacingToolsGL, APlacedImportIsDraggedByTheDisksGizmoAndAppliedThere) {
  LookStraightDown();
  const double b[6] = {-1, 1, -1, 1, -1, 1};
  auto cube = std::make_shared<xMeshLabel>("Cube", 0, GetDocument()->NextObjectId(), vltest::BoxMesh(b), false);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  cad.ImportObject(cube, false, true);
  auto* tool = dynamic_cast<xAddMeshLabelsWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);

  int at[2];
  Pixel(0, 0, 2, at);
  Event(QEvent::MouseMove, at);
  Event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::ShiftModifier);
  Event(QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::ShiftModifier);
  xMeshLabel* disk = tool->GetDisk();
  ASSERT_NE(disk, nullptr) << "the Shift-click puts the object down";
  ASSERT_NE(tool->GetTransformTool(), nullptr);
  double placed[3];
  cube->GetWorldCenterD(placed);
  EXPECT_NEAR(placed[0], 0, 0.15);
  EXPECT_NEAR(placed[2], 2, 0.05);
  Render();

  double centre[3], along[3];
  const int groupsBefore = GetUndoManager()->GetGroupCount();
  ASSERT_TRUE(DragTranslateConeAlongX(disk, 3.0, centre, along));
  EXPECT_EQ(cad.GetUndoText(), "Translate");
  EXPECT_EQ(GetUndoManager()->GetGroupCount(), groupsBefore + 1) << "the disk and the object share one group";
  double dragged[3];
  cube->GetWorldCenterD(dragged);
  EXPECT_NEAR(dragged[0] - placed[0], 3.0 * along[0], 0.1);
  EXPECT_NEAR(dragged[1] - placed[1], 0, 1e-9);
  EXPECT_NEAR(dragged[2] - placed[2], 0, 1e-9);
  Shot("import_dragged.png");

  tool->GetParams()->InvokeApply();
  QApplication::processEvents();
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  ASSERT_EQ(GetDocument()->GetObjects().size(), 2u);
  EXPECT_EQ(GetDocument()->GetObjects()[1], cube);
  EXPECT_EQ(cad.GetUndoText(), "Add Objects");
  double committed[3];
  cube->GetWorldCenterD(committed);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(committed[i], dragged[i], 1e-9) << "added where it was dragged to";
}

}  // namespace
