// The transform manipulator on a mesh object in the 3D view, looked at from above: drags of
// every handle kind against closed forms (vtkTransform, vtkLine::DistanceBetweenLines), one undo
// group per drag, the handles shown by mode and kind, the hover colours on screen, the body drag
// gated by the opacity hook; and tools 1 and 4 putting it on the hovered mesh.
#include "CADViewScene.h"

#include "xMeshLabelTransformWidget.h"
#include "xObject.h"
#include "xToolFactory.h"
#include "xTransformObjectsByTypeWidget.h"
#include "xTransformSelectionWidget.h"
#include "xUndoManager.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkLine.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <QThread>

#include <cmath>

namespace {

// A 20 mm box centred on the origin: ring radius R and handle scale s of its handles.
struct Gizmo : CADViewScene {
  explicit Gizmo(int kind = 2, int mode = 0) {
    const double bounds[6] = {-10, 10, -10, 10, -10, 10};
    object = Add(BoxMesh(bounds), kind);
    object->GetHandleRadiusAndScale(R, s);
    Frame(32);
    widget = std::make_unique<xMeshLabelTransformWidget>(object, mode, 0);
    widget->OnViewEvent(view, 2);
    Render();
  }
  // Handle positions along +x / +y from the centre.
  double TranslateAt() const { return R + 4 * 0.2 * s; }
  double PivotAt() const { return R + 8 * 0.2 * s; }
  double ScaleAt() const { return R + 10 * 0.2 * s; }

  bool Move(const std::array<int, 2>& at) { return widget->OnMouseMove(at[0], at[1], at[0], at[1], 0, view, nullptr); }
  void Drag(const std::array<int, 2>& from, const std::vector<std::array<int, 2>>& path) {
    Move(from);
    widget->OnLeftButtonDown(from[0], from[1], 0, view);
    for (const auto& at : path) Move(at);
    widget->OnLeftButtonUp(path.back()[0], path.back()[1], 0, view);
  }
  // The view ray of a pixel, from two depths of the display.
  void Ray(const std::array<int, 2>& at, double p0[3], double p1[3]) const {
    const double near[3] = {double(at[0]), double(at[1]), 0.1}, far[3] = {double(at[0]), double(at[1]), 0.9};
    view->DisplayToWorld(near, p0);
    view->DisplayToWorld(far, p1);
  }
  // The point of the line (a, b) closest to the pixel's ray.
  std::array<double, 3> OnLine(const std::array<int, 2>& at, const double a[3], const double b[3]) const {
    double r0[3], r1[3], onLine[3], onRay[3], t1, t2;
    Ray(at, r0, r1);
    double a0[3] = {a[0], a[1], a[2]}, b0[3] = {b[0], b[1], b[2]};
    vtkLine::DistanceBetweenLines(a0, b0, r0, r1, onLine, onRay, t1, t2);
    return {onLine[0], onLine[1], onLine[2]};
  }
  std::array<unsigned char, 3> Colour(const std::array<int, 2>& at) {
    Render();
    vtkRenderWindow* window = view->GetRenderWindow();
    vtkNew<vtkUnsignedCharArray> pixel;
    window->GetPixelData(at[0], at[1], at[0], at[1], 0, pixel.Get(), 0);
    return {pixel->GetValue(0), pixel->GetValue(1), pixel->GetValue(2)};
  }
  std::vector<std::string> GroupNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < runtime.undo->GetGroupCount(); ++i) names.push_back(runtime.undo->GetGroup(i)->GetName());
    return names;
  }

  xMeshLabel* object = nullptr;
  double R = 0, s = 0;
  std::unique_ptr<xMeshLabelTransformWidget> widget;
};

void ExpectMatrixNear(vtkMatrix4x4* actual, vtkMatrix4x4* expected, double tolerance) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(actual->GetElement(i, j), expected->GetElement(i, j), tolerance) << "element " << i << "," << j;
}

double Translation(xMeshLabel* object, int axis) { return object->GetTransform()->GetMatrix()->GetElement(axis, 3); }

// Dragging the +x cone by e moves the object by e along x, whatever the pointer does across the
// axis; the whole drag is one "Translate" group and one undo returns the object.
TEST(MeshLabelTransformWidget, TranslateConeMovesAlongItsAxisOnly) {
  Gizmo g;
  const auto start = g.Pixel(g.TranslateAt(), 0, 0);
  ASSERT_TRUE(g.Move(start)) << "the cone is hovered";
  const auto mid = g.Pixel(g.TranslateAt() + 2, 7, 0), end = g.Pixel(g.TranslateAt() + 5, -9, 0);
  g.Drag(start, {mid, end});
  const double axis0[3] = {0, 0, 0}, axis1[3] = {1, 0, 0};
  const double e = g.OnLine(end, axis0, axis1)[0] - g.OnLine(start, axis0, axis1)[0];
  EXPECT_NEAR(e, 5, 0.2);
  vtkNew<vtkTransform> expected;
  expected->Translate(e, 0, 0);
  ExpectMatrixNear(g.object->GetTransform()->GetMatrix(), expected->GetMatrix(), 1e-9);
  EXPECT_EQ(g.GroupNames(), std::vector<std::string>{"Translate"});
  EXPECT_FALSE(g.widget->IsDragging());

  ASSERT_TRUE(g.runtime.undo->Undo());
  vtkNew<vtkMatrix4x4> identity;
  ExpectMatrixNear(g.object->GetTransform()->GetMatrix(), identity, 1e-12);
}

// A camera motion starting in the middle of a drag cancels it, told directly or through the
// input mode: the object is back where the drag found it, the drag's undo group is gone and the
// answer is true; with no drag the answer is false.  Until the next press the pointer hovers.
TEST(MeshLabelTransformWidget, CameraInteractionCancelsADragAndRestoresTheObject) {
  for (const bool throughInputMode : {false, true}) {
    Gizmo g;
    EXPECT_FALSE(g.widget->OnCameraInteraction(g.view)) << "no drag yet";
    const auto start = g.Pixel(g.TranslateAt(), 0, 0);
    ASSERT_TRUE(g.Move(start));
    g.widget->OnLeftButtonDown(start[0], start[1], 0, g.view);
    g.Move(g.Pixel(g.TranslateAt() + 5, 0, 0));
    ASSERT_TRUE(g.widget->IsDragging());
    ASSERT_GT(Translation(g.object, 0), 1.0);
    ASSERT_EQ(g.GroupNames(), std::vector<std::string>{"Translate"});

    if (throughInputMode)
      g.runtime.mode->FireInteractorStart(g.view);
    else
      EXPECT_TRUE(g.widget->OnCameraInteraction(g.view));
    EXPECT_FALSE(g.widget->IsDragging()) << throughInputMode;
    vtkNew<vtkMatrix4x4> identity;
    ExpectMatrixNear(g.object->GetTransform()->GetMatrix(), identity, 1e-12);
    EXPECT_TRUE(g.GroupNames().empty()) << throughInputMode;

    g.Move(g.Pixel(g.TranslateAt() + 8, 0, 0));
    g.widget->OnLeftButtonUp(start[0], start[1], 0, g.view);
    EXPECT_NEAR(Translation(g.object, 0), 0, 1e-12) << "the cancelled drag does not resume";
    EXPECT_FALSE(g.widget->OnCameraInteraction(g.view));
    if (throughInputMode) g.runtime.mode->FireInteractorEnd(g.view);
  }
}

// The pivot cone moves the pivot and the handles with it; the object stays where it is.
TEST(MeshLabelTransformWidget, PivotConeMovesOnlyThePivot) {
  Gizmo g;
  const auto start = g.Pixel(0, g.PivotAt(), 0), end = g.Pixel(3, g.PivotAt() + 4, 0);
  g.Drag(start, {end});
  const double axis0[3] = {0, 0, 0}, axis1[3] = {0, 1, 0};
  const double e = g.OnLine(end, axis0, axis1)[1] - g.OnLine(start, axis0, axis1)[1];
  vtkNew<vtkMatrix4x4> identity;
  ExpectMatrixNear(g.object->GetTransform()->GetMatrix(), identity, 0);
  double origin[3];
  g.object->GetOrigin(origin);
  EXPECT_NEAR(origin[0], 0, 1e-9);
  EXPECT_NEAR(origin[1], e, 1e-9);
  EXPECT_EQ(g.GroupNames(), std::vector<std::string>{"Translate Origin"});
  // The +x translate cone now stands beside the new pivot, no longer at the old place.
  EXPECT_TRUE(g.Move(g.Pixel(g.TranslateAt(), e, 0)));
  EXPECT_FALSE(g.Move(g.Pixel(g.TranslateAt(), 0, 0)));
  ASSERT_TRUE(g.runtime.undo->Undo());
  g.object->GetOrigin(origin);
  EXPECT_NEAR(origin[1], 0, 1e-12);
}

// Out by g and back by g: the factors (t + g) / t and (t - g) / t multiply, about the pivot.
TEST(MeshLabelTransformWidget, ScaleFactorsMultiply) {
  Gizmo g;
  const auto start = g.Pixel(g.ScaleAt(), 0, 0);
  const auto out = g.Pixel(g.ScaleAt() + 3, 1, 0);
  const double axis0[3] = {0, 0, 0}, axis1[3] = {1, 0, 0};
  const double t = g.OnLine(start, axis0, axis1)[0];
  const double step = g.OnLine(out, axis0, axis1)[0] - t;
  g.Drag(start, {out, start});
  const double expected = (t + step) / t * ((t - step) / t);
  EXPECT_LT(expected, 1.0);
  vtkNew<vtkTransform> closed;
  closed->Scale(expected, expected, expected);
  ExpectMatrixNear(g.object->GetTransform()->GetMatrix(), closed->GetMatrix(), 1e-9);
  EXPECT_EQ(g.GroupNames(), std::vector<std::string>{"Scale"});
}

// The x ring seen exactly edge-on: the turn starts from the point picked on the ring, so moving
// the pointer along the ring's line turns the object about x by the closed-form angle.
TEST(MeshLabelTransformWidget, EdgeOnRingStartsFromThePickPosition) {
  Gizmo g(2, 1);
  const double y0 = g.R / 2, y1 = g.R / 2 + 3;
  const auto start = g.Pixel(0, y0, 0), end = g.Pixel(0, y1, 0);
  ASSERT_TRUE(g.Move(start)) << "the ring is hovered";
  g.Drag(start, {end});
  // The near side of the pick torus (tube radius 0.125 s) above the pixel.
  const double r = 0.125 * g.s;
  const double picked = g.World(start[0], start[1])[1], moved = g.World(end[0], end[1])[1];
  const double z0 = std::sqrt((g.R + r) * (g.R + r) - picked * picked);
  const double angle = std::atan2(z0, moved) - std::atan2(z0, picked);
  vtkNew<vtkTransform> expected;
  expected->RotateX(vtkMath::DegreesFromRadians(angle));
  ExpectMatrixNear(g.object->GetTransform()->GetMatrix(), expected->GetMatrix(), 2e-3);
  EXPECT_EQ(g.GroupNames(), std::vector<std::string>{"Rotate"});
}

// Which handles answer a hover, by mode and object kind: (mode, kind) -> translate cone, pivot
// cone, scale sphere, ring.
TEST(MeshLabelTransformWidget, HandlesShownByModeAndKind) {
  const struct {
    int mode, kind;
    bool translate, pivot, scale, ring;
  } cases[] = {
      {0, 2, true, true, true, true},
      {0, 5, true, true, false, true},
      {0, 23, true, true, true, true},
      {1, 2, false, false, false, true},
      {2, 2, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", kind " << c.kind);
    Gizmo g(c.kind, c.mode);
    EXPECT_EQ(g.Move(g.Pixel(g.TranslateAt(), 0, 0)), c.translate);
    EXPECT_EQ(g.Move(g.Pixel(0, g.PivotAt(), 0)), c.pivot);
    EXPECT_EQ(g.Move(g.Pixel(-g.ScaleAt(), 0, 0)), c.scale);
    EXPECT_EQ(g.Move(g.Pixel(g.R * 0.7071, g.R * 0.7071, 0)), c.ring);
  }
}

// Hovering a cone turns it yellow and leaving gives back its red; hovering the body turns the
// centre sphere from blue to yellow.  Read from the screen; for the centre sphere in mode 2 (no
// z cones above it) with the pivot raised above the box.
TEST(MeshLabelTransformWidget, HoverColoursOnScreen) {
  {
    Gizmo g;
    const auto cone = g.Pixel(g.TranslateAt(), 0, 0), body = g.Pixel(5, 5, 0);
    const auto red = g.Colour(cone);
    EXPECT_GT(red[0], 100);
    EXPECT_LT(red[1], 40);
    EXPECT_TRUE(g.Move(cone));
    const auto yellow = g.Colour(cone);
    EXPECT_GT(yellow[0], 100);
    EXPECT_GT(yellow[1], 100);
    EXPECT_FALSE(g.Move(body)) << "the body hover is not consumed";
    EXPECT_LT(g.Colour(cone)[1], 40) << "the cone is red again";
  }
  Gizmo g(2, 2);
  const double raised[3] = {0, 0, 12};
  g.object->SetOrigin(raised);
  const auto body = g.Pixel(5, 5, 0), centre = g.Pixel(0, 0, 0);
  const auto blue = g.Colour(centre);
  EXPECT_LT(blue[0], 40);
  EXPECT_GT(blue[2], 100);
  EXPECT_FALSE(g.Move(body));
  const auto lit = g.Colour(centre);
  EXPECT_GT(lit[0], 100);
  EXPECT_GT(lit[1], 100);
  EXPECT_FALSE(g.Move(g.Pixel(40, 40, 0)));
  EXPECT_LT(g.Colour(centre)[0], 40) << "blue again";
}

// The body drags in the screen plane only while the object is fully opaque: the opacity hook
// takes it out of the picks at 0.5 and brings it back at 1.  Mode 2 drags the body too.
TEST(MeshLabelTransformWidget, BodyDragFollowsTheOpacityHook) {
  for (const int mode : {0, 2}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    Gizmo g(2, mode);
    const auto from = g.Pixel(5, 5, 0), to = g.Pixel(8, 1, 0);
    g.object->SetOpacity(0.5);
    g.Drag(from, {to});
    EXPECT_TRUE(g.GroupNames().empty()) << "a see-through body does not drag";
    g.object->SetOpacity(1.0);
    g.Drag(from, {to});
    const auto a = g.World(from[0], from[1]), b = g.World(to[0], to[1]);
    EXPECT_NEAR(Translation(g.object, 0), b[0] - a[0], 1e-9);
    EXPECT_NEAR(Translation(g.object, 1), b[1] - a[1], 1e-9);
    EXPECT_NEAR(Translation(g.object, 2), 0, 1e-9);
    EXPECT_EQ(g.GroupNames(), std::vector<std::string>{"Translate"});
  }
}

// "Reset pivot" is undoable and puts the pivot back at the centre of the mesh's bounds; the
// destructor leaves the object's opacity hook empty.
TEST(MeshLabelTransformWidget, ResetPivotAndTheHookLifetime) {
  Gizmo g;
  const double off[3] = {3, 4, 5};
  g.object->SetOrigin(off);
  g.widget->ResetPivot();
  double origin[3];
  g.object->GetOrigin(origin);
  EXPECT_NEAR(vtkMath::Norm(origin), 0, 1e-12);
  EXPECT_EQ(g.GroupNames(), std::vector<std::string>{"Reset pivot"});
  ASSERT_TRUE(g.runtime.undo->Undo());
  g.object->GetOrigin(origin);
  EXPECT_DOUBLE_EQ(origin[2], 5);
  g.widget.reset();
  g.object->SetOpacity(0.5);  // must not reach the deleted widget
  SUCCEED();
}

// Tool 1: hovering a mesh puts the handle on it; grabbing a cone selects the mesh in the same
// undo step as the drag; a locked mesh gets no handle.
TEST(TransformSelectionWidget, HandleOnTheHoveredMeshAndGrabSelects) {
  CADViewScene scene;
  InstallToolFactory(scene.runtime.mode.get());
  const double bounds[6] = {-10, 10, -10, 10, -10, 10}, other[6] = {30, 40, -5, 5, -5, 5};
  xMeshLabel* object = scene.Add(CADViewScene::BoxMesh(bounds), 2);
  xMeshLabel* locked = scene.Add(CADViewScene::BoxMesh(other), 2);
  locked->SetLocked(true);
  scene.Frame(45);
  ASSERT_TRUE(scene.runtime.mode->SetTool(1));
  auto* tool = dynamic_cast<xTransformSelectionWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Modify Tooth Placement");
  const auto move = [&](const std::array<int, 2>& at) {
    scene.pick->UpdateEventPick(at[0], at[1], scene.view);
    return tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, scene.view, nullptr);
  };
  move(scene.Pixel(35, 0, 5));
  EXPECT_EQ(tool->GetHandle(), nullptr) << "a locked mesh gets no handle";
  move(scene.Pixel(5, 5, 10));
  ASSERT_NE(tool->GetHandle(), nullptr);
  EXPECT_EQ(tool->GetCurrentIndex(), 0);
  scene.Render();

  double R, s;
  object->GetHandleRadiusAndScale(R, s);
  const auto cone = scene.Pixel(R + 0.8 * s, 0, 0), end = scene.Pixel(R + 0.8 * s + 4, 0, 0);
  EXPECT_TRUE(move(cone));
  scene.pick->UpdateEventPick(cone[0], cone[1], scene.view);
  EXPECT_TRUE(tool->OnLeftButtonDown(cone[0], cone[1], 0, scene.view));
  move(end);
  tool->OnLeftButtonUp(end[0], end[1], 0, scene.view);
  EXPECT_GT(Translation(object, 0), 3);
  ASSERT_EQ(scene.runtime.document->GetSelection().size(), 1u);
  EXPECT_EQ(scene.runtime.document->GetSelection().front(), object);
  EXPECT_NE(tool->GetHandle(), nullptr) << "its own selection change keeps the handle";

  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_DOUBLE_EQ(Translation(object, 0), 0);
  EXPECT_TRUE(scene.runtime.document->GetSelection().empty()) << "one undo takes back the selection too";
}

// Tool 1's handle moves to a neighbour only after the pointer has been off the handled mesh for
// more than HandleDwellMs; hiding or locking the handled mesh drops it, its opacity does not, and
// so does an objects event from elsewhere.
TEST(TransformSelectionWidget, DwellAndDropRules) {
  CADViewScene scene;
  InstallToolFactory(scene.runtime.mode.get());
  const double a[6] = {-20, -5, -5, 5, -5, 5}, b[6] = {5, 20, -5, 5, -5, 5};
  xMeshLabel* left = scene.Add(CADViewScene::BoxMesh(a), 0);
  xMeshLabel* right = scene.Add(CADViewScene::BoxMesh(b), 0);
  scene.Frame(45);
  ASSERT_TRUE(scene.runtime.mode->SetTool(1));
  auto* tool = dynamic_cast<xTransformSelectionWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  const auto hover = [&](double x) {
    const auto at = scene.Pixel(x, 0, 5);
    scene.pick->UpdateEventPick(at[0], at[1], scene.view);
    tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, scene.view, nullptr);
  };
  hover(-12);
  ASSERT_EQ(tool->GetCurrentIndex(), 0) << "the first mesh hovered gets the handle at once";
  hover(12);
  EXPECT_EQ(tool->GetCurrentIndex(), 0) << "a quick move onto the neighbour keeps it";
  QThread::msleep(xTransformSelectionWidget::HandleDwellMs + 100);
  hover(12);
  EXPECT_EQ(tool->GetCurrentIndex(), 1);
  auto* handle = dynamic_cast<xMeshLabelTransformWidget*>(tool->GetHandle());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->GetObject(), right);

  xWidget::SetObjectOpacity(right, 0.5);
  EXPECT_EQ(tool->GetCurrentIndex(), 1) << "an opacity change keeps the handle";
  xWidget::SetObjectVisible(right, false);
  EXPECT_EQ(tool->GetHandle(), nullptr) << "hiding drops it";
  xWidget::SetObjectVisible(right, true);
  xWidget::SetObjectOpacity(right, 1.0);
  QThread::msleep(xTransformSelectionWidget::HandleDwellMs + 100);
  hover(-12);
  ASSERT_EQ(tool->GetCurrentIndex(), 0);
  const double c[6] = {-2, 2, 20, 24, -2, 2};
  scene.Add(CADViewScene::BoxMesh(c), 0);
  EXPECT_EQ(tool->GetHandle(), nullptr) << "an added object drops it";
  EXPECT_EQ(tool->GetCurrentIndex(), -1);
  (void)left;
}

// Tool 4 as the teeth placement starts it on crowns: only meshes of the asked kind take the
// handle, a locked one included; grabbing leaves the selection alone; removing the handled crown
// drops the handle before anything reaches the removed mesh.
TEST(TransformObjectsByTypeWidget, OnlyTheAskedKindTakesTheHandleAndARemovedMeshDropsIt) {
  CADViewScene scene;
  InstallToolFactory(scene.runtime.mode.get());
  const double m[6] = {-20, -10, -5, 5, -5, 5}, c[6] = {-5, 5, -5, 5, -5, 5}, l[6] = {10, 20, -5, 5, -5, 5};
  scene.Add(CADViewScene::BoxMesh(m), 0);
  xMeshLabel* crown = scene.Add(CADViewScene::BoxMesh(c), 2);
  xMeshLabel* locked = scene.Add(CADViewScene::BoxMesh(l), 2);
  locked->SetLocked(true);
  scene.Frame(45);

  xObject titled;
  titled.SetProperty("ObjectType", 2);
  titled.SetProperty("Label", QStringLiteral("Move Crowns"));
  ASSERT_TRUE(scene.runtime.mode->SetTool(4, nullptr, &titled));
  EXPECT_EQ(scene.runtime.mode->GetActiveWidget()->GetTitle(), "Move Crowns");
  ASSERT_TRUE(scene.runtime.mode->SetTool(0));
  xObject params;
  params.SetProperty("ObjectType", 2);
  ASSERT_TRUE(scene.runtime.mode->SetTool(4, nullptr, &params));
  auto* tool = dynamic_cast<xTransformObjectsByTypeWidget*>(scene.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Manipulate Objects");
  const auto hover = [&](double x) {
    const auto at = scene.Pixel(x, 0, 5);
    scene.pick->UpdateEventPick(at[0], at[1], scene.view);
    return tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, scene.view, nullptr);
  };
  hover(-15);
  EXPECT_EQ(tool->GetHandle(), nullptr) << "a model is not a crown";
  hover(15);
  ASSERT_NE(tool->GetHandle(), nullptr) << "a locked crown takes the handle";
  EXPECT_EQ(tool->GetCurrentIndex(), 2);
  QThread::msleep(xTransformObjectsByTypeWidget::HandleDwellMs + 100);
  hover(0);
  ASSERT_EQ(tool->GetCurrentIndex(), 1);
  scene.Render();

  double R, s;
  crown->GetHandleRadiusAndScale(R, s);
  const auto cone = scene.Pixel(R + 0.8 * s, 0, 0), end = scene.Pixel(R + 0.8 * s + 4, 0, 0);
  tool->OnMouseMove(cone[0], cone[1], cone[0], cone[1], 0, scene.view, nullptr);
  EXPECT_TRUE(tool->OnLeftButtonDown(cone[0], cone[1], 0, scene.view));
  tool->OnMouseMove(end[0], end[1], end[0], end[1], 0, scene.view, nullptr);
  tool->OnLeftButtonUp(end[0], end[1], 0, scene.view);
  EXPECT_GT(Translation(crown, 0), 3);
  EXPECT_TRUE(scene.runtime.document->GetSelection().empty()) << "grabbing selects nothing";

  scene.runtime.document->SetSelection({locked}, nullptr, false);
  EXPECT_NE(tool->GetHandle(), nullptr) << "a selection change keeps the handle";
  const double d[6] = {-2, 2, 20, 24, -2, 2};
  scene.Add(CADViewScene::BoxMesh(d), 0);
  EXPECT_NE(tool->GetHandle(), nullptr) << "an added object keeps it";
  scene.runtime.document->DeleteObject(crown, false);
  EXPECT_EQ(tool->GetHandle(), nullptr) << "the handled crown left the document";
  EXPECT_EQ(tool->GetCurrentIndex(), -1);
  hover(0);
  scene.Render();
}

}  // namespace
