// The milling subtraction tool on two 10 mm box results in a CAD 3D view: the start (sliders of
// a new body, Horizontal on, the camera turned along the milling direction, the plane at the top
// of the boxes), a path clicked on that plane with the pointer, a Depth change rebuilding the
// body, the exclusive placement buttons, "Subtract" without a path and with one (a slab of the
// floor's width cut out of the first box), one undo restoring crowns and points, and "Clear".
#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../reconstruction/tests/BridgeFixture.h"
#include "CADViewHost.h"
#include "xAnimator.h"
#include "xCameraSetting.h"
#include "xCrownBridgeMillingSubtractionWidget.h"
#include "xInputMode.h"
#include "xMillingSubtractionBody.h"
#include "xReconstructionParam.h"
#include "xSplineOnPlaneWidget.h"
#include "xToolFactory.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWheelEvent>

#include <vtkCamera.h>
#include <vtkFeatureEdges.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

namespace {

struct MillingScene {
  BridgeFixture f;
  CADViewHost host;
  xAnimator animator;
  xObject bag;

  MillingScene() {
    vtkObject::GlobalWarningDisplayOff();  // the editor's spline complains while it has under two points
    *GetAnimatorSlot() = &animator;
    InstallToolFactory(f.runtime.mode.get());
    auto unit = std::make_shared<xMeshLabel>("11-12", 11, 40, BoxMesh(10, 10, 10), false);
    auto merged = std::make_shared<xMeshLabel>("13", 8, 41, BoxMesh(10, 10, 10), false);
    vtkNew<vtkMatrix4x4> move;
    move->SetElement(0, 3, 20.0);
    merged->SetTransform(move);
    const float up[3] = {0, 0, 1};
    unit->SetUndercutDirF(up);
    f.runtime.document->AddObject(unit, false);
    f.runtime.document->AddObject(merged, false);
    f.r.UnitBridgeIds = {40};
    f.r.BridgeMergedIds = {41};
    host.view->AddPropPlain(unit->GetActor(), 0);
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&f.r)));
  }
  ~MillingScene() {
    f.runtime.mode->ReleaseTools();
    f.runtime.undo->Clear();
    *GetAnimatorSlot() = nullptr;
    vtkObject::GlobalWarningDisplayOn();
  }

  xCrownBridgeMillingSubtractionWidget* Open() {
    f.runtime.mode->SetTool(59, nullptr, &bag);
    auto* tool = dynamic_cast<xCrownBridgeMillingSubtractionWidget*>(f.runtime.mode->GetActiveWidget());
    if (!tool) return nullptr;
    tool->OnViewEvent(host.view, 0);
    while (animator.GetCount() > 0) animator.Tick();
    Render();
    return tool;
  }
  void Render() {
    host.view->GetRenderer()->ResetCameraClippingRange(-30, 40, -30, 30, -30, 30);
    host.view->GetRenderWindow()->Render();
  }
  // A click on the milling plane (z = 5) with the pointer.
  void Click(xWidget* tool, double x, double y) {
    const auto away = host.Pixel(x, y + 3, 5);
    tool->OnMouseMove(away[0], away[1], away[0], away[1], 0, host.view, nullptr);
    const auto at = host.Pixel(x, y, 5);
    tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, host.view, nullptr);
    tool->OnLeftButtonDown(at[0], at[1], 0, host.view);
    tool->OnLeftButtonUp(at[0], at[1], 0, host.view);
    Render();
  }
  vtkIdType Points(const xCrownBridgeMillingSubtractionWidget* tool) const {
    return tool->GetBody()->GetControlPoints()->GetNumberOfPoints();
  }
};

}  // namespace

TEST(MillingSubtractionTool, StartsFromANewBodyLookingAlongTheMillingDirection) {
  MillingScene s;
  {
    xObject empty;
    s.f.runtime.mode->SetTool(59, nullptr, &empty);
    EXPECT_EQ(s.f.runtime.mode->GetActiveWidget(), nullptr) << "no reconstruction: no tool";
  }
  xCrownBridgeMillingSubtractionWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "Milling Subtraction");
  const xCrownBridgeMillingSubtractionParams& p = *tool->GetParams();
  EXPECT_FLOAT_EQ(p.Diameter.GetValue(), 1.0f);
  EXPECT_FLOAT_EQ(p.FlatPercentage.GetValue(), 0.0f);
  EXPECT_FLOAT_EQ(p.Depth.GetValue(), 3.0f);
  EXPECT_FLOAT_EQ(p.Angle.GetValue(), 0.0f);
  EXPECT_TRUE(p.Horizontal.state);
  EXPECT_FALSE(p.Vertical.state);
  EXPECT_EQ(tool->GetEditor()->GetMode(), xSplineOnPlaneWidget::kInPlane);
  EXPECT_EQ(s.Points(tool), 0);
  ASSERT_NE(tool->GetFrame(), nullptr);
  double projection[3];
  s.host.view->GetCamera()->GetDirectionOfProjection(projection);
  EXPECT_NEAR(projection[2], -1.0, 1e-6) << "the camera looks along the milling direction";
  EXPECT_NEAR(tool->GetPlaneOrigin()[2], 5.0, 1e-6) << "the plane at the crown point nearest the camera";
}

namespace {

struct CameraState {
  double position[3], focal[3], up[3], scale;
};

CameraState StateOf(vtkCamera* camera) {
  CameraState c{};
  camera->GetPosition(c.position);
  camera->GetFocalPoint(c.focal);
  camera->GetViewUp(c.up);
  c.scale = camera->GetParallelScale();
  return c;
}

void ExpectSameCamera(const CameraState& a, const CameraState& b, const char* what) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(a.position[i], b.position[i], 1e-6) << what;
    EXPECT_NEAR(a.focal[i], b.focal[i], 1e-6) << what;
    EXPECT_NEAR(a.up[i], b.up[i], 1e-6) << what;
  }
  EXPECT_NEAR(a.scale, b.scale, 1e-6) << what;
}

}  // namespace

// The tool's close-up of the crowns is its own: leaving the step (by Next or Back) turns the
// camera back to where the user had it, also after "Normal To Points" and also when the step is
// left while the first turn still runs; the views take input again afterwards.
TEST(MillingSubtractionTool, LeavingTheToolGivesBackTheCameraItFound) {
  for (const bool early : {false, true}) {
    SCOPED_TRACE(early ? "left while the turn runs" : "left after the turn");
    MillingScene s;
    vtkCamera* camera = s.host.view->GetCamera();
    camera->SetFocalPoint(1, 2, 3);
    camera->SetPosition(80, -60, 20);
    camera->SetViewUp(0, 0, 1);
    camera->OrthogonalizeViewUp();
    camera->SetParallelScale(40);
    const CameraState before = StateOf(camera);
    if (early) {
      s.f.runtime.mode->SetTool(59, nullptr, &s.bag);
      ASSERT_NE(s.f.runtime.mode->GetActiveWidget(), nullptr);
      s.animator.Tick();
    } else {
      xCrownBridgeMillingSubtractionWidget* tool = s.Open();
      ASSERT_NE(tool, nullptr);
      double projection[3];
      camera->GetDirectionOfProjection(projection);
      ASSERT_NEAR(projection[2], -1.0, 1e-6) << "the tool turned the camera";
      tool->GetParams()->InvokeNormalToPoints();
      while (s.animator.GetCount() > 0) s.animator.Tick();
    }
    s.f.runtime.mode->SetTool(0);
    EXPECT_EQ(s.f.runtime.mode->GetActiveWidget(), nullptr);
    while (s.animator.GetCount() > 0) s.animator.Tick();
    ExpectSameCamera(StateOf(camera), before, "the camera found");
    EXPECT_TRUE(s.host.view->isEnabled()) << "the views are unlocked";
    // The wheel zooms out of the view given back.
    const QPoint centre(s.host.view->width() / 2, s.host.view->height() / 2);
    QWheelEvent wheel(QPointF(centre), QPointF(s.host.view->mapToGlobal(centre)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.host.view, &wheel);
    EXPECT_GT(camera->GetParallelScale(), before.scale * 1.01) << "the wheel zooms out";
  }
}

TEST(MillingSubtractionTool, APathClickedOnThePlaneShapesTheBodyAndTheButtonsAreExclusive) {
  MillingScene s;
  xCrownBridgeMillingSubtractionWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  s.Click(tool, -3, -2);
  EXPECT_EQ(tool->GetBody()->GetOutputMesh()->GetNumberOfCells(), 0) << "one point: no body";
  s.Click(tool, 3, -2);
  ASSERT_EQ(s.Points(tool), 2);
  double p[3];
  tool->GetBody()->GetControlPoints()->GetPoint(1, p);
  EXPECT_NEAR(p[0], 3, 0.1);
  EXPECT_NEAR(p[1], -2, 0.1);
  EXPECT_NEAR(p[2], 5, 1e-4) << "on the plane";
  EXPECT_GT(tool->GetBody()->GetOutputMesh()->GetNumberOfCells(), 0);
  EXPECT_FALSE(tool->GetBody()->IsInteractive()) << "the release rebuilt it in full";

  xCrownBridgeMillingSubtractionParams& params = *tool->GetParams();
  params.SetDepth(5.0f);
  const xMillingSubtractionParameters shape = tool->GetBody()->GetParameters();
  EXPECT_FLOAT_EQ(shape.Depth, 5.0f);
  EXPECT_FLOAT_EQ(shape.Diameter, 1.0f);
  EXPECT_FLOAT_EQ(shape.FlatPercentage, 0.0f);
  EXPECT_FLOAT_EQ(shape.Angle, 0.0f);
  EXPECT_FLOAT_EQ(shape.OuterOffset, 5.0f);
  double bounds[6];
  tool->GetBody()->GetOutputMesh()->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], 0.0, 1e-3) << "the floor 5 below the plane";

  QSignalSpy vertical(&params, &xCrownBridgeMillingSubtractionParams::NotifyVerticalStateChanged);
  QSignalSpy horizontal(&params, &xCrownBridgeMillingSubtractionParams::NotifyHorizontalStateChanged);
  params.InvokeVertical();
  params.InvokeVertical();
  EXPECT_TRUE(params.Vertical.state) << "a second press keeps it on";
  EXPECT_FALSE(params.Horizontal.state);
  EXPECT_EQ(vertical.count(), 1);
  EXPECT_EQ(horizontal.count(), 1);
  EXPECT_EQ(tool->GetEditor()->GetMode(), xSplineOnPlaneWidget::kAlongNormal);
  params.InvokeHorizontal();
  EXPECT_EQ(tool->GetEditor()->GetMode(), xSplineOnPlaneWidget::kInPlane);
}

TEST(MillingSubtractionTool, SubtractCutsTheCrownsAndOneUndoBringsBackCrownsAndPoints) {
  MillingScene s;
  xCrownBridgeMillingSubtractionWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  xCrownBridgeMillingSubtractionParams& params = *tool->GetParams();
  params.InvokeSubtract();
  ASSERT_EQ(s.f.Messages().size(), 1u);
  EXPECT_EQ(s.f.Messages()[0], "Milling mesh has to be defined first!");
  EXPECT_NEAR(BridgeFixture::WorldVolume(*s.f.Label(40)), 1000.0, 1e-6);

  params.SetFlatPercentage(100.0f);  // a flat tool: the cut is a slab
  s.Click(tool, -3, -2);
  s.Click(tool, 3, -2);
  ASSERT_EQ(s.Points(tool), 2);
  const int groups = s.f.runtime.undo->GetGroupCount();
  params.InvokeSubtract();
  for (size_t i = 1; i < s.f.Messages().size(); ++i) ADD_FAILURE() << s.f.Messages()[i].toStdString();
  // 6 along the path, 0.5 + 5 across on the floor's side, 3 deep; the outer curve leaves out its
  // last point, so the floor's far end falls short by up to a sample spacing (0.075).
  EXPECT_NEAR(BridgeFixture::WorldVolume(*s.f.Label(40)), 1000.0 - 6.0 * 5.5 * 3.0, 1.0);
  EXPECT_NEAR(BridgeFixture::WorldVolume(*s.f.Label(41)), 1000.0, 1e-6) << "the tool missed the second";
  EXPECT_EQ(s.Points(tool), 0) << "the path is used up";
  EXPECT_EQ(tool->GetBody()->GetOutputMesh()->GetNumberOfCells(), 0);
  EXPECT_EQ(s.f.runtime.undo->GetGroupCount(), groups + 1) << "one step for crowns and points";
  EXPECT_EQ(s.f.runtime.undo->GetUndoText(), "Milling Subtraction");

  ASSERT_TRUE(s.f.runtime.undo->Undo());
  EXPECT_NEAR(BridgeFixture::WorldVolume(*s.f.Label(40)), 1000.0, 1e-6);
  EXPECT_EQ(s.Points(tool), 2) << "the points are back with the crowns";
  EXPECT_GT(tool->GetBody()->GetOutputMesh()->GetNumberOfCells(), 0) << "and so is the body";

  params.InvokeClear();
  EXPECT_EQ(s.Points(tool), 0);
  EXPECT_EQ(s.f.runtime.undo->GetUndoText(), "Points Modified");
  ASSERT_TRUE(s.f.runtime.undo->Undo());
  EXPECT_EQ(s.Points(tool), 2) << "Clear is undone";
}

// Three points bending more tightly than the floor reaches out, either way round (the floor's
// side inside the bend or outside it): the body is cut out of the first box without a message.
TEST(MillingSubtractionTool, AThreePointPathBendingTightlyEitherWayIsCutOut) {
  for (const double middle : {-0.8, -3.2}) {
    SCOPED_TRACE(middle);
    MillingScene s;
    xCrownBridgeMillingSubtractionWidget* tool = s.Open();
    ASSERT_NE(tool, nullptr);
    tool->GetParams()->SetDiameter(1.5f);
    s.Click(tool, -3, -2);
    s.Click(tool, 0, middle);
    s.Click(tool, 3, -2);
    ASSERT_EQ(s.Points(tool), 3);
    tool->GetParams()->InvokeSubtract();
    for (const QString& message : s.f.Messages()) ADD_FAILURE() << message.toStdString();
    EXPECT_LT(BridgeFixture::WorldVolume(*s.f.Label(40)), 1000.0 - 20.0);
    EXPECT_EQ(s.Points(tool), 0) << "the path is used up";
  }
}

// The path drawn by mouse events on the view, as a user draws it: three clicks on the plane, then
// a drag of the middle point along the plane (the camera stays, the tool takes the press), the
// body rebuilt in full at the release.  The subtraction leaves the first crown closed, in one
// part with nothing to mend for admesh, of the volume admesh measures; one undo restores crown,
// points and the dragged point's place.
TEST(MillingSubtractionTool, APathDrawnAndDraggedByTheMouseIsCutOutOfAClosedCrownAndOneUndoRestoresIt) {
  MillingScene s;
  xCrownBridgeMillingSubtractionWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  xCrownBridgeMillingSubtractionParams& params = *tool->GetParams();
  params.SetFlatPercentage(100.0f);
  for (const double x : {-3.0, 0.0, 3.0}) {
    s.host.Send(QEvent::MouseMove, s.host.Pixel(x, 1.0, 5), Qt::NoButton, Qt::NoButton);
    s.host.Click(s.host.Pixel(x, -2.0, 5));
    s.Render();
  }
  ASSERT_EQ(s.Points(tool), 3) << "each click adds a point on the plane";
  double camera[3];
  s.host.view->GetCamera()->GetPosition(camera);

  const int groups = s.f.runtime.undo->GetGroupCount();
  std::vector<std::array<int, 2>> path;
  for (int step = 1; step <= 6; ++step) path.push_back(s.host.Pixel(0, -2.0 + step * 0.5, 5));
  s.host.DragPixels(s.host.Pixel(0, -2, 5), path);
  s.Render();
  ASSERT_EQ(s.Points(tool), 3) << "the drag moved a point, it added none";
  double p[3];
  tool->GetBody()->GetControlPoints()->GetPoint(1, p);
  EXPECT_NEAR(p[0], 0, 0.1);
  EXPECT_NEAR(p[1], 1, 0.1) << "the middle point followed the pointer";
  EXPECT_NEAR(p[2], 5, 1e-4) << "in the plane";
  double still[3];
  s.host.view->GetCamera()->GetPosition(still);
  EXPECT_EQ(vtkMath::Distance2BetweenPoints(camera, still), 0.0) << "the tool took the drag";
  EXPECT_FALSE(tool->GetBody()->IsInteractive()) << "the release rebuilt the body in full";
  EXPECT_EQ(s.f.runtime.undo->GetGroupCount(), groups + 1) << "the drag is one step";
  ASSERT_GT(tool->GetBody()->GetOutputMesh()->GetNumberOfPolys(), 0);

  params.InvokeSubtract();
  for (const QString& m : s.f.Messages()) ADD_FAILURE() << m.toStdString();
  xMeshLabel* crown = s.f.Label(40);
  const double volume = BridgeFixture::WorldVolume(*crown);
  EXPECT_LT(volume, 1000.0 - 20.0) << "the body took a groove";
  EXPECT_NEAR(BridgeFixture::WorldVolume(*s.f.Label(41)), 1000.0, 1e-6) << "the tool missed the second";
  vtkNew<vtkPolyData> world;
  crown->GetWorldMesh(world);
  vtkNew<vtkFeatureEdges> open;
  open->SetInputData(world);
  open->BoundaryEdgesOn();
  open->NonManifoldEdgesOn();
  open->FeatureEdgesOff();
  open->ManifoldEdgesOff();
  open->Update();
  EXPECT_EQ(open->GetOutput()->GetNumberOfCells(), 0) << "no open or non-manifold edge";
  const vltest::AdmeshReport admesh = vltest::RunAdmesh(world);
  ASSERT_TRUE(admesh.ran) << admesh.text;
  EXPECT_EQ(admesh.parts, 1) << admesh.text;
  EXPECT_TRUE(admesh.NothingToMend()) << admesh.text;
  EXPECT_NEAR(admesh.volume, volume, 1e-3 * volume) << admesh.text;
  EXPECT_EQ(s.Points(tool), 0);

  ASSERT_TRUE(s.f.runtime.undo->Undo());
  EXPECT_NEAR(BridgeFixture::WorldVolume(*crown), 1000.0, 1e-6);
  ASSERT_EQ(s.Points(tool), 3);
  tool->GetBody()->GetControlPoints()->GetPoint(1, p);
  EXPECT_NEAR(p[1], 1, 0.1) << "the points as they were dragged";
}

// A crown the boolean refuses (an open shell): "Subtract" says why, and crowns, points and the
// history stay as they were, so the path can be tried again.
TEST(MillingSubtractionTool, ARefusedSubtractionKeepsCrownsPointsAndHistory) {
  MillingScene s;
  xMeshLabel* crown = s.f.Label(40);
  vtkNew<vtkPolyData> open;
  open->DeepCopy(crown->GetMesh());
  open->DeleteCell(0);
  open->RemoveDeletedCells();
  crown->SetMesh(open, false);
  const vtkIdType cells = crown->GetMesh()->GetNumberOfCells();
  xCrownBridgeMillingSubtractionWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  s.host.Click(s.host.Pixel(-3, -2, 5));
  s.host.Click(s.host.Pixel(3, -2, 5));
  ASSERT_EQ(s.Points(tool), 2);
  const int groups = s.f.runtime.undo->GetGroupCount();
  tool->GetParams()->InvokeSubtract();
  ASSERT_EQ(s.f.Messages().size(), 1u);
  EXPECT_TRUE(s.f.Messages()[0].contains("could not be subtracted")) << s.f.Messages()[0].toStdString();
  EXPECT_EQ(crown->GetMesh()->GetNumberOfCells(), cells) << "the crown kept";
  EXPECT_EQ(s.Points(tool), 2) << "the path kept";
  EXPECT_EQ(s.f.runtime.undo->GetGroupCount(), groups) << "nothing recorded";
}
