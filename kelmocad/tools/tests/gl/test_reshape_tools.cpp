// The sculpting tool (ids 8-12), the global deform tool (13) and the control-point deformation
// (14) on flat sheets and a sphere looked at from above: the brush's fall-off F(c) and the drag's
// Gaussian exp(-0.5 (d / a)^2 / 0.1225) point by point, one "Smooth" undo step for a stroke over
// two labels, each restriction key editing an unselected label, the wheel, the cage's hover,
// drag, log line and undo, and input that must change nothing and leave no undo group.
#include "CADViewScene.h"

#include <vtkCamera.h>

#include "MeshFixtures.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xFreeformVisualObjects.h"
#include "xMeshGlobalReshapeCPSelectionWidget.h"
#include "xMeshGlobalReshapeCPWidget.h"
#include "xMeshGlobalReshapeWidget.h"
#include "xMeshLocalReshapeWidget.h"
#include "xObject.h"
#include "xPicker.h"
#include "xPropertyTable.h"
#include "xUndoManager.h"
#include "xUndoStack.h"

#include <gtest/gtest.h>

#include <vtkMath.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkTriangleFilter.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

// A flat square in z = 0 from (x0, y0) of side `size`, cells x cells squares split in two.
vtkSmartPointer<vtkPolyData> Sheet(double x0, double y0, double size, int cells) {
  // The two points give the ends of the square's sides from the origin, so x runs with the first
  // and y with the second. Sheet(-6, -6, 12, 60) has 61 x 61 = 3721 points at a spacing of 12 / 60
  // = 0.2.
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(x0, y0, 0);
  plane->SetPoint1(x0 + size, y0, 0);
  plane->SetPoint2(x0, y0 + size, 0);
  plane->SetResolution(cells, cells);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  // The smart pointer holds its own reference, so the mesh outlives the filter, which is destroyed
  // on return.
  vtkSmartPointer<vtkPolyData> mesh = triangles->GetOutput();
  return mesh;
}

// Copies the coordinates into one flat list, point i starting at 3 * i. Being a copy, it keeps the
// state before a stroke, and comparing two lists checks the point order as well as the places.
std::vector<double> Points(xMeshLabel* label) {
  std::vector<double> out;
  vtkPolyData* mesh = label->GetMesh();
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) out.push_back(mesh->GetPoint(i)[k]);
  return out;
}

// The brush fall-off, written out: F(c) = (1 + T(2c - 1, -0.5)) / 2, T(x, k) = (x - xk) / (k - 2k|x| + 1).
double F(double distance, double radius) {
  // The clamp makes F zero from the radius outwards. With k = -0.5 the denominator is 0.5 + |x|,
  // so it cannot vanish. For radius 2: distance 0 gives x = 1 and F = 1, distance 0.5 gives x =
  // 0.5 and F = 0.875, distance 1 gives 0.5, distance 2 gives 0.
  const double c = std::clamp(1.0 - distance / radius, 0.0, 1.0), x = 2 * c - 1, k = -0.5;
  return (1 + (x - x * k) / (k - 2 * k * std::abs(x) + 1)) / 2;
}

// A view scene with the property table built for its lifetime; the destructor releases the table
// before the base scene is torn down. Tests queue labels with AddSelected, commit them with
// Select, and only then turn world points into pixels and send events.
struct ReshapeScene : CADViewScene {
  ReshapeScene() { xPropertyTable::Build(); }
  ~ReshapeScene() { xPropertyTable::Release(); }
  // Only queues the label: the document does not know of the selection until Select() runs. A
  // label added with plain Add stays unselected.
  xMeshLabel* AddSelected(vtkPolyData* mesh, int kind = 2) {
    xMeshLabel* label = Add(mesh, kind);
    selection.push_back(label);
    return label;
  }
  // The selection is set before the pick list is rebuilt. With nothing queued it sets an empty
  // selection, which the tests of unselected labels rely on.
  void Select() {
    runtime.document->SetSelection(selection, nullptr, false);
    pick->RebuildPickList();
    Frame(12);
  }
  // The motion as the view gives it: the event pick first.
  bool Move(xWidget& tool, const std::array<int, 2>& at, int modifiers) {
    pick->UpdateEventPick(at[0], at[1], view);
    return tool.OnMouseMove(at[0], at[1], at[0], at[1], modifiers, view, nullptr);
  }
  // Picks again at the pixel of the press, so the tool does not act on a pick left by an earlier
  // motion. Modifier codes in these tests: 0 none, 1 Shift, 3 Ctrl, 4 Ctrl+Shift, 5 Alt.
  bool Press(xWidget& tool, const std::array<int, 2>& at, int modifiers) {
    pick->UpdateEventPick(at[0], at[1], view);
    return tool.OnLeftButtonDown(at[0], at[1], modifiers, view);
  }
  std::string LastGroupName() const {
    // With no groups the name is empty, so a comparison fails cleanly instead of asking for group
    // -1.
    const int n = runtime.undo->GetGroupCount();
    return n > 0 ? runtime.undo->GetGroup(n - 1)->GetName() : std::string();
  }
  std::unique_ptr<xMeshLocalReshapeWidget> Sculptor(int mode, float size = 4, float strength = 60) {
    // The mode is a static member shared by all sculpting tools, so it is set before the tool is
    // built and stays in force until the next assignment. The size is a diameter: 4 gives a brush
    // radius of 2.
    xMeshLocalReshapeWidget::reshapeMode = mode;
    auto tool = std::make_unique<xMeshLocalReshapeWidget>(nullptr, true);
    tool->GetParams()->ToolSize.Set(size);
    tool->GetParams()->ToolStrength.Set(strength);
    tool->OnViewEvent(view, 2);
    return tool;
  }
  // Borrowed pointers in the order of adding; the vector does not own the labels.
  std::vector<xVisualObject*> selection;
};

}  // namespace

TEST(ReshapeTools, AddMaterialWithCtrlPushesThePointsByTheFalloff) {
  ReshapeScene scene;
  xMeshLabel* sheet = scene.AddSelected(Sheet(-6, -6, 12, 60));
  scene.Select();
  auto tool = scene.Sculptor(3);
  EXPECT_EQ(tool->GetTitle(), "Add Material");
  const std::vector<double> before = Points(sheet);
  const int groups = scene.runtime.undo->GetGroupCount();
  // Ctrl alone: the first step deforms instead of re-meshing.
  const auto at = scene.Pixel(0.22, -0.19);
  EXPECT_TRUE(scene.Move(*tool, at, 3));
  EXPECT_TRUE(tool->GetOutlineActor()->GetVisibility());
  EXPECT_TRUE(scene.Press(*tool, at, 3));
  tool->OnLeftButtonUp(at[0], at[1], 3, scene.view);
  // The check below pairs points by index, which means something only while the stroke has neither
  // added nor removed points.
  ASSERT_EQ(sheet->GetMesh()->GetNumberOfPoints() * 3, vtkIdType(before.size()));
  const double world[3] = {0.22, -0.19, 0};
  // The fall-off is centred on the vertex nearest the cursor, not on the cursor itself: (0.22,
  // -0.19) snaps to (0.2, -0.2) on the 0.2 grid.
  const vtkIdType seed = sheet->FindClosestPoint(world, true);
  const double* s = &before[size_t(3 * seed)];
  // The full push at the centre for strength 60 is 0.075. A vertex 1 away has F = 0.5 and rises by
  // 0.0375.
  const double amount = 0.25 * 60 * 0.005;
  double worst = 0;
  int inside = 0;
  for (vtkIdType i = 0; i < sheet->GetMesh()->GetNumberOfPoints(); ++i) {
    const double* p = &before[size_t(3 * i)];
    const double d = std::hypot(p[0] - s[0], p[1] - s[1]);
    // Vertices beyond the radius are expected to stay at height 0, so the worst error also catches
    // a brush that reaches too far.
    const double expected = d <= 2.0 ? amount * F(d, 2.0) : 0.0;
    worst = std::max(worst, std::abs(sheet->GetMesh()->GetPoint(i)[2] - expected));
    inside += d < 2.0;
  }
  // Guards against a check over too few points: a disc of radius 2 has area 12.57, at 0.04 per
  // point about 314 vertices.
  EXPECT_GT(inside, 300);
  EXPECT_LT(worst, 1e-6);
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(scene.LastGroupName(), "Smooth");
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(Points(sheet), before);
}

TEST(ReshapeTools, AStrokeOverTwoLabelsIsOneUndoStep) {
  ReshapeScene scene;
  // The sheets end at x = -0.5 and begin at x = 0.5. With radius 2 the brush covers x from -5 to
  // -1 at the start and from 1 to 5 at the end, so each position touches one sheet only.
  xMeshLabel* left = scene.AddSelected(Sheet(-8, -4, 7.5, 40));
  xMeshLabel* right = scene.AddSelected(Sheet(0.5, -4, 7.5, 40));
  scene.Select();
  auto tool = scene.Sculptor(4);
  const auto a = Points(left), b = Points(right);
  const int groups = scene.runtime.undo->GetGroupCount();
  const auto from = scene.Pixel(-3, 0), to = scene.Pixel(3, 0);
  scene.Move(*tool, from, 3);
  scene.Press(*tool, from, 3);
  EXPECT_TRUE(tool->OnMouseHold(from[0], from[1], 3, scene.view)) << "the hold tick steps too";
  scene.Move(*tool, to, 3);
  tool->OnLeftButtonUp(to[0], to[1], 3, scene.view);
  // The press, the hold tick and the motion to the other sheet make one step each; the hover
  // before the press makes none.
  EXPECT_EQ(tool->GetStepCount(), 3);
  EXPECT_NE(Points(left), a);
  EXPECT_NE(Points(right), b);
  EXPECT_LT(left->GetMesh()->GetPoint(left->FindClosestPoint(std::array<double, 3>{-3, 0, 0}.data(), true))[2], 0);
  // The release must end interactive editing on both labels, including the one the cursor has
  // already left.
  EXPECT_FALSE(left->GetInteractiveEditing());
  EXPECT_FALSE(right->GetInteractiveEditing());
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(scene.LastGroupName(), "Smooth");
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(Points(left), a);
  EXPECT_EQ(Points(right), b);
  ASSERT_TRUE(scene.runtime.undo->Redo());
  EXPECT_NE(Points(left), a);
  EXPECT_NE(Points(right), b);
}

TEST(ReshapeTools, InputThatMustChangeNothingLeavesNoGroup) {
  struct Case {
    const char* what;
    bool select;
    bool protect;
    int modifiers;
    bool withView;
  };
  const Case cases[] = {{"no selection", false, false, 3, true},
                        {"every vertex protected", true, true, 3, true},
                        {"Alt gives no operation", true, false, 5, true},
                        {"no 3D view", true, false, 3, false}};
  // Each case gets a fresh scene, so no selection, mask or undo group carries over to the next.
  for (const Case& c : cases) {
    ReshapeScene scene;
    xMeshLabel* sheet = scene.Add(Sheet(-6, -6, 12, 40), 2);
    if (c.select) scene.selection.push_back(sheet);
    scene.Select();
    // The mask has one entry per vertex, so it is sized from the mesh; 1 protects the vertex.
    if (c.protect) sheet->GetProtectionMask().assign(size_t(sheet->GetMesh()->GetNumberOfPoints()), 1);
    auto tool = scene.Sculptor(3);
    const auto before = Points(sheet);
    const int groups = scene.runtime.undo->GetGroupCount();
    const auto at = scene.Pixel(0, 0);
    xViewWidget* view = c.withView ? scene.view : nullptr;
    // The pick is always made in the real view. In the last case only the tool's handlers get a
    // null view, so a valid pick is present and must still have no effect.
    scene.pick->UpdateEventPick(at[0], at[1], scene.view);
    tool->OnMouseMove(at[0], at[1], at[0], at[1], c.modifiers, view, nullptr);
    tool->OnLeftButtonDown(at[0], at[1], c.modifiers, view);
    // A hold tick can deform without any motion, so it belongs to the input that must do nothing.
    tool->OnMouseHold(at[0], at[1], c.modifiers, view);
    tool->OnLeftButtonUp(at[0], at[1], c.modifiers, view);
    EXPECT_EQ(Points(sheet), before) << c.what;
    EXPECT_EQ(scene.runtime.undo->GetGroupCount(), groups) << c.what;
    if (!c.select) {
      EXPECT_FALSE(tool->GetOutlineActor()->GetVisibility()) << c.what;
    }
  }
}

TEST(ReshapeTools, ARestrictionEditsItsLabelsWithoutSelection) {
  struct Freeform : xFreeformVisualObjects {
    std::vector<xVisualObject*> objects;
    std::vector<xVisualObject*> GetFreeformObjects() override { return objects; }
  };
  // One key per pass, so each restriction has to let the label through by itself.
  for (const char* key : {"ObjectType", "Picker", "FreeformVisualObjects", "MeshLabel"}) {
    ReshapeScene scene;
    // Kind 12, locked and not selected: the unrestricted tool would leave it alone.
    xMeshLabel* sheet = scene.Add(Sheet(-6, -6, 12, 40), 12);
    sheet->SetLocked(true);
    scene.Select();
    // This object and the picker are declared before the tool and so outlive it; the parameters
    // carry only their addresses.
    Freeform freeform;
    freeform.objects = {sheet};
    xPicker picker;
    picker.AddActor(sheet->GetActor(), sheet);
    xFreeformVisualObjects::RegisterMetaType();
    const std::string name = key;
    QVariant value;
    // Matches the kind the sheet was added with.
    if (name == "ObjectType") value = 12;
    // The picker travels as a 64-bit integer holding its address, unlike the two pointers below,
    // which keep their types in the variant.
    if (name == "Picker") value = QVariant::fromValue<qlonglong>(qlonglong(reinterpret_cast<quintptr>(&picker)));
    if (name == "FreeformVisualObjects") value = QVariant::fromValue<xFreeformVisualObjects*>(&freeform);
    if (name == "MeshLabel") value = QVariant::fromValue<QObject*>(sheet);
    xObject params({{name, value}});
    xMeshLocalReshapeWidget::reshapeMode = 3;
    xMeshLocalReshapeWidget tool(&params, false);
    tool.GetParams()->ToolSize.Set(4);
    const auto before = Points(sheet);
    const auto at = scene.Pixel(0.22, -0.19);
    EXPECT_TRUE(scene.Move(tool, at, 3)) << key;
    scene.Press(tool, at, 3);
    tool.OnLeftButtonUp(at[0], at[1], 3, scene.view);
    EXPECT_NE(Points(sheet), before) << key;
    EXPECT_EQ(scene.LastGroupName(), "Smooth") << key;
  }
}

TEST(ReshapeTools, WheelChangesSizeWithShiftAndStrengthWithCtrl) {
  ReshapeScene scene;
  auto tool = scene.Sculptor(0, 5, 60);
  xMeshLocalReshapeParams* p = tool->GetParams();
  EXPECT_TRUE(tool->OnMouseWheel(1, 1, scene.view));
  EXPECT_NEAR(p->ToolSize.GetValue(), 5.2, 1e-5);
  EXPECT_TRUE(tool->OnMouseWheel(1, 3, scene.view));
  EXPECT_NEAR(p->ToolStrength.GetValue(), 63, 1e-5);
  EXPECT_FALSE(tool->OnMouseWheel(1, 0, scene.view)) << "the view zooms";
  EXPECT_FALSE(tool->OnMouseWheel(1, 4, scene.view));
  // Far more notches than the range needs, to show that the size stops at 30; the loop below does
  // the same for the lower end of the strength, 1.
  for (int i = 0; i < 200; ++i) tool->OnMouseWheel(1, 1, scene.view);
  EXPECT_FLOAT_EQ(p->ToolSize.GetValue(), 30);
  for (int i = 0; i < 200; ++i) tool->OnMouseWheel(-1, 3, scene.view);
  EXPECT_FLOAT_EQ(p->ToolStrength.GetValue(), 1);
  // Remove Material dashes its outline without modifier; Shift makes it solid.
  auto remove = scene.Sculptor(4);
  EXPECT_EQ(remove->GetOutlinePattern(), 0xF0F0);
  // The key press alone must switch the pattern, without a mouse event. All sixteen bits set draw
  // an unbroken line, while 0xF0F0 alternates four on and four off.
  remove->OnKeyPress("Shift_L", 1, scene.view);
  EXPECT_EQ(remove->GetOutlinePattern(), 0xFFFF);
}

TEST(ReshapeTools, GlobalDeformWithShiftFollowsTheCursorWithAGaussian) {
  ReshapeScene scene;
  xMeshLabel* sheet = scene.AddSelected(Sheet(-6, -6, 12, 60));  // edges of 0.2: the press splits none
  scene.Select();
  xMeshGlobalReshapeWidget tool(nullptr, true);
  tool.GetParams()->ToolSize.Set(4);  // r = 2, region 4
  tool.OnViewEvent(scene.view, 2);
  const auto before = Points(sheet);
  const int groups = scene.runtime.undo->GetGroupCount();
  const auto from = scene.Pixel(0.21, 0.19);
  // The drag is set in whole pixels, and its world length is measured from the same pixels further
  // down, so rounding of the start point does not enter the expected shift.
  const std::array<int, 2> to = {from[0] + 25, from[1] + 10};
  scene.Move(tool, from, 1);
  EXPECT_FALSE(tool.GetArrowActor()->GetVisibility()) << "Shift hides the arrow";
  const double world[3] = {0.21, 0.19, 0};
  const vtkIdType seed = sheet->FindClosestPoint(world, true);
  EXPECT_TRUE(scene.Press(tool, from, 1));
  ASSERT_TRUE(tool.IsDragging());
  EXPECT_FALSE(scene.Move(tool, to, 1)) << "the free drag reports the motion as not consumed";
  tool.OnLeftButtonUp(to[0], to[1], 1, scene.view);
  const auto a = scene.World(from[0], from[1]), b = scene.World(to[0], to[1]);
  const double delta[2] = {b[0] - a[0], b[1] - a[1]};
  // A drag too short would let unmoved points pass the comparison.
  ASSERT_GT(std::hypot(delta[0], delta[1]), 0.5);
  ASSERT_EQ(sheet->GetMesh()->GetNumberOfPoints() * 3, vtkIdType(before.size()));
  // The press re-meshes the area (renumbering the points): every point moved is matched by place.
  const double* s = &before[size_t(3 * seed)];
  vtkPolyData* mesh = sheet->GetMesh();
  double worst = 0;
  for (size_t i = 0; i < before.size() / 3; ++i) {
    const double* p = &before[3 * i];
    const double d = std::hypot(p[0] - s[0], p[1] - s[1]);
    // With a = 2 the weight is 1 at the seed, exp(-1.02) = 0.36 at distance 1, 0.017 at 2 and
    // about 8e-8 at 4, so the cut at the region's edge leaves no visible step. The small slack
    // keeps rounding from dropping points exactly on the edge.
    const double w = d <= 4.0 + 1e-6 ? std::exp(-0.5 * (d / 2) * (d / 2) / 0.1225) : 0.0;
    const double expected[3] = {p[0] + w * delta[0], p[1] + w * delta[1], 0};
    double best = 1e9;
    vtkIdType match = -1;
    // Looks through the whole mesh for the point nearest the expected place. Points with weight 0
    // are searched too, so the surroundings must still be where they were.
    for (vtkIdType j = 0; j < mesh->GetNumberOfPoints(); ++j) {
      const double e = vtkMath::Distance2BetweenPoints(expected, mesh->GetPoint(j));
      if (e < best) best = e, match = j;
    }
    // The index stays -1 if the mesh is empty.
    ASSERT_GE(match, 0);
    worst = std::max(worst, std::sqrt(best));
  }
  EXPECT_LT(worst, 1e-5);
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(scene.LastGroupName(), "Global Deform");
  ASSERT_TRUE(scene.runtime.undo->Undo());
  // Equality by index means that undo restores the old point numbering too, not just the shape.
  EXPECT_EQ(Points(sheet), before);
  // Ctrl neither starts a drag nor leaves a group.
  scene.Move(tool, from, 3);
  EXPECT_FALSE(scene.Press(tool, from, 3));
  tool.OnLeftButtonUp(from[0], from[1], 3, scene.view);
  // The undone group still counts, so the expected number remains groups + 1.
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), groups + 1);
}

TEST(ReshapeTools, ControlPointDragMovesTheMeshAndOneUndoTakesBothBack) {
  ReshapeScene scene;
  QTemporaryDir folder;
  xCADLog log(QDir(folder.path()).filePath("").toStdString());
  *GetCADLogSlot() = &log;
  // Both spheres have the same shape and place and both are selected; the lock is what tells them
  // apart.
  xMeshLabel* locked = scene.AddSelected(vltest::SphereMesh(24, 16, 3.0), 2);
  locked->SetLocked(true);
  xMeshLabel* ball = scene.AddSelected(vltest::SphereMesh(24, 16, 3.0), 24);
  scene.Select();
  xMeshGlobalReshapeCPSelectionWidget tool;
  // Checked before any view event: the cages come from the selection that was set before the tool
  // was built.
  ASSERT_EQ(tool.GetCages().size(), 1u) << "the locked label gets no cage";
  // Borrowed from the tool, which owns the cage.
  xMeshGlobalReshapeCPWidget* cage = tool.GetCages().front().get();
  tool.OnViewEvent(scene.view, 2);
  const auto before = Points(ball);
  const double pole[3] = {0, 0, 3};
  const vtkIdType north = ball->FindClosestPoint(pole, false);
  // From above, the top and bottom centres lie on one ray: the higher index wins.
  const auto top = scene.Pixel(0, 0, 3);
  tool.OnMouseMove(top[0], top[1], top[0], top[1], 0, scene.view, nullptr);
  EXPECT_EQ(cage->GetHoveredPoint(), 25);
  EXPECT_TRUE(cage->GetDiscActor()->GetVisibility());
  const auto away = scene.Pixel(1.5, 1.5, 3);
  tool.OnMouseMove(away[0], away[1], away[0], away[1], 0, scene.view, nullptr);
  EXPECT_EQ(cage->GetHoveredPoint(), -1) << "the ray misses every sphere by more than 0.5";
  // Goes back to the top centre, so that point 25 is hovered again when the button goes down.
  tool.OnMouseMove(top[0], top[1], top[0], top[1], 0, scene.view, nullptr);
  const int groups = scene.runtime.undo->GetGroupCount();
  EXPECT_TRUE(tool.OnLeftButtonDown(top[0], top[1], 0, scene.view));
  const std::array<int, 2> to = {top[0] + 30, top[1]};
  EXPECT_TRUE(tool.OnMouseMove(to[0], to[1], top[0], top[1], 0, scene.view, nullptr));
  tool.OnLeftButtonUp(to[0], to[1], 0, scene.view);
  // The expected shift is what the 30 pixels measure in world x.
  const double dx = scene.World(to[0], to[1])[0] - scene.World(top[0], top[1])[0];
  // The north pole sits on the top centre: it moves with it exactly.
  EXPECT_NEAR(ball->GetMesh()->GetPoint(north)[0], dx, 1e-4);
  EXPECT_NEAR(cage->GetCage()->GetPoint(25)[0], dx, 1e-9);
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(scene.LastGroupName(), "Global Deform");
  QFile file(QString::fromStdString(log.GetPath()));
  // The log object is still alive, so its line must reach the file without waiting for the
  // destructor.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("TransformMesh "));
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(Points(ball), before);
  // The cage point returns together with the mesh, in the same undo step.
  EXPECT_DOUBLE_EQ(cage->GetCage()->GetPoint(25)[0], 0.0);
  *GetCADLogSlot() = nullptr;
}
