// The connectors tool on a bridge 14-16 (ball crowns of radius 2 at x = -5, 0 and 5) in a CAD 3D
// view looking down: opening it keeps each connector's own cross-section, a middle-handle drag
// keeps both ends on their crowns (measured by vtkImplicitPolyDataDistance) and rebuilds only
// that connector at the release, one undo restores the points, the "Enabled" boxes and the
// modes switch what the panel shows and let the wizard go on; in the modify mode the contour
// editor rebuilds a connector from its edited contours and moves a middle contour with its plane,
// a plane's ring dragged by mouse events on the view turns plane and contour as one undo group,
// and of two manipulators or two contour editors under the pointer only the elected one reacts.
#include "../../../reconstruction/tests/BridgeFixture.h"
#include "CADViewHost.h"
#include "x3DMeshRepresentation.h"
#include "xCrownBridgeConnectorWidget.h"
#include "xCrownBridgeConnectorsModifyWidget.h"
#include "xCrownBridgeConnectorsWidget.h"
#include "xCrownConnector.h"
#include "xCurveWidget.h"
#include "xMeshLabelTransformUndo.h"
#include "xMeshLabelTransformWidget.h"
#include "xInputMode.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>


#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkTransform.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

struct ConnectorsScene {
  BridgeFixture f;
  CADViewHost host;
  xObject bag;

  ConnectorsScene() {
    xViewWidget::SetCursorMover([](const QPoint&) {});
    InstallToolFactory(f.runtime.mode.get());
    f.AddCrowns({{"14", -5}, {"15", 0}, {"16", 5}}, 48);
    EXPECT_TRUE(f.r.InitializeConnectors(false));
    for (const char* fdi : {"14", "15", "16"}) host.view->AddPropPlain(f.Crown(fdi)->GetActor(), 0);
    host.LookDown();
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&f.r)));
  }
  ~ConnectorsScene() {
    f.runtime.mode->ReleaseTools();
    f.runtime.undo->Clear();
    xViewWidget::SetCursorMover(nullptr);
  }

  xCrownBridgeConnectorsWidget* Open() {
    f.runtime.mode->SetTool(55, nullptr, &bag);
    auto* tool = dynamic_cast<xCrownBridgeConnectorsWidget*>(f.runtime.mode->GetActiveWidget());
    if (tool) tool->OnViewEvent(host.view, 0);
    host.Render();
    return tool;
  }
  xCrownConnector& Connector(size_t i) const { return *f.r.Connectors[i]; }

  // The tool in the modify mode with the middle planes' rings out, drawn in the view.
  xCrownBridgeConnectorsWidget* OpenTransformingPlanes() {
    xCrownBridgeConnectorsWidget* tool = Open();
    if (!tool) return nullptr;
    tool->GetParams()->InvokeModifyConnectors();
    tool->GetModifyParams()->InvokeTransfromMiddleContours();
    tool->OnViewEvent(host.view, 2);
    host.Render();
    return tool;
  }
  // The pixel of a point at angle `degrees` on a circle of radius r about `centre`, in the plane
  // spanned by the unit axes u and v.
  std::array<int, 2> OnCircle(const double centre[3], const double u[3], const double v[3], double r,
                              double degrees) const {
    const double a = vtkMath::RadiansFromDegrees(degrees);
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = centre[i] + r * (std::cos(a) * u[i] + std::sin(a) * v[i]);
    return host.Pixel(p[0], p[1], p[2]);
  }
  // The distance of a point to a crown's surface.
  double ToCrown(const char* fdi, const Vec3f& p) const {
    vtkNew<vtkPolyData> world;
    f.Crown(fdi)->GetWorldMesh(world);
    vtkNew<vtkImplicitPolyDataDistance> distance;
    distance->SetInput(world);
    return std::abs(distance->EvaluateFunction(double(p[0]), double(p[1]), double(p[2])));
  }

  // Hover, press, drag to (x, y) in steps, release.
  void Drag(xWidget* tool, const Vec3f& from, double toX, double toY, int modifiers) {
    const auto start = host.Pixel(from[0], from[1], from[2]);
    EXPECT_TRUE(tool->OnMouseMove(start[0], start[1], start[0], start[1], 0, host.view, nullptr)) << "hover";
    EXPECT_TRUE(tool->OnLeftButtonDown(start[0], start[1], modifiers, host.view)) << "press";
    for (int step = 1; step <= 4; ++step) {
      const double t = step / 4.0;
      const auto at = host.Pixel(from[0] + t * (toX - from[0]), from[1] + t * (toY - from[1]), from[2]);
      EXPECT_TRUE(tool->OnMouseMove(at[0], at[1], start[0], start[1], modifiers, host.view, nullptr));
    }
    EXPECT_FALSE(tool->OnLeftButtonUp(0, 0, modifiers, host.view));
  }

  void DragPixels(const std::array<int, 2>& from, const std::vector<std::array<int, 2>>& path) const {
    host.DragPixels(from, path);
  }
};

// Copies of a plane's matrix and of a contour's points, to compare before and after a drag.
struct PlaneState {
  vtkNew<vtkMatrix4x4> matrix;
  vtkNew<vtkPoints> contour;
  vtkNew<vtkPolyData> mesh;
  PlaneState(xMeshLabel* plane, const xCrownConnector& c) {
    matrix->DeepCopy(plane->GetTransform()->GetMatrix());
    contour->DeepCopy(c.MiddleContour->GetPoints());
    mesh->DeepCopy(c.ConnectionMesh);
  }
};

double MatrixDifference(vtkMatrix4x4* a, vtkMatrix4x4* b) {
  double worst = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) worst = std::max(worst, std::abs(a->GetElement(i, j) - b->GetElement(i, j)));
  return worst;
}

// The largest distance between the points of `contour` and `expected` moved by `t` (identity: none).
double ContourDifference(vtkPolyData* contour, vtkPoints* expected, vtkMatrix4x4* t = nullptr) {
  double worst = 0;
  for (vtkIdType i = 0; i < expected->GetNumberOfPoints(); ++i) {
    double p[4] = {0, 0, 0, 1};
    expected->GetPoint(i, p);
    if (t) t->MultiplyPoint(p, p);
    worst = std::max(worst, std::sqrt(vtkMath::Distance2BetweenPoints(p, contour->GetPoint(i))));
  }
  return worst;
}

// The largest distance of `points` from the surface of `mesh` (vtkImplicitPolyDataDistance).
double FarthestFrom(vtkPolyData* mesh, vtkPoints* points) {
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(mesh);
  double worst = 0;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
    worst = std::max(worst, std::abs(distance->EvaluateFunction(points->GetPoint(i))));
  return worst;
}

double Distance(const Vec3f& a, const Vec3f& b) {
  return std::sqrt(double((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2])));
}

}  // namespace

TEST(CrownBridgeConnectorsTool, OpeningKeepsEachConnectorsOwnCrossSection) {
  ConnectorsScene s;
  ASSERT_EQ(s.f.r.Connectors.size(), 2u);
  ASSERT_TRUE(s.Connector(0).Build(2.0f, 1.5f));
  xCrownBridgeConnectorsWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Connectors");
  EXPECT_EQ(tool->GetMode(), 0);
  EXPECT_FLOAT_EQ(s.Connector(0).MajorAxis, 2.0f);
  EXPECT_FLOAT_EQ(s.Connector(0).MinorAxis, 1.5f);
  EXPECT_FLOAT_EQ(s.Connector(1).MajorAxis, 1.2f);
  EXPECT_FLOAT_EQ(tool->GetParams()->Width.GetValue(), 2.0f) << "the sliders start from the first connector";
  EXPECT_FLOAT_EQ(tool->GetParams()->Height.GetValue(), 1.5f);
  EXPECT_GT(s.Connector(1).ConnectionMesh->GetNumberOfPoints(), 0) << "every connector gets its preview";

  // The panel: the cross-section, then one "Enabled" group of boxes named after the crowns.
  const xWidget::ParameterList groups = tool->GetParameterObjects();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].first, "Connectors");
  EXPECT_EQ(groups[1].first, "Enabled");
  EXPECT_EQ(groups[2].first, "Append");
  EXPECT_EQ(tool->GetConnectorSwitches()[0]->GetValueLabel(), "14-15");

  // "Apply Cross Section" reaches every connector, a disabled one too.
  tool->GetConnectorSwitches()[1]->SetValue(false);
  tool->GetParams()->Width.Set(2.5f);
  tool->GetParams()->InvokeApplyCrossSection();
  EXPECT_FLOAT_EQ(s.Connector(0).MajorAxis, 2.5f);
  EXPECT_FLOAT_EQ(s.Connector(1).MajorAxis, 2.5f);
}

TEST(CrownBridgeConnectorsTool, AMiddleDragKeepsBothEndsOnTheirCrownsAndOneUndoRestoresThePoints) {
  ConnectorsScene s;
  xCrownBridgeConnectorsWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  const std::vector<Vec3f> before = s.Connector(0).ConnectionPoints;
  const vtkMTimeType otherMesh = s.Connector(1).ConnectionMesh->GetMTime();
  const Vec3f middle = before[1];

  s.Drag(tool, middle, middle[0], middle[1] + 1.0, 0);
  const std::vector<Vec3f> after = s.Connector(0).ConnectionPoints;
  EXPECT_NEAR(after[1][1], middle[1] + 1.0f, 0.15) << "the middle under the pointer";
  EXPECT_NEAR(after[1][0], middle[0], 0.15);
  EXPECT_NEAR(after[1][2], middle[2], 1e-4) << "in the view plane";
  EXPECT_LT(s.ToCrown("14", after[0]), 0.01) << "the first end stays on its crown";
  EXPECT_LT(s.ToCrown("15", after[2]), 0.01) << "the second end stays on its crown";
  EXPECT_GT(after[0][1], 0.5f) << "the ends went along";
  EXPECT_EQ(s.Connector(1).ConnectionMesh->GetMTime(), otherMesh) << "only the dragged connector is rebuilt";
  double bounds[6];
  s.Connector(0).ConnectionMesh->GetBounds(bounds);
  EXPECT_GT(bounds[3], 1.0) << "the mesh follows the points";

  ASSERT_TRUE(s.f.runtime.undo->Undo());
  EXPECT_EQ(s.Connector(0).ConnectionPoints, before);
  ASSERT_TRUE(s.f.runtime.undo->Redo());
  EXPECT_EQ(s.Connector(0).ConnectionPoints, after);
  ASSERT_TRUE(s.f.runtime.undo->Undo());

  // With Shift only the middle point moves.
  s.Drag(tool, middle, middle[0], middle[1] - 1.0, 1);
  const std::vector<Vec3f> shifted = s.Connector(0).ConnectionPoints;
  EXPECT_EQ(shifted[0], before[0]);
  EXPECT_EQ(shifted[2], before[2]);
  EXPECT_NEAR(Distance(shifted[1], middle), 1.0, 0.15);
}

TEST(CrownBridgeConnectorsTool, AnEndDragFollowsItsOwnCrownAndTheOtherEndSnapsBack) {
  ConnectorsScene s;
  xCrownBridgeConnectorsWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  const std::vector<Vec3f> before = s.Connector(0).ConnectionPoints;
  // Handle 2 sits on the rim of crown 15 as seen from above: grab it just outside the rim.
  const Vec3f grab{before[2][0] - 0.08f, before[2][1], before[2][2]};
  const auto at = s.host.Pixel(grab[0], grab[1], grab[2]);
  ASSERT_TRUE(tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, s.host.view, nullptr));
  EXPECT_EQ(tool->GetEditor(&s.Connector(0))->GetHighlightedHandle(), 2);
  ASSERT_TRUE(tool->OnLeftButtonDown(at[0], at[1], 0, s.host.view));
  // Over crown 14 (the other crown) nothing moves.
  const auto other = s.host.Pixel(-5, 0.5, 0);
  EXPECT_TRUE(tool->OnMouseMove(other[0], other[1], at[0], at[1], 0, s.host.view, nullptr));
  EXPECT_EQ(s.Connector(0).ConnectionPoints, before);
  // Onto crown 15's top, towards +y.
  const auto onto = s.host.Pixel(-1.4, 0.8, 0);
  EXPECT_TRUE(tool->OnMouseMove(onto[0], onto[1], at[0], at[1], 0, s.host.view, nullptr));
  tool->OnLeftButtonUp(onto[0], onto[1], 0, s.host.view);
  const std::vector<Vec3f> after = s.Connector(0).ConnectionPoints;
  EXPECT_NEAR(after[2][0], -1.4f, 0.1);
  EXPECT_NEAR(after[2][1], 0.8f, 0.1);
  EXPECT_LT(s.ToCrown("15", after[2]), 0.02) << "the dragged end on its crown";
  EXPECT_LT(s.ToCrown("14", after[0]), 0.01) << "the other end snapped back onto its crown";
  EXPECT_GT(after[0][1], 0.2f) << "the connector went along";
}

TEST(CrownBridgeConnectorsTool, APressBesideTheHandlesStartsNoDragAndAddsNoUndo) {
  ConnectorsScene s;
  xCrownBridgeConnectorsWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  const auto beside = s.host.Pixel(0, 6, 0);
  EXPECT_FALSE(tool->OnMouseMove(beside[0], beside[1], beside[0], beside[1], 0, s.host.view, nullptr));
  EXPECT_FALSE(tool->OnLeftButtonDown(beside[0], beside[1], 0, s.host.view));
  tool->OnLeftButtonUp(beside[0], beside[1], 0, s.host.view);
  EXPECT_FALSE(s.f.runtime.undo->CanUndo());
}

TEST(CrownBridgeConnectorsTool, UncheckingHidesTheEditorAndTheModesSwitchWhatThePanelShows) {
  ConnectorsScene s;
  xCrownBridgeConnectorsWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  EXPECT_FALSE(s.f.r.AreConnectorsDefined()) << "enabled connectors still to be defined";

  xCrownConnector* second = &s.Connector(1);
  const vtkMTimeType mesh = second->ConnectionMesh->GetMTime();
  tool->GetConnectorSwitches()[1]->SetValue(false);
  EXPECT_FALSE(second->IsEnabled());
  xCrownBridgeConnectorWidget* editor = tool->GetEditor(second);
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->IsEnabled());
  EXPECT_FALSE(editor->GetHandleActor()->GetVisibility());
  EXPECT_FALSE(editor->GetPreview()->GetActor()->GetVisibility());
  EXPECT_EQ(second->ConnectionMesh->GetMTime(), mesh) << "not rebuilt";
  // A disabled connector's handles cannot be grabbed.
  const auto handle = s.host.Pixel(second->ConnectionPoints[1][0], second->ConnectionPoints[1][1], 0);
  EXPECT_FALSE(tool->OnMouseMove(handle[0], handle[1], handle[0], handle[1], 0, s.host.view, nullptr));

  tool->GetModifyParams()->InvokeDefineConnectors();
  EXPECT_EQ(tool->GetMode(), 0) << "already defining";
  tool->GetParams()->InvokeModifyConnectors();
  tool->GetParams()->InvokeModifyConnectors();
  EXPECT_EQ(tool->GetMode(), 1);
  EXPECT_TRUE(s.f.r.IsConnectorsModify());
  EXPECT_EQ(tool->GetEditor(second), nullptr);
  ASSERT_EQ(tool->GetParameterObjects().size(), 1u);
  EXPECT_EQ(tool->GetParameterObjects()[0].second, tool->GetModifyParams());
  EXPECT_TRUE(s.f.r.AreConnectorsDefined()) << "the wizard goes on";

  // Reopened, the tool starts in the modify mode and rebuilds nothing.
  const vtkMTimeType first = s.Connector(0).ConnectionMesh->GetMTime();
  tool = s.Open();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetMode(), 1);
  EXPECT_EQ(s.Connector(0).ConnectionMesh->GetMTime(), first);

  // Back to defining: the connectors are rebuilt from their points, each with its own section.
  s.Connector(0).MajorAxis = 2.0f;
  tool->GetModifyParams()->InvokeDefineConnectors();
  EXPECT_EQ(tool->GetMode(), 0);
  EXPECT_FALSE(s.f.r.IsConnectorsModify());
  EXPECT_GT(s.Connector(0).ConnectionMesh->GetMTime(), first);
  EXPECT_FLOAT_EQ(s.Connector(0).MajorAxis, 2.0f);
  ASSERT_NE(tool->GetEditor(second), nullptr);
  EXPECT_FALSE(tool->GetEditor(second)->IsEnabled());
}

TEST(CrownBridgeConnectorsTool, TheModifyModeEditsTheContoursAndMovesTheMiddleContourWithItsPlane) {
  ConnectorsScene s;
  xCrownBridgeConnectorsWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  tool->GetParams()->InvokeModifyConnectors();
  xCrownBridgeConnectorsModifyWidget* editor = tool->GetModifyEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetTitle(), "Connectors Modify");
  ASSERT_EQ(editor->GetShownConnectors().size(), 2u);
  ASSERT_EQ(editor->GetCurveEditors().size(), 6u);
  ASSERT_EQ(editor->GetTransformTools().size(), 2u);

  // The mode buttons: pressing one again goes back to the crown contours.
  xCrownBridgeConnectorsModifyParams* p = tool->GetModifyParams();
  const auto enabled = [&] {
    std::string flags;
    for (const auto& curve : editor->GetCurveEditors()) flags += curve->IsEnabled() ? '1' : '0';
    return flags;
  };
  EXPECT_EQ(enabled(), "110110");
  p->InvokeTransfromMiddleContours();
  EXPECT_EQ(editor->GetMode(), 1);
  EXPECT_TRUE(p->GetTransfromMiddleContoursState());
  EXPECT_EQ(enabled(), "001001");
  p->InvokeTransfromMiddleContours();
  EXPECT_EQ(editor->GetMode(), 0);
  EXPECT_FALSE(p->GetTransfromMiddleContoursState());
  p->InvokeTransfromMiddleContours();
  p->InvokeEditMiddleContours();
  EXPECT_EQ(editor->GetMode(), 2);
  EXPECT_FALSE(p->GetTransfromMiddleContoursState());
  EXPECT_TRUE(p->GetEditMiddleContoursState());
  p->InvokeEditMiddleContours();

  // An edit of the first connector's first-crown contour rebuilds that connector only.
  const vtkMTimeType firstMesh = s.Connector(0).ConnectionMesh->GetMTime();
  const vtkMTimeType secondMesh = s.Connector(1).ConnectionMesh->GetMTime();
  vtkNew<vtkTransform> nudge;
  nudge->Translate(0, 0.05, 0);
  editor->GetCurveEditors()[0]->TransformCurve(nudge);
  EXPECT_GT(s.Connector(0).ConnectionMesh->GetMTime(), firstMesh);
  EXPECT_EQ(s.Connector(1).ConnectionMesh->GetMTime(), secondMesh);
  EXPECT_NEAR(s.Connector(0).LeftContour->GetPoint(0)[1],
              editor->GetCurveEditors()[0]->GetControlPoints()->GetPoint(0)[1], 1e-6);

  // Mode 1: a step of a plane's rings moves the middle contour with it, as one undo group.
  p->InvokeTransfromMiddleContours();
  xMeshLabel* plane = s.Connector(0).GetMiddlePlane().get();
  const double planeBefore = plane->GetTransform()->GetMatrix()->GetElement(2, 3);
  const double contourBefore = s.Connector(0).MiddleContour->GetPoint(0)[2];
  s.f.runtime.undo->AddUndoGroup(plane, new xMeshLabelTransformUndo(plane), "Transform", 2);
  vtkNew<vtkTransform> lift;
  lift->Translate(0, 0, 0.5);
  plane->GetTransform()->PostMultiply();
  plane->GetTransform()->Concatenate(lift);
  editor->GetTransformTools()[0]->onTransformed(lift);
  EXPECT_NEAR(s.Connector(0).MiddleContour->GetPoint(0)[2], contourBefore + 0.5, 1e-5);
  ASSERT_TRUE(s.f.runtime.undo->Undo());
  EXPECT_NEAR(s.Connector(0).MiddleContour->GetPoint(0)[2], contourBefore, 1e-5) << "the contour back";
  EXPECT_NEAR(plane->GetTransform()->GetMatrix()->GetElement(2, 3), planeBefore, 1e-9) << "the plane back";

  // A disabled connector gets no editors.
  tool->GetModifyParams()->InvokeDefineConnectors();
  tool->GetConnectorSwitches()[1]->SetValue(false);
  tool->GetParams()->InvokeModifyConnectors();
  ASSERT_NE(tool->GetModifyEditor(), nullptr);
  EXPECT_EQ(tool->GetModifyEditor()->GetShownConnectors().size(), 1u);
  EXPECT_EQ(tool->GetModifyEditor()->GetCurveEditors().size(), 3u);
  EXPECT_FALSE(p->GetTransfromMiddleContoursState()) << "a new editor starts in mode 0";
}

// Mode 1 through the pointer: the first plane's ring seen face-on (it turns the plane about the
// view axis) is grabbed, dragged along its circle and let go.  The middle contour turns with the
// plane, the connector is rebuilt from it while its crown contours stay on their crowns, the
// other connector is untouched, and the drag is one undo group that puts plane, contour and mesh
// back.  A drag given up for the camera leaves plane and contour as they were and no group.
TEST(CrownBridgeConnectorsTool, DraggingAPlanesRingTurnsItsMiddleContourAndOneUndoPutsBothBack) {
  ConnectorsScene s;
  xCrownBridgeConnectorsWidget* tool = s.OpenTransformingPlanes();
  ASSERT_NE(tool, nullptr);
  xCrownConnector& c = s.Connector(0);
  xMeshLabel* plane = c.GetMiddlePlane().get();
  xMeshLabel* otherPlane = s.Connector(1).GetMiddlePlane().get();
  const PlaneState before(plane, c);
  const PlaneState otherBefore(otherPlane, s.Connector(1));
  const vtkMTimeType otherMesh = s.Connector(1).ConnectionMesh->GetMTime();
  const vtkMTimeType mesh = c.ConnectionMesh->GetMTime();
  const int groups = s.f.runtime.undo->GetGroupCount();

  // The ring about the plane's local x lies in the view plane (radius 2 about the plane centre).
  double R = 0, scale = 0;
  plane->GetHandleRadiusAndScale(R, scale);
  const double centre[3] = {before.matrix->GetElement(0, 3), before.matrix->GetElement(1, 3), 0};
  const double u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
  s.DragPixels(s.OnCircle(centre, u, v, R, 135),
               {s.OnCircle(centre, u, v, R, 125), s.OnCircle(centre, u, v, R, 110), s.OnCircle(centre, u, v, R, 100)});

  vtkMatrix4x4* after = plane->GetTransform()->GetMatrix();
  vtkNew<vtkMatrix4x4> step, inverse;
  vtkMatrix4x4::Invert(before.matrix, inverse);
  vtkMatrix4x4::Multiply4x4(after, inverse, step);
  const double turned = vtkMath::DegreesFromRadians(std::atan2(step->GetElement(1, 0), step->GetElement(0, 0)));
  EXPECT_NEAR(turned, -35.0, 3.0) << "turned about the view axis by the arc dragged";
  EXPECT_NEAR(step->GetElement(2, 2), 1.0, 1e-3);
  EXPECT_LT(ContourDifference(c.MiddleContour, before.contour, step), 1e-4) << "the contour went with its plane";
  EXPECT_GT(c.ConnectionMesh->GetMTime(), mesh) << "rebuilt from the contours";
  EXPECT_LT(FarthestFrom(c.ConnectionMesh, c.MiddleContour->GetPoints()), 0.05)
      << "the mesh runs through the turned contour";
  EXPECT_GT(FarthestFrom(before.mesh, c.ConnectionMesh->GetPoints()), 0.3) << "the mesh is not the old one";
  for (const auto& [fdi, contour] : {std::pair<const char*, vtkPolyData*>{"14", c.LeftContour}, {"15", c.RightContour}})
    for (vtkIdType i = 0; i < contour->GetNumberOfPoints(); ++i) {
      const double* p = contour->GetPoint(i);
      EXPECT_LT(s.ToCrown(fdi, {float(p[0]), float(p[1]), float(p[2])}), 0.01) << "an end contour on crown " << fdi;
    }
  EXPECT_LT(MatrixDifference(otherPlane->GetTransform()->GetMatrix(), otherBefore.matrix), 1e-12);
  EXPECT_EQ(s.Connector(1).ConnectionMesh->GetMTime(), otherMesh) << "the other connector is untouched";
  ASSERT_EQ(s.f.runtime.undo->GetGroupCount(), groups + 1) << "one drag, one group";

  ASSERT_TRUE(s.f.runtime.undo->Undo());
  EXPECT_LT(MatrixDifference(plane->GetTransform()->GetMatrix(), before.matrix), 1e-9) << "the plane back";
  EXPECT_LT(ContourDifference(c.MiddleContour, before.contour), 1e-5) << "the contour back";
  EXPECT_LT(FarthestFrom(c.ConnectionMesh, before.contour), 0.05) << "the mesh rebuilt through it again";

  // A camera motion starting in the middle of a drag (as the views tell the input mode): plane
  // and contour back, no group left.
  const auto from = s.OnCircle(centre, u, v, R, 135);
  ASSERT_TRUE(tool->OnMouseMove(from[0], from[1], from[0], from[1], 0, s.host.view, nullptr));
  ASSERT_TRUE(tool->OnLeftButtonDown(from[0], from[1], 0, s.host.view));
  const auto to = s.OnCircle(centre, u, v, R, 105);
  ASSERT_TRUE(tool->OnMouseMove(to[0], to[1], from[0], from[1], 0, s.host.view, nullptr));
  ASSERT_GT(ContourDifference(c.MiddleContour, before.contour), 0.1) << "the drag is under way";
  s.f.runtime.mode->FireInteractorStart(s.host.view);
  EXPECT_LT(MatrixDifference(plane->GetTransform()->GetMatrix(), before.matrix), 1e-9);
  EXPECT_LT(ContourDifference(c.MiddleContour, before.contour), 1e-5);
  EXPECT_EQ(s.f.runtime.undo->GetGroupCount(), groups);
  tool->OnLeftButtonUp(to[0], to[1], 0, s.host.view);
  s.f.runtime.mode->FireInteractorEnd(s.host.view);
  EXPECT_LT(MatrixDifference(plane->GetTransform()->GetMatrix(), before.matrix), 1e-9) << "the drag does not resume";
}

// Seen along the bridge both planes' in-plane rings fall on the same circle of the screen and
// their discs cover each other: the plane nearer to the camera wins the hover, and the press
// turns or moves that plane alone.
TEST(CrownBridgeConnectorsTool, OfTwoPlanesOverlappingOnScreenOnlyTheNearerOneTurnsOrMoves) {
  ConnectorsScene s;
  xCrownBridgeConnectorsWidget* tool = s.OpenTransformingPlanes();
  ASSERT_NE(tool, nullptr);
  vtkCamera* camera = s.host.view->GetCamera();
  camera->SetFocalPoint(0, 0, 0);
  camera->SetPosition(50, 0, 0);
  camera->SetViewUp(0, 0, 1);
  s.host.Render();
  xMeshLabel* nearPlane = s.Connector(1).GetMiddlePlane().get();
  xMeshLabel* farPlane = s.Connector(0).GetMiddlePlane().get();
  const PlaneState nearBefore(nearPlane, s.Connector(1)), farBefore(farPlane, s.Connector(0));
  const int groups = s.f.runtime.undo->GetGroupCount();

  double R = 0, scale = 0;
  nearPlane->GetHandleRadiusAndScale(R, scale);
  const double centre[3] = {2.5, 0, 0};
  const double u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
  const auto from = s.OnCircle(centre, u, v, R, 45);
  ASSERT_EQ(from, s.host.Pixel(-2.5, R * std::cos(vtkMath::Pi() / 4), R * std::sin(vtkMath::Pi() / 4)))
      << "the two rings meet on the screen";
  // Each manipulator answers the hit test by the camera distance of its own ring there.
  const auto& tools = tool->GetModifyEditor()->GetTransformTools();
  xMeshLabelTransformWidget* nearTool = tools[1].get();
  xMeshLabelTransformWidget* farTool = tools[0].get();
  xWidgetHit record;
  EXPECT_TRUE(farTool->HitTest(from[0], from[1], 0, s.host.view, &record));
  EXPECT_NEAR(record.distance, std::hypot(52.5, R), 0.2);
  EXPECT_TRUE(nearTool->HitTest(from[0], from[1], 0, s.host.view, &record));
  EXPECT_EQ(record.owner, nearTool);
  EXPECT_NEAR(record.distance, std::hypot(47.5, R), 0.2);
  // Told of the near one's win the far one does not light its ring; left to itself it would.
  EXPECT_FALSE(farTool->OnMouseMove(from[0], from[1], from[0], from[1], 0, s.host.view, &record));
  EXPECT_TRUE(farTool->OnMouseMove(from[0], from[1], from[0], from[1], 0, s.host.view, nullptr));
  EXPECT_FALSE(farTool->OnMouseMove(from[0], from[1], from[0], from[1], 0, s.host.view, &record));

  s.DragPixels(from, {s.OnCircle(centre, u, v, R, 60), s.OnCircle(centre, u, v, R, 75)});

  EXPECT_GT(MatrixDifference(nearPlane->GetTransform()->GetMatrix(), nearBefore.matrix), 0.1)
      << "the near plane turned";
  EXPECT_GT(ContourDifference(s.Connector(1).MiddleContour, nearBefore.contour), 0.1);
  EXPECT_LT(MatrixDifference(farPlane->GetTransform()->GetMatrix(), farBefore.matrix), 1e-12) << "the far one did not";
  EXPECT_LT(ContourDifference(s.Connector(0).MiddleContour, farBefore.contour), 1e-9);
  ASSERT_EQ(s.f.runtime.undo->GetGroupCount(), groups + 1);
  ASSERT_TRUE(s.f.runtime.undo->Undo());
  EXPECT_LT(MatrixDifference(nearPlane->GetTransform()->GetMatrix(), nearBefore.matrix), 1e-9);
  EXPECT_LT(ContourDifference(s.Connector(1).MiddleContour, nearBefore.contour), 1e-5);

  // The planes' discs cover each other too: dragging a disc (off the rings seen edge-on across
  // its centre) moves the near plane alone, in the view plane, and its contour with it.
  s.DragPixels(s.host.Pixel(2.5, 0.8, 0.8), {s.host.Pixel(2.5, 1.1, 1.1), s.host.Pixel(2.5, 1.4, 1.4)});
  vtkMatrix4x4* moved = nearPlane->GetTransform()->GetMatrix();
  EXPECT_NEAR(moved->GetElement(0, 3) - nearBefore.matrix->GetElement(0, 3), 0.0, 1e-6);
  EXPECT_NEAR(moved->GetElement(1, 3) - nearBefore.matrix->GetElement(1, 3), 0.6, 0.05);
  EXPECT_NEAR(moved->GetElement(2, 3) - nearBefore.matrix->GetElement(2, 3), 0.6, 0.05);
  vtkNew<vtkMatrix4x4> shift;
  for (int i = 0; i < 3; ++i) shift->SetElement(i, 3, moved->GetElement(i, 3) - nearBefore.matrix->GetElement(i, 3));
  EXPECT_LT(ContourDifference(s.Connector(1).MiddleContour, nearBefore.contour, shift), 1e-4);
  EXPECT_LT(MatrixDifference(farPlane->GetTransform()->GetMatrix(), farBefore.matrix), 1e-12);
  EXPECT_EQ(s.f.runtime.undo->GetGroupCount(), groups + 1);
}

// Mode 0 seen along the bridge: the second-crown contour of the first connector and the
// first-crown contour of the second lie on crown 15 one behind the other.  The press over the
// near contour goes to its editor alone: that contour and its connector change, the other
// contour and connector stay as they were.
TEST(CrownBridgeConnectorsTool, OfTwoContoursUnderThePointerOnlyTheElectedEditorReacts) {
  ConnectorsScene s;
  xCrownBridgeConnectorsWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  tool->GetParams()->InvokeModifyConnectors();
  tool->OnViewEvent(s.host.view, 2);
  vtkCamera* camera = s.host.view->GetCamera();
  camera->SetFocalPoint(0, 0, 0);
  camera->SetPosition(50, 0, 0);
  camera->SetViewUp(0, 0, 1);
  s.host.Render();
  vtkPolyData* nearContour = s.Connector(1).LeftContour;
  vtkPolyData* farContour = s.Connector(0).RightContour;
  vtkNew<vtkPoints> nearBefore, farBefore;
  nearBefore->DeepCopy(nearContour->GetPoints());
  farBefore->DeepCopy(farContour->GetPoints());
  const vtkMTimeType farMesh = s.Connector(0).ConnectionMesh->GetMTime();
  const vtkMTimeType nearMesh = s.Connector(1).ConnectionMesh->GetMTime();

  // The near contour's point facing the camera, and the far contour's point behind it.
  vtkIdType front = 0;
  for (vtkIdType i = 0; i < nearContour->GetNumberOfPoints(); ++i)
    if (nearContour->GetPoint(i)[0] > nearContour->GetPoint(front)[0]) front = i;
  double p[3];
  nearContour->GetPoint(front, p);
  const auto from = s.host.Pixel(p[0], p[1], p[2]);
  s.DragPixels(from, {s.host.Pixel(p[0], p[1], p[2] + 0.2), s.host.Pixel(p[0], p[1], p[2] + 0.4)});

  EXPECT_GT(ContourDifference(nearContour, nearBefore), 1e-3) << "the near contour was edited";
  EXPECT_GT(s.Connector(1).ConnectionMesh->GetMTime(), nearMesh);
  EXPECT_LT(ContourDifference(farContour, farBefore), 1e-9) << "the far one was not";
  EXPECT_EQ(s.Connector(0).ConnectionMesh->GetMTime(), farMesh);
}
