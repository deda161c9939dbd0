// The volume brush (tools 25-30) driven in a CAD 3D view over a voxel ball seen from above: a
// stroke is one undo step that restores every voxel, the modifier table picks the dab (Shift in
// Add removes, Ctrl+Shift smooths, Ctrl and the space bar only locate), the sub-region mesh
// stands in for the target's collapsed triangles during the stroke, the ring follows the hover,
// the wheel sizes, and input that must change nothing leaves no undo group.
#include "CADViewScene.h"

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "xFreeformVisualObjects.h"
#include "xMPRData.h"
#include "xObject.h"
#include "xPicker.h"
#include "xMPRViewWidget.h"
#include "xPropertyTable.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xVisualLabel.h"
#include "xVolumeBrushWidget.h"
#include "xVolumeLabel.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct BrushScene : CADViewScene {
  BrushScene() { xPropertyTable::Build(); }
  ~BrushScene() { xPropertyTable::Release(); }

  // A ball of radius 4 sampled as r - |p| on n^3 voxels centred on the origin.
  xVolumeLabel* AddBall(int n = 49, double spacing = 0.25, bool select = true) {
    auto label = std::make_shared<xVolumeLabel>(QStringLiteral("Volume"), 25, 7);
    const int dims[3] = {n, n, n};
    const double step[3] = {spacing, spacing, spacing};
    const double half = 0.5 * (n - 1) * spacing;
    const double origin[3] = {-half, -half, -half};
    label->SetGrid(dims, step, origin);
    double* values = label->GetVolumeValues();
    for (int k = 0; k < n; ++k)
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const double p[3] = {origin[0] + i * spacing, origin[1] + j * spacing, origin[2] + k * spacing};
          values[i + n * (j + n * k)] = 4.0 - std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        }
    label->SetEnableVolumeMask(false);
    label->UpdatePipeline();
    runtime.document->AddObject(label, false);
    if (select) runtime.document->SetSelection({label.get()}, nullptr, false);
    pick->RebuildPickList();
    Frame(8);
    return label.get();
  }
  std::unique_ptr<xVolumeBrushWidget> Brush(int mode, float size = 2, float strength = 40) {
    xVolumeBrushWidget::brushMode = mode;
    auto tool = std::make_unique<xVolumeBrushWidget>(nullptr, true);
    tool->GetParams()->ToolSize.Set(size);
    tool->GetParams()->ToolStrength.Set(strength);
    tool->OnViewEvent(view, 2);
    return tool;
  }
  bool Move(xWidget& tool, const std::array<int, 2>& at, int modifiers) {
    pick->UpdateEventPick(at[0], at[1], view);
    return tool.OnMouseMove(at[0], at[1], at[0], at[1], modifiers, view, nullptr);
  }
  // Hover, press, a few steps along x on the ball's top and release.
  void Stroke(xWidget& tool, int modifiers, int steps = 3) {
    Move(tool, Pixel(-0.5, 0.2, 4), 0);
    const auto first = Pixel(-0.5, 0.2, 4);
    pick->UpdateEventPick(first[0], first[1], view);
    tool.OnLeftButtonDown(first[0], first[1], modifiers, view);
    for (int s = 1; s <= steps; ++s) Move(tool, Pixel(-0.5 + 0.3 * s, 0.2, 4), modifiers);
    const auto last = Pixel(-0.5 + 0.3 * steps, 0.2, 4);
    tool.OnLeftButtonUp(last[0], last[1], modifiers, view);
  }
  int Groups() const { return runtime.undo->GetGroupCount(); }
  std::string LastGroupName() const {
    const int n = Groups();
    return n > 0 ? runtime.undo->GetGroup(n - 1)->GetName() : std::string();
  }
};

std::vector<double> Values(const xVolumeLabel& label) {
  const double* values = label.GetVolumeValues();
  return std::vector<double>(values, values + label.GetVoxelCount());
}

// How many voxels rose and how many fell against `before`.
std::pair<int, int> Changes(const xVolumeLabel& label, const std::vector<double>& before) {
  const double* values = label.GetVolumeValues();
  int up = 0, down = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    up += values[i] > before[i];
    down += values[i] < before[i];
  }
  return {up, down};
}

// Triangles whose three ids are 0: the ones the sub-region collapsed.
int CollapsedTriangles(vtkPolyData* mesh) {
  int collapsed = 0;
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);)
    collapsed += count == 3 && ids[0] == 0 && ids[1] == 0 && ids[2] == 0;
  return collapsed;
}

}  // namespace

TEST(VolumeBrushTool, AStrokeAddsThroughTheSubregionAndOneUndoRestoresEveryVoxel) {
  BrushScene scene;
  xVolumeLabel* ball = scene.AddBall();
  auto tool = scene.Brush(1);
  EXPECT_EQ(tool->GetTitle(), "Add");
  const std::vector<double> before = Values(*ball);
  const int groups = scene.Groups();

  // The hover finds the selected volume, locates the brush and shows the ring there.
  ASSERT_TRUE(scene.Move(*tool, scene.Pixel(-0.5, 0.2, 4), 0));
  EXPECT_EQ(tool->GetTarget(), ball);
  EXPECT_TRUE(tool->GetRingActor()->GetVisibility());
  EXPECT_GT(tool->GetRingPatch()->GetNumberOfPoints(), 20);
  EXPECT_NEAR(tool->GetBrushPoint()[2], 4.0, 0.3) << "the picked point lies on the ball's top";
  EXPECT_EQ(Values(*ball), before) << "hovering changes nothing";
  scene.Render();
  const QImage shot = scene.view->grabFramebuffer();
  shot.save(QDir::current().filePath("volume_brush_ring.png"));
  int ringPixels = 0;  // the ring's band in the strength colour (40 %: between cyan and green)
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      ringPixels += c.red() < 80 && c.green() > 150 && c.blue() > 40 && c.blue() < 190;
    }
  EXPECT_GT(ringPixels, 30) << "the ring shows on the surface";

  // Mid-stroke the sub-region mesh shows the part near the stroke; the target's own triangles
  // there are collapsed.
  const auto at = scene.Pixel(-0.5, 0.2, 4);
  scene.pick->UpdateEventPick(at[0], at[1], scene.view);
  EXPECT_TRUE(tool->OnLeftButtonDown(at[0], at[1], 0, scene.view));
  EXPECT_TRUE(tool->IsStrokeActive());
  EXPECT_TRUE(tool->GetSubregionMesh()->IsVisible());
  EXPECT_GT(tool->GetSubregionMesh()->GetMesh()->GetNumberOfPolys(), 100);
  EXPECT_GT(CollapsedTriangles(ball->GetMesh()), 0);
  for (int s = 1; s <= 3; ++s) EXPECT_TRUE(scene.Move(*tool, scene.Pixel(-0.5 + 0.3 * s, 0.2, 4), 0));
  tool->OnLeftButtonUp(at[0], at[1], 0, scene.view);
  EXPECT_FALSE(tool->IsStrokeActive());
  EXPECT_FALSE(tool->GetSubregionMesh()->IsVisible());
  EXPECT_EQ(CollapsedTriangles(ball->GetMesh()), 0) << "the end of the stroke rebuilds the whole surface";

  const auto [up, down] = Changes(*ball, before);
  EXPECT_GT(up, 50);
  EXPECT_EQ(down, 0) << "Add never lowers a voxel";
  EXPECT_EQ(scene.Groups(), groups + 1) << "one undo step for the stroke";
  EXPECT_EQ(scene.LastGroupName(), "Add");
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(Values(*ball), before);
}

TEST(VolumeBrushTool, TheModifierTableChoosesTheDab) {
  struct Case {
    int mode, modifiers;
    bool space;
    int expectUp, expectDown;  // 1: some voxels, 0: none, -1: not checked
  };
  const Case cases[] = {
      {1, 0, false, 1, 0},   // Add
      {1, 1, false, 0, 1},   // Shift in Add removes
      {2, 0, false, 0, 1},   // Remove
      {3, 0, false, 1, 0},   // Fill
      {1, 4, false, -1, 1},  // Ctrl+Shift smooths (the top of a ball flattens)
      {1, 3, false, 0, 0},   // Ctrl alone only locates
      {2, 1, false, 0, 0},   // Shift outside Add only locates
      {1, 0, true, 0, 0},    // the space bar held only locates
      {5, 0, false, 1, -1},  // Paint (its smoothed rim may fall)
      {6, 0, false, -1, 1},  // Erase (its smoothed rim may rise)
  };
  BrushScene scene;
  xVolumeLabel* ball = scene.AddBall();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " modifiers " << c.modifiers << " space " << c.space);
    auto tool = scene.Brush(c.mode, 2, 60);
    if (c.space) {
      EXPECT_TRUE(tool->OnKeyPress("space", 0, scene.view));
    }
    const std::vector<double> before = Values(*ball);
    scene.Stroke(*tool, c.modifiers);
    const auto [up, down] = Changes(*ball, before);
    if (c.expectUp >= 0) {
      EXPECT_EQ(up > 0, c.expectUp == 1) << up << " rose";
    }
    if (c.expectDown >= 0) {
      EXPECT_EQ(down > 0, c.expectDown == 1) << down << " fell";
    }
    if (c.space) {
      EXPECT_TRUE(tool->OnKeyRelease("space", 0, scene.view));
    }
    EXPECT_FALSE(tool->IsSpaceHeld());
  }
}

// A stroke in a slice view dabs where the pick tool meets the slice: the slice view shows the
// brush circle and the 3D view the crosshair while it runs; one undo step as in the 3D view.
TEST(VolumeBrushTool, AStrokeInASliceViewAddsWhereThePickMeetsTheSlice) {
  BrushScene scene;
  auto ct = vtkSmartPointer<vtkImageData>::New();
  ct->SetDimensions(49, 49, 49);
  ct->SetSpacing(0.25, 0.25, 0.25);
  ct->SetOrigin(-6, -6, -6);
  ct->AllocateScalars(VTK_SHORT, 1);
  ct->GetPointData()->GetScalars()->Fill(300);
  xMPRData mpr;
  mpr.SetImage(ct, 1000, 300);
  *GetVolumePropSlot() = &mpr;
  {
    xVolumeLabel* ball = scene.AddBall();
    xMPRViewWidget slice(1);
    slice.resize(400, 400);
    slice.show();
    vltest::Settle();
    slice.FitCamera();
    slice.GetRenderWindow()->Render();
    auto tool = scene.Brush(1, 2, 60);
    tool->OnViewEvent(&slice, 2);
    const std::vector<double> before = Values(*ball);
    const int groups = scene.Groups();

    auto pixelOf = [&](const double world[3]) {
      double display[3];
      slice.WorldToDisplay(world, display);
      return std::array<int, 2>{int(std::lround(display[0])), int(std::lround(display[1]))};
    };
    auto moveTo = [&](const std::array<int, 2>& at) {
      scene.pick->UpdateEventPick(at[0], at[1], &slice);
      return tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, &slice, nullptr);
    };
    // A point of the slice near the ball's rim (radius 4), wherever the slice lies.
    double centre[3], normal[3], side[3], rim[3];
    scene.pick->UpdateEventPick(200, 200, &slice);
    scene.pick->GetEventPickPosition(centre);
    slice.GetSlicePlane()->GetNormal(normal);
    const double axis[3] = {std::abs(normal[0]) < 0.9 ? 1.0 : 0.0, std::abs(normal[0]) < 0.9 ? 0.0 : 1.0, 0.0};
    vtkMath::Cross(normal, axis, side);
    vtkMath::Normalize(side);
    for (int a = 0; a < 3; ++a) rim[a] = centre[a] + 3.8 * side[a];
    ASSERT_TRUE(moveTo(pixelOf(rim)));
    EXPECT_EQ(tool->GetTarget(), ball);
    EXPECT_TRUE(tool->GetSliceCursor(1)->GetVisibility());
    auto* circle = vtkPolyDataMapper2D::SafeDownCast(tool->GetSliceCursor(1)->GetMapper());
    ASSERT_NE(circle, nullptr);
    circle->Update();
    EXPECT_GT(circle->GetInput()->GetNumberOfPoints(), 20) << "the sphere meets the slice in a circle";
    const auto at = pixelOf(rim);
    scene.pick->UpdateEventPick(at[0], at[1], &slice);
    EXPECT_TRUE(tool->OnLeftButtonDown(at[0], at[1], 0, &slice));
    EXPECT_TRUE(tool->GetCrosshairActor()->GetVisibility());
    EXPECT_FALSE(tool->GetSubregionMesh()->IsVisible()) << "no sub-region outside the 3D view";
    tool->OnLeftButtonUp(at[0], at[1], 0, &slice);
    EXPECT_FALSE(tool->GetCrosshairActor()->GetVisibility());
    const auto [up, down] = Changes(*ball, before);
    EXPECT_GT(up, 0);
    EXPECT_EQ(down, 0);
    EXPECT_EQ(scene.Groups(), groups + 1);
    ASSERT_TRUE(scene.runtime.undo->Undo());
    EXPECT_EQ(Values(*ball), before);
    tool.reset();
    slice.hide();
  }
  *GetVolumePropSlot() = nullptr;
}

// Paint picks on the surface as the stroke found it: dabs at one pixel stay on the ball's top
// instead of climbing the sphere they paint.
TEST(VolumeBrushTool, PaintStaysOnTheSurfaceItStartedOn) {
  BrushScene scene;
  xVolumeLabel* ball = scene.AddBall();
  auto tool = scene.Brush(5, 3);
  const auto at = scene.Pixel(0.3, -0.2, 4);
  ASSERT_TRUE(scene.Move(*tool, at, 0));
  scene.pick->UpdateEventPick(at[0], at[1], scene.view);
  ASSERT_TRUE(tool->OnLeftButtonDown(at[0], at[1], 0, scene.view));
  ASSERT_NE(tool->GetPaintSurface(), nullptr);
  const double top = std::sqrt(16 - 0.3 * 0.3 - 0.2 * 0.2);
  for (int s = 0; s < 5; ++s) {
    EXPECT_TRUE(scene.Move(*tool, at, 0));
    EXPECT_NEAR(tool->GetBrushPoint()[2], top, 0.1) << "dab " << s;
  }
  tool->OnLeftButtonUp(at[0], at[1], 0, scene.view);
  EXPECT_EQ(tool->GetPaintSurface(), nullptr);
  double value = 0;
  const double above[3] = {0.3, -0.2, top + 1.0};
  ASSERT_TRUE(ball->SampleAt(above, value));
  EXPECT_GT(value, 0) << "the painted sphere reaches a millimetre above the surface";
}

// Each restriction key of the options bag lets the brush edit a volume that is neither selected
// nor unlocked.
TEST(VolumeBrushTool, ARestrictionEditsAnUnselectedVolume) {
  struct Freeform : xFreeformVisualObjects {
    std::vector<xVisualObject*> objects;
    std::vector<xVisualObject*> GetFreeformObjects() override { return objects; }
  };
  for (const char* key : {"ObjectType", "Picker", "FreeformVisualObjects"}) {
    SCOPED_TRACE(key);
    BrushScene scene;
    xVolumeLabel* ball = scene.AddBall(49, 0.25, false);
    ball->SetLocked(true);
    Freeform freeform;
    freeform.objects = {ball};
    xPicker picker;
    picker.AddActor(ball->GetActor(), ball);
    xFreeformVisualObjects::RegisterMetaType();
    const std::string name = key;
    QVariant value;
    if (name == "ObjectType") value = 25;
    if (name == "Picker") value = QVariant::fromValue<qlonglong>(qlonglong(reinterpret_cast<quintptr>(&picker)));
    if (name == "FreeformVisualObjects") value = QVariant::fromValue<xFreeformVisualObjects*>(&freeform);
    xObject params({{name, value}, {"RenderOverlay", true}});
    xVolumeBrushWidget::brushMode = 1;
    xVolumeBrushWidget tool(&params, true);
    tool.GetParams()->ToolSize.Set(2);
    tool.OnViewEvent(scene.view, 2);
    const std::vector<double> before = Values(*ball);
    scene.Stroke(tool, 0);
    EXPECT_EQ(tool.GetTarget(), ball) << "a restricted brush keeps its target";
    EXPECT_GT(Changes(*ball, before).first, 0);
  }
}

TEST(VolumeBrushTool, BadInputChangesNothing) {
  BrushScene scene;
  // No volume selected: the hover and the stroke find no target, no undo step is left.
  {
    xVolumeLabel* ball = scene.AddBall(49, 0.25, false);
    auto tool = scene.Brush(1);
    const std::vector<double> before = Values(*ball);
    const int groups = scene.Groups();
    EXPECT_FALSE(scene.Move(*tool, scene.Pixel(0, 0, 4), 0));
    scene.Stroke(*tool, 0);
    EXPECT_EQ(Values(*ball), before);
    EXPECT_EQ(scene.Groups(), groups);
    EXPECT_EQ(tool->GetTarget(), nullptr);
    EXPECT_FALSE(tool->GetRingActor()->GetVisibility());
  }
  // A pick beside the volume: nothing under the pointer, nothing changes.
  {
    xVolumeLabel* ball = scene.AddBall();
    auto tool = scene.Brush(1);
    const std::vector<double> before = Values(*ball);
    const int groups = scene.Groups();
    const auto off = scene.Pixel(7.5, 7.5, 0);
    EXPECT_FALSE(scene.Move(*tool, off, 0));
    scene.pick->UpdateEventPick(off[0], off[1], scene.view);
    EXPECT_FALSE(tool->OnLeftButtonDown(off[0], off[1], 0, scene.view));
    tool->OnLeftButtonUp(off[0], off[1], 0, scene.view);
    EXPECT_EQ(Values(*ball), before);
    EXPECT_EQ(scene.Groups(), groups);
  }
  // A brush smaller than a voxel on a coarse grid: the stroke runs and its undo still restores.
  {
    xVolumeLabel* coarse = scene.AddBall(13, 1.0);
    auto tool = scene.Brush(1, 0.5, 100);
    const std::vector<double> before = Values(*coarse);
    scene.Stroke(*tool, 0);
    EXPECT_EQ(Changes(*coarse, before).second, 0);
    ASSERT_TRUE(scene.runtime.undo->Undo());
    EXPECT_EQ(Values(*coarse), before);
  }
}

TEST(VolumeBrushTool, TheWheelSizesAndStrengthensWithinRange) {
  BrushScene scene;
  scene.AddBall();
  auto add = scene.Brush(1, 2, 40);
  ASSERT_TRUE(scene.Move(*add, scene.Pixel(0.4, 0.1, 4), 0));
  EXPECT_TRUE(add->OnMouseWheel(1.0, 1, scene.view));
  EXPECT_FLOAT_EQ(add->GetParams()->ToolSize.GetValue(), 2 + 0.5f * 3);
  const vtkIdType ringPoints = add->GetRingPatch()->GetNumberOfPoints();
  const double lifted[3] = {add->GetRingPatch()->GetPoint(0)[0], add->GetRingPatch()->GetPoint(0)[1],
                            add->GetRingPatch()->GetPoint(0)[2]};
  EXPECT_TRUE(add->OnMouseWheel(-1.0, 3, scene.view));
  EXPECT_FLOAT_EQ(add->GetParams()->ToolStrength.GetValue(), 40 - 3);
  ASSERT_EQ(add->GetRingPatch()->GetNumberOfPoints(), ringPoints);
  for (int a = 0; a < 3; ++a) EXPECT_EQ(add->GetRingPatch()->GetPoint(0)[a], lifted[a]) << "a recolour moves no ring point";
  EXPECT_TRUE(add->OnMouseWheel(100.0, 1, scene.view));
  EXPECT_FLOAT_EQ(add->GetParams()->ToolSize.GetValue(), 30) << "clamped to the maximum";
  EXPECT_FALSE(add->OnMouseWheel(1.0, 0, scene.view)) << "a plain wheel zooms the view";
  add.reset();

  // Paint ignores the strength: it is hidden and the wheel leaves it.
  auto paint = scene.Brush(5, 2, 40);
  EXPECT_EQ(paint->GetTitle(), "Paint");
  EXPECT_FALSE(paint->GetParams()->ToolStrength.visible);
  paint->OnMouseWheel(1.0, 3, scene.view);
  EXPECT_FLOAT_EQ(paint->GetParams()->ToolStrength.GetValue(), 40);
}

TEST(VolumeBrushTool, StrengthGivesOneToTwentyPasses) {
  using W = xVolumeBrushWidget;
  EXPECT_DOUBLE_EQ(W::PassStrength(1), 1.0) << "1 to 5 % give one pass";
  EXPECT_DOUBLE_EQ(W::PassStrength(5), 1.0);
  EXPECT_DOUBLE_EQ(W::PassStrength(100), 20.0);
}

// Each mode keeps its own size and strength: the next tool of a mode starts from its mode's,
// not from the last brush's.
TEST(VolumeBrushTool, SizesAndStrengthsAreKeptPerMode) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString previousFolder = ApplicationFolder();
  CloseGlobalSettings();
  SetApplicationFolder(dir.path() + "/");
  GlobalSettingsOpen();
  {
    BrushScene scene;
    scene.runtime.document->SetMode(7);
    scene.Brush(2, 5, 70).reset();
    scene.Brush(1, 2, 30).reset();
    xVolumeBrushWidget::brushMode = 2;
    const xVolumeBrushWidget fresh(nullptr, false);
    EXPECT_FLOAT_EQ(fresh.GetParams()->ToolSize.GetValue(), 5);
    EXPECT_FLOAT_EQ(fresh.GetParams()->ToolStrength.GetValue(), 70);
    EXPECT_EQ(fresh.GetTitle(), "Remove");
  }
  CloseGlobalSettings();
  if (!previousFolder.isEmpty()) SetApplicationFolder(previousFolder);
}

// Window-system mouse events through the view's interactor style, with the brush as the input
// mode's tool (each id whose dab changes a ball): a left drag that starts on the volume paints it as one undo
// step and leaves the camera where it was; a left drag that starts beside it (after a hover over
// it) paints nothing even where it crosses the volume, and leaves no undo step; a right drag over
// the volume turns the camera and paints nothing.
TEST(VolumeBrushTool, ADragPaintsOnlyFromAPressOnTheVolumeAndTheCameraMovesOnlyByTheRightButton) {
  struct Case {
    int tool;
    Qt::MouseButton button;
    bool pressOnVolume;
    bool paints;
  };
  const Case cases[] = {
      // Fill (28) leaves a ball as it is: it only fills hollows.
      {25, Qt::LeftButton, true, true},   {26, Qt::LeftButton, true, true},   {27, Qt::LeftButton, true, true},
      {29, Qt::LeftButton, true, true},   {30, Qt::LeftButton, true, true},   {26, Qt::LeftButton, false, false},
      {30, Qt::LeftButton, false, false}, {26, Qt::RightButton, true, false},
  };
  BrushScene scene;
  InstallToolFactory(scene.runtime.mode.get());
  xVolumeLabel* ball = scene.AddBall();
  // A mouse event of the window system at a VTK display pixel of the view.
  auto send = [&](QEvent::Type type, const std::array<int, 2>& at, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPoint p(at[0], scene.view->height() - 1 - at[1]);
    QMouseEvent event(type, QPointF(p), scene.view->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(scene.view, &event);
  };
  vtkCamera* camera = scene.view->GetCamera();
  auto cameraState = [camera] {
    std::array<double, 9> state;
    camera->GetPosition(state.data());
    camera->GetFocalPoint(state.data() + 3);
    camera->GetViewUp(state.data() + 6);
    return state;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tool " << c.tool << (c.button == Qt::LeftButton ? " left" : " right")
                                    << (c.pressOnVolume ? " on the volume" : " beside it"));
    scene.Frame(8);
    ASSERT_TRUE(scene.runtime.mode->SetTool(c.tool));
    auto* tool = dynamic_cast<xVolumeBrushWidget*>(scene.runtime.mode->GetActiveWidget());
    ASSERT_NE(tool, nullptr);
    tool->OnViewEvent(scene.view, 2);
    scene.Render();
    const std::array<double, 9> camera0 = cameraState();
    const std::vector<double> before = Values(*ball);
    const int groups = scene.Groups();
    const auto onTop = scene.Pixel(-0.5, 0.2, 4), beside = scene.Pixel(-7.0, 0.2, 0);
    const auto from = c.pressOnVolume ? onTop : beside;
    send(QEvent::MouseMove, onTop, Qt::NoButton, Qt::NoButton);
    if (!c.pressOnVolume) send(QEvent::MouseMove, beside, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, c.button, c.button);
    // Across the ball's top in a few steps (from beside it, the last ones are on it).
    for (int s = 1; s <= 6; ++s) {
      const double x = c.pressOnVolume ? -0.5 + 0.4 * s : -7.0 + 1.3 * s;
      send(QEvent::MouseMove, scene.Pixel(x, 0.2 + 0.2 * s, 4), Qt::NoButton, c.button);
    }
    send(QEvent::MouseButtonRelease, scene.Pixel(c.pressOnVolume ? 1.9 : 0.8, 1.4, 4), c.button, Qt::NoButton);
    vltest::Settle();
    const std::array<double, 9> camera1 = cameraState();
    double moved = 0;
    for (size_t i = 0; i < camera0.size(); ++i) moved = std::max(moved, std::abs(camera1[i] - camera0[i]));
    if (c.button == Qt::LeftButton) {
      EXPECT_LT(moved, 1e-9) << "a left drag leaves the camera";
    } else {
      EXPECT_GT(moved, 1e-3) << "a right drag turns the camera";
    }
    EXPECT_EQ(Values(*ball) != before, c.paints);
    EXPECT_EQ(scene.Groups(), groups + (c.paints ? 1 : 0));
    if (c.paints) {
      ASSERT_TRUE(scene.runtime.undo->Undo());
    }
    ASSERT_EQ(Values(*ball), before);
    ASSERT_TRUE(scene.runtime.mode->SetTool(0));
  }
}
