// The abutments tool (75) in a CAD 3D view seen from the side, on a real waxup abutment (and a
// telescopic one): its control points dragged by the pointer through the tool's own mouse events.
// A plain drag moves the point along the wall direction the abutment gives ("Vertical") or
// radially ("Horizontal"); Shift moves the whole ring by the same length, each point along its own
// direction; Ctrl moves the neighbours by 0.41 and 0.03 of it; Ctrl with Shift this ring and every
// later one; Alt nothing; dragging back past the start moves the followers back; one undo puts
// every point and the abutment's surface back.  Only a horizontal drag lets a telescopic abutment
// re-fit its other rings.  Hovering over nothing does not select.  The view
// after the modifier drags is saved as "abutment_parametrics_drag.png" (looked at).
#include "../AbutmentToolFixtures.h"
#include "../../../reconstruction/tests/ParametricAbutmentFixture.h"
#include "CADViewHost.h"

#include "x3DMeshRepresentation.h"
#include "x3DPointsRepresentation.h"
#include "xAbutmentParametricsWidget.h"
#include "xCrownBridgeAbutmentsWidget.h"
#include "xEditShrinkingProfilesParams.h"
#include "xInputMode.h"
#include "xToolFactory.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QOpenGLWidget>
#include <QSignalSpy>

#include <vtkActor.h>
#include <vtkMapper.h>
#include <vtkMath.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkTransform.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using P3 = std::array<double, 3>;

template <class Kind>
struct DragScene {
  DragScene() {
    xViewWidget::SetCursorMover([](const QPoint&) {});
    InstallToolFactory(f.runtime.mode.get());
    r.AddTeeth(ThreeTeeth());
    auto made = std::make_unique<Kind>(&f.bottom, -1, -1);
    made->InitializeShape();
    abutment = made.get();
    object = abutment->CreateMeshObject();
    f.runtime.document->AddObject(object, false);
    abutment->SetObjectId(object->GetId());
    r.Abutments[r.GetTeeth().front()->GetId()] = std::move(made);
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
    f.runtime.mode->SetTool(75, nullptr, &bag);
    tool = dynamic_cast<xCrownBridgeAbutmentsWidget*>(f.runtime.mode->GetActiveWidget());
    if (!tool) return;
    tool->SelectTooth(r.GetTeeth().front().get());
    editor = tool->GetParametricsTool();
    tool->OnViewEvent(host.view, 2);
    // From the side (looking along +y), the stump's axis up the screen.
    vtkCamera* camera = host.view->GetCamera();
    camera->ParallelProjectionOn();
    camera->SetFocalPoint(0, 0, 2);
    camera->SetPosition(0, -50, 2);
    camera->SetViewUp(0, 0, 1);
    camera->SetParallelScale(6);
    host.Render();
  }
  ~DragScene() {
    f.runtime.mode->ReleaseTools();
    f.runtime.undo->Clear();
    xViewWidget::SetCursorMover(nullptr);
  }

  P3 Point(vtkIdType k) const {
    P3 p;
    editor->GetControlPoints()->GetPoint(k, p.data());
    return p;
  }
  std::vector<P3> Points() const {
    std::vector<P3> out;
    for (vtkIdType k = 0; k < editor->GetControlPoints()->GetNumberOfPoints(); ++k) out.push_back(Point(k));
    return out;
  }
  P3 Direction(int i) const {
    P3 d, axis, radial, tangent;
    abutment->GetControlDirection(i, d.data(), !editor->IsVertical(), axis.data(), radial.data(), tangent.data());
    vtkMath::Normalize(d.data());
    return d;
  }
  // Hover, press, move by (dx, dz) world units in four steps, release; answers the last move's.
  bool Drag(vtkIdType k, double dx, double dz, int modifiers) {
    const P3 from = Point(k);
    const auto start = host.Pixel(from[0], from[1], from[2]);
    EXPECT_TRUE(tool->OnMouseMove(start[0], start[1], start[0], start[1], 0, host.view, nullptr)) << "hover";
    EXPECT_EQ(editor->GetSelectedPoint(), k);
    tool->OnLeftButtonDown(start[0], start[1], modifiers, host.view);
    bool moved = false;
    for (int step = 1; step <= 4; ++step) {
      const auto at = host.Pixel(from[0] + step * dx / 4, from[1], from[2] + step * dz / 4);
      moved = tool->OnMouseMove(at[0], at[1], start[0], start[1], modifiers, host.view, nullptr);
    }
    EXPECT_FALSE(tool->OnLeftButtonUp(0, 0, modifiers, host.view));
    return moved;
  }

  struct Application {
    Application() { vltest::App(); }
  } application;  // before the first widget
  abutmentfixture::Fixture f{3.0};
  CADViewHost host;
  xCrownBridgeReconstruction r{"Bridge", "g", 0};
  xObject bag;
  Kind* abutment = nullptr;
  std::shared_ptr<xMeshLabel> object;
  xCrownBridgeAbutmentsWidget* tool = nullptr;
  xAbutmentParametricsWidget* editor = nullptr;
};

P3 Minus(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Norm(const P3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
// The length of a across d (0 when a runs along d).
double Across(const P3& a, const P3& d) {
  P3 c;
  vtkMath::Cross(a.data(), d.data(), c.data());
  return Norm(c);
}

constexpr int kRow = 2;  // ring 3 of the waxup abutment
constexpr int kN = 10;

TEST(AbutmentParametricsDrag, PlainDragsFollowTheConstraintDirection) {
  DragScene<xAbutmentWaxup> s;
  ASSERT_NE(s.tool, nullptr);
  ASSERT_EQ(s.editor->GetControlPoints()->GetNumberOfPoints(), 5 * kN);
  xEditShrinkingProfilesParams* modes = s.editor->GetConstraintParams();
  EXPECT_TRUE(modes->GetVerticalState());
  EXPECT_FALSE(modes->GetHorizontalState());
  const vtkIdType k = kRow * kN;  // point 0 of the ring, on the +x silhouette

  for (bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    QSignalSpy flips(modes, &xEditShrinkingProfilesParams::NotifyVerticalStateChanged);
    if (vertical) modes->InvokeVertical(); else modes->InvokeHorizontal();
    EXPECT_EQ(flips.count(), vertical ? 0 : 1) << "the current mode's action changes no state";
    EXPECT_EQ(s.editor->IsVertical(), vertical);
    const std::vector<P3> before = s.Points();
    vtkNew<vtkPoints> surface;
    surface->DeepCopy(s.object->GetMesh()->GetPoints());
    ASSERT_TRUE(s.Drag(k, 0.8, 0.8, 0));
    const P3 moved = Minus(s.Point(k), before[size_t(k)]);
    EXPECT_GT(Norm(moved), 0.5);
    EXPECT_LT(Across(moved, s.Direction(0)), 1e-4) << "only along the allowed direction";
    for (size_t j = 0; j < before.size(); ++j)
      if (vtkIdType(j) != k) {
        EXPECT_EQ(Norm(Minus(s.Point(vtkIdType(j)), before[j])), 0) << j;
      }
    EXPECT_EQ(s.abutment->GetRing(kRow + 1)->GetPoint(0)[2], s.Point(k)[2]) << "the abutment took it";
    double change = 0;
    for (vtkIdType p = 0; p < surface->GetNumberOfPoints(); ++p)
      change = std::max(change, std::sqrt(vtkMath::Distance2BetweenPoints(surface->GetPoint(p),
                                                                           s.object->GetMesh()->GetPoint(p))));
    EXPECT_GT(change, 0.1) << "and rebuilt its object";
  }
}

TEST(AbutmentParametricsDrag, ModifiersMoveTheRingTheNeighboursOrTheLaterRings) {
  DragScene<xAbutmentWaxup> s;
  ASSERT_NE(s.tool, nullptr);
  s.editor->GetConstraintParams()->InvokeHorizontal();
  const vtkIdType k = kRow * kN;
  const struct {
    int modifiers;
    const char* name;
  } cases[] = {{1, "Shift"}, {3, "Ctrl"}, {4, "Shift+Ctrl"}, {5, "Alt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<P3> before = s.Points();
    const bool moved = s.Drag(k, 0.6, 0, c.modifiers);
    const double length = Norm(Minus(s.Point(k), before[size_t(k)]));
    std::vector<double> shift(before.size());
    for (size_t j = 0; j < before.size(); ++j) {
      const P3 d = Minus(s.Point(vtkIdType(j)), before[j]);
      shift[j] = Norm(d);
      if (shift[j] > 0) {
        EXPECT_LT(Across(d, s.Direction(int(j % kN))), 1e-4) << j << " along its own direction";
        EXPECT_GT(vtkMath::Dot(d.data(), s.Direction(int(j % kN)).data()), 0) << j << " outward, as the drag";
      }
    }
    if (c.modifiers == 5) {
      EXPECT_FALSE(moved);
      for (double v : shift) EXPECT_EQ(v, 0);
      continue;
    }
    ASSERT_GT(length, 0.4);
    for (size_t j = 0; j < before.size(); ++j) {
      const int row = int(j / kN), i = int(j % kN);
      const int steps = std::min(i, kN - i);
      double weight = 0;
      if (c.modifiers == 1) weight = row == kRow ? 1 : 0;
      if (c.modifiers == 3) weight = row == kRow && steps <= 4 ? std::exp(-steps * steps / 1.125) : 0;
      if (c.modifiers == 4) weight = row >= kRow ? 1 : 0;
      EXPECT_NEAR(shift[j], weight * length, 1e-4) << "point " << i << " of row " << row;
    }
    if (c.modifiers == 3) {
      EXPECT_NEAR(shift[size_t(k + 1)] / length, 0.41, 0.005);
      EXPECT_NEAR(shift[size_t(k + 2)] / length, 0.03, 0.005);
    }
  }
  // The points, ring curves and tooth number after the drags (looked at).
  s.object->OnViewEvent(s.host.view, 2);
  s.editor->UpdateLabelPosition(s.host.view);
  s.host.Render();
  vltest::Settle();
  EXPECT_TRUE(static_cast<QOpenGLWidget*>(s.host.view)->grabFramebuffer().save("abutment_parametrics_drag.png"));
}

TEST(AbutmentParametricsDrag, BackPastTheStartMovesTheFollowersBackAndOneUndoRestoresAll) {
  DragScene<xAbutmentWaxup> s;
  ASSERT_NE(s.tool, nullptr);
  s.editor->GetConstraintParams()->InvokeHorizontal();
  const vtkIdType k = kRow * kN;
  const std::vector<P3> before = s.Points();
  std::vector<P3> surface;
  for (vtkIdType p = 0; p < s.object->GetMesh()->GetNumberOfPoints(); p += 97)
    surface.push_back({s.object->GetMesh()->GetPoint(p)[0], s.object->GetMesh()->GetPoint(p)[1],
                       s.object->GetMesh()->GetPoint(p)[2]});

  // Press, out by 0.6, then back in to 0.4 inside the start: Ctrl's neighbours follow inward too.
  const P3 from = s.Point(k);
  const auto start = s.host.Pixel(from[0], from[1], from[2]);
  ASSERT_TRUE(s.tool->OnMouseMove(start[0], start[1], start[0], start[1], 0, s.host.view, nullptr));
  ASSERT_TRUE(s.tool->OnLeftButtonDown(start[0], start[1], 3, s.host.view)) << "a press on the point starts the drag";
  for (double x : {0.3, 0.6, 0.2, -0.4}) {
    const auto at = s.host.Pixel(from[0] + x, from[1], from[2]);
    EXPECT_TRUE(s.tool->OnMouseMove(at[0], at[1], start[0], start[1], 3, s.host.view, nullptr));
  }
  s.tool->OnLeftButtonUp(0, 0, 3, s.host.view);
  const P3 dragged = Minus(s.Point(k), before[size_t(k)]);
  const P3 neighbour = Minus(s.Point(k + 1), before[size_t(k + 1)]);
  EXPECT_LT(vtkMath::Dot(dragged.data(), s.Direction(0).data()), -0.3) << "ends inside where it started";
  EXPECT_LT(vtkMath::Dot(neighbour.data(), s.Direction(1).data()), 0) << "the neighbour followed it back";
  EXPECT_NEAR(Norm(neighbour), 0.41 * Norm(dragged), 0.01);

  ASSERT_TRUE(s.f.runtime.undo->Undo()) << "the whole drag is one step";
  const std::vector<P3> after = s.Points();
  for (size_t j = 0; j < before.size(); ++j) EXPECT_NEAR(Norm(Minus(after[j], before[j])), 0, 1e-6) << j;
  for (size_t j = 0; j < before.size(); ++j)
    EXPECT_NEAR(s.abutment->GetRing(int(j / kN) + 1)->GetPoint(vtkIdType(j % kN))[0], before[j][0], 1e-6);
  size_t n = 0;
  for (vtkIdType p = 0; p < s.object->GetMesh()->GetNumberOfPoints(); p += 97, ++n)
    EXPECT_NEAR(Norm(Minus({s.object->GetMesh()->GetPoint(p)[0], s.object->GetMesh()->GetPoint(p)[1],
                            s.object->GetMesh()->GetPoint(p)[2]},
                           surface[n])),
                0, 1e-5)
        << "the surface is rebuilt as it was";

  // Another drag, then another selection: its records go, undo no longer reaches the points.
  s.Drag(k, 0.5, 0, 0);
  const P3 kept = s.Point(k);
  s.tool->SelectTooth(s.r.GetTeeth().back().get());  // 16: no abutment
  EXPECT_EQ(s.editor->GetSelectedAbutment(), nullptr);
  s.f.runtime.undo->Undo();
  EXPECT_EQ(s.abutment->GetRing(kRow + 1)->GetPoint(0)[0], kept[0]);
}

TEST(AbutmentParametricsDrag, OnlyAHorizontalDragRefitsTheTelescopicRings) {
  // Ring 2's point 5 stands out past the cone (as a loaded project or an earlier edit may leave
  // it), so a refit of ring 2 would pull its neighbours on rings 1 and 3; dragging ring 2's point 0
  // along the wall must leave them, dragging it outward refits them.
  const struct {
    const char* what;
    bool vertical;
    double dx, dz;
    bool othersMove;
  } cases[] = {{"vertical, up the wall", true, 0.0, 0.6, false}, {"horizontal, outward", false, 0.8, 0.0, true}};
  const vtkIdType k = kN;  // point 0 of ring 2
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DragScene<xAbutmentTelescopic> s;
    ASSERT_NE(s.tool, nullptr);
    double p[3], dir[3], axis[3], radial[3], tangent[3];
    s.abutment->GetControlDirection(5, dir, true, axis, radial, tangent);
    s.abutment->GetRing(2)->GetPoint(5, p);
    for (int j = 0; j < 3; ++j) p[j] += dir[j];
    s.abutment->GetRing(2)->SetPoint(5, p);
    ASSERT_TRUE(s.abutment->Rebuild());
    s.editor->RefreshControlPoints();
    if (c.vertical) s.editor->GetConstraintParams()->InvokeVertical();
    else s.editor->GetConstraintParams()->InvokeHorizontal();
    const std::vector<P3> before = s.Points();
    ASSERT_TRUE(s.Drag(k, c.dx, c.dz, 0));
    EXPECT_GT(Norm(Minus(s.Point(k), before[size_t(k)])), 0.1) << "the dragged point moved";
    double others = 0;
    for (size_t j = 0; j < before.size(); ++j)
      if (vtkIdType(j) != k) others = std::max(others, Norm(Minus(s.Point(vtkIdType(j)), before[j])));
    if (c.othersMove) {
      EXPECT_GT(others, 1e-3) << "the neighbouring rings were fitted to the cone";
    }
    else EXPECT_EQ(others, 0.0) << "every other point stays where it was";
    EXPECT_EQ(s.abutment->GetRing(2)->GetPoint(0)[2], s.Point(k)[2]) << "the abutment holds what is shown";
  }
}

TEST(AbutmentParametricsDrag, HoverOverNothingSelectsNothingAndATelescopicPointMovesRadially) {
  DragScene<xAbutmentTelescopic> s;
  ASSERT_NE(s.tool, nullptr);
  const auto corner = s.host.Pixel(-5.5, 0, 7.5);
  EXPECT_FALSE(s.tool->OnMouseMove(corner[0], corner[1], corner[0], corner[1], 0, s.host.view, nullptr));
  EXPECT_EQ(s.editor->GetSelectedPoint(), -1);
  s.editor->GetConstraintParams()->InvokeHorizontal();
  const vtkIdType k = kN;  // point 0 of ring 2
  const P3 before = s.Point(k);
  ASSERT_TRUE(s.Drag(k, -0.3, 0, 0));
  const P3 moved = Minus(s.Point(k), before);
  EXPECT_GT(Norm(moved), 0.1);
  EXPECT_LT(Across(moved, s.Direction(0)), 1e-3) << "radially, after the ring was fitted again";
  EXPECT_LT(vtkMath::Dot(moved.data(), s.Direction(0).data()), 0) << "inward, as dragged";
}

// Whether any renderer of the view's window holds the prop.
bool Shown(xViewWidget* view, vtkProp* prop) {
  vtkRendererCollection* renderers = view->GetRenderWindow()->GetRenderers();
  renderers->InitTraversal();
  while (vtkRenderer* renderer = renderers->GetNextItem())
    if (renderer->HasViewProp(prop)) return true;
  return false;
}

// The point of the editor's drawing against the abutment's working mesh, placed as it is drawn.
double LargestDrawingError(x3DMeshRepresentation& drawing, xAbutmentParametric& abutment) {
  vtkMapper* mapper = drawing.GetActor()->GetMapper();
  mapper->Update();
  vtkDataSet* drawn = mapper->GetInput();
  vtkPolyData* mesh = abutment.GetTempMesh();
  if (!drawn || drawn->GetNumberOfPoints() != mesh->GetNumberOfPoints()) return 1e9;
  vtkTransform* frame = abutment.GetTransform(false);
  double largest = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    P3 expected, got;
    mesh->GetPoint(i, expected.data());
    if (frame) frame->TransformPoint(expected.data(), expected.data());
    drawn->GetPoint(i, got.data());
    largest = std::max(largest, Norm(Minus(expected, got)));
  }
  return largest;
}

TEST(AbutmentParametricsDrag, TheEditorDrawsEachAbutmentAsItIsRebuiltAndTakesItAwayWithTheTool) {
  DragScene<xAbutmentWaxup> s;
  ASSERT_NE(s.tool, nullptr);
  ASSERT_EQ(s.editor->GetMeshRepresentationCount(), 1);
  x3DMeshRepresentation* drawing = s.editor->GetMeshRepresentation(s.abutment);
  ASSERT_NE(drawing, nullptr);
  const vtkSmartPointer<vtkActor> actor = drawing->GetActor();
  EXPECT_TRUE(Shown(s.host.view, actor));
  const std::array<float, 4> colour = s.object->GetColor();
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(actor->GetProperty()->GetDiffuseColor()[k], colour[size_t(k)], 1e-6);
  EXPECT_DOUBLE_EQ(actor->GetProperty()->GetOpacity(), 1.0);
  EXPECT_LT(LargestDrawingError(*drawing, *s.abutment), 1e-6);

  // A drag rebuilds the abutment: the drawing shows the moved surface.
  std::vector<P3> before;
  for (vtkIdType i = 0; i < s.abutment->GetTempMesh()->GetNumberOfPoints(); ++i)
    before.push_back(P3{s.abutment->GetTempMesh()->GetPoint(i)[0], s.abutment->GetTempMesh()->GetPoint(i)[1],
                        s.abutment->GetTempMesh()->GetPoint(i)[2]});
  ASSERT_TRUE(s.Drag(kRow * kN, 0, 0.5, 0));
  double moved = 0;
  for (vtkIdType i = 0; i < vtkIdType(before.size()); ++i) {
    P3 now;
    s.abutment->GetTempMesh()->GetPoint(i, now.data());
    moved = std::max(moved, Norm(Minus(now, before[size_t(i)])));
  }
  EXPECT_GT(moved, 0.05) << "the drag reshaped the surface";
  EXPECT_LT(LargestDrawingError(*drawing, *s.abutment), 1e-6);

  // Applying the values builds the abutment again; its drawing follows whatever mesh it stands on.
  s.tool->ApplyToAll();
  drawing = s.editor->GetMeshRepresentation(s.abutment);
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(s.editor->GetMeshRepresentationCount(), 1);
  EXPECT_LT(LargestDrawingError(*drawing, *s.abutment), 1e-6);
  const vtkSmartPointer<vtkActor> lastActor = drawing->GetActor();
  EXPECT_TRUE(Shown(s.host.view, lastActor));

  s.f.runtime.mode->ReleaseTools();
  EXPECT_FALSE(Shown(s.host.view, actor));
  EXPECT_FALSE(Shown(s.host.view, lastActor)) << "the tool's end takes its drawings out of the view";
}

}  // namespace
