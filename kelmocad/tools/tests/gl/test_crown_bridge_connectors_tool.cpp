// The connectors tool on a bridge 14-16 (ball crowns of radius 2 at x = -5, 0 and 5) in a CAD 3D
// view looking down: opening it keeps each connector's own cross-section, a middle-handle drag
// keeps both ends on their crowns (measured by vtkImplicitPolyDataDistance) and rebuilds only
// that connector at the release, one undo restores the points, the "Enabled" boxes and the
// modes switch what the panel shows and let the wizard go on; in the modify mode the contour
// editor rebuilds a connector from its edited contours and moves a middle contour with its plane.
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
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMatrix4x4.h>
#include <vtkTransform.h>
#include <vtkPolyData.h>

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
};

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
