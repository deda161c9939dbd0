#include "xCrownBridgeMillingSubtractionWidget.h"

#include "MessageSink.h"
#include "x3DMeshRepresentation.h"
#include "x3DViewWidget.h"
#include "xAnimator.h"
#include "xCADRuntime.h"
#include "xCameraAnimation.h"
#include "xCameraSetting.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocumentState.h"
#include "xMeshLabel.h"
#include "xMillingSubtractionBody.h"
#include "xParamChange.h"
#include "xParametricSpline.h"
#include "xReconstructionParam.h"
#include "xSplineOnPlaneWidget.h"
#include "xViewLayout.h"

#include <QCoreApplication>

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <limits>

namespace {

constexpr double kEditorSize = 0.5;
constexpr float kOuterOffset = 5.0f;

// Where an animated turn ends: on the given camera setting.
xCameraTarget TargetOf(const xCameraSetting& setting) {
  xCameraTarget target;
  for (int i = 0; i < 3; ++i) {
    target.position[i] = setting.Position[i];
    target.direction[i] = setting.Direction[i];
    target.viewUp[i] = setting.ViewUp[i];
  }
  target.distance = setting.Distance;
  target.parallelScale = setting.ParallelScale;
  return target;
}

QString Tr(const char* text) { return QCoreApplication::translate("QObject", text); }

// The main 3D view, of the program's one view layout.
x3DViewWidget* Main3DView() {
  xViewLayout* layout = GetViewLayout();
  return layout ? layout->Get3DView() : nullptr;
}

void RenderScene() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

xCrownBridgeMillingSubtractionWidget::xCrownBridgeMillingSubtractionWidget(xObject* bag, bool undo)
    : xWidget(undo),
      body(std::make_unique<xMillingSubtractionBody>()),
      params(std::make_unique<xCrownBridgeMillingSubtractionParams>()) {
  const float grey[4] = {0.75f, 0.75f, 0.75f, 1.0f};
  preview = std::make_unique<x3DMeshRepresentation>(body->GetOutputMesh(), grey, 1.0f, nullptr, false, 0.0f);
  reconstruction = dynamic_cast<xCrownBridgeReconstruction*>(vl::cad::AddressFromParam<xReconstruction>(bag, "Reconstruction"));
  // The editor's own undo records carry the points; it needs no opening group of its own.
  editor = std::make_shared<xSplineOnPlaneWidget>(body->GetControlPointMesh(), body->GetPathSpline(), kEditorSize, false);
  editor->mayAdd = [] { return true; };

  using P = xCrownBridgeMillingSubtractionParams;
  P& p = *params;
  for (xRangeParam<float>* shape : {&p.Diameter, &p.FlatPercentage, &p.Depth, &p.Angle})
    shape->OnChanged = [this](float, float) { ApplyShape(); };
  const std::vector<xModeAction<P>> placement{{&p.Vertical, &P::NotifyVerticalStateChanged},
                                              {&p.Horizontal, &P::NotifyHorizontalStateChanged}};
  p.Vertical.OnInvoke = [this, placement] {
    editor->SetMode(xSplineOnPlaneWidget::kAlongNormal);
    xChangeMode(*params, placement, &params->Vertical);
  };
  p.Horizontal.OnInvoke = [this, placement] {
    editor->SetMode(xSplineOnPlaneWidget::kInPlane);
    xChangeMode(*params, placement, &params->Horizontal);
  };
  p.Clear.OnInvoke = [this] {
    editor->ClearPoints(false);
    RenderScene();
  };
  p.NormalToPoints.OnInvoke = [this] { TurnCameraToFrame(); };
  p.Subtract.OnInvoke = [this] { Subtract(); };

  p.Horizontal.Invoke();
  SetUpMillingPlane();
  // The sliders start from a new body's shape; each change runs the hook, so the body ends with
  // exactly the sliders' values.
  const xMillingSubtractionParameters start;
  xChangeValue(p, p.Diameter, start.Diameter, &P::NotifyDiameterChanged);
  xChangeValue(p, p.FlatPercentage, start.FlatPercentage, &P::NotifyFlatPercentageChanged);
  xChangeValue(p, p.Depth, start.Depth, &P::NotifyDepthChanged);
  xChangeValue(p, p.Angle, start.Angle, &P::NotifyAngleChanged);
}

xCrownBridgeMillingSubtractionWidget::~xCrownBridgeMillingSubtractionWidget() {
  TurnCameraBack();
  // The editor's records refer to its points: they leave the history with it.
  editor.reset();
  preview.reset();
}

void xCrownBridgeMillingSubtractionWidget::SetUpMillingPlane() {
  x3DViewWidget* view = Main3DView();
  if (!view || !reconstruction) return;
  frame = reconstruction->ComputeMillingViewCamera(view->GetRenderer());
  if (!frame) return;
  body->SetDirection(frame->Direction);
  double focal[3];
  for (int i = 0; i < 3; ++i) focal[i] = frame->Position[i] + frame->Direction[i] * frame->Distance;
  // Depth along the viewing axis from the focal point: the nearest crown point sets the plane.
  double nearest = std::numeric_limits<float>::max();
  for (xMeshLabel* crown : reconstruction->GetResultMeshes()) {
    vtkNew<vtkPolyData> world;
    crown->GetWorldMesh(world);
    for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i) {
      double q[3];
      world->GetPoint(i, q);
      vtkMath::Subtract(q, focal, q);
      nearest = std::min(nearest, vtkMath::Dot(q, frame->Direction));
    }
  }
  for (int i = 0; i < 3; ++i) planeOrigin[i] = focal[i] + nearest * frame->Direction[i];
  editor->SetPlaneOrigin(planeOrigin);
  editor->SetPlaneNormal(frame->Direction);
  TurnCameraToFrame();
}

void xCrownBridgeMillingSubtractionWidget::TurnCameraToFrame() {
  x3DViewWidget* view = Main3DView();
  xAnimator* animator = GetAnimator();
  if (!view || !frame || !animator) return;
  if (!found) {
    // Kept before the first turn only: "Normal To Points" turns again from the milling view.
    vtkCamera* camera = view->GetCamera();
    auto setting = std::make_shared<xCameraSetting>();
    double focal[3];
    camera->GetPosition(setting->Position);
    camera->GetFocalPoint(focal);
    camera->GetViewUp(setting->ViewUp);
    for (int i = 0; i < 3; ++i) setting->Direction[i] = focal[i] - setting->Position[i];
    vtkMath::Normalize(setting->Direction);
    setting->Distance = camera->GetDistance();
    setting->ParallelScale = camera->GetParallelScale();
    found = std::move(setting);
  }
  animator->Add(std::make_unique<xCameraAnimation>(view->GetCamera(), TargetOf(*frame)));
}

void xCrownBridgeMillingSubtractionWidget::TurnCameraBack() const {
  x3DViewWidget* view = Main3DView();
  xAnimator* animator = GetAnimator();
  if (!view || !found || !animator) return;
  // Added after a turn that may still run, so it is the last to move the camera in every tick
  // and ends on the camera found.
  animator->Add(std::make_unique<xCameraAnimation>(view->GetCamera(), TargetOf(*found)));
}

void xCrownBridgeMillingSubtractionWidget::ApplyShape() {
  const xCrownBridgeMillingSubtractionParams& p = *params;
  body->SetParameters({p.Depth.GetValue(), p.Diameter.GetValue(), p.Angle.GetValue(), p.FlatPercentage.GetValue(),
                       kOuterOffset});
  RenderScene();
}

void xCrownBridgeMillingSubtractionWidget::Subtract() {
  if (body->GetOutputMesh()->GetNumberOfPolys() == 0) {
    vl::ShowOkMessage(vl::MessageKind::Critical, Tr("Error"), Tr("Milling mesh has to be defined first!"));
    return;
  }
  // The points join the crowns' undo group, so that one undo brings back both.  A failed
  // boolean changed no crown: the path stays for another try.
  if (reconstruction && reconstruction->SubtractMillingMesh(body->GetOutputMesh())) editor->ClearPoints(true);
  RenderScene();
}

bool xCrownBridgeMillingSubtractionWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  body->SetInteractive(true);
  return xWidget::OnLeftButtonDown(x, y, modifiers, view);
}

bool xCrownBridgeMillingSubtractionWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  const bool consumed = xWidget::OnLeftButtonUp(x, y, modifiers, view);
  body->SetInteractive(false);
  return consumed;
}

bool xCrownBridgeMillingSubtractionWidget::HitTest(int x, int y, int modifiers, xViewWidget* view, xWidgetHit* record) {
  return editor->HitTest(x, y, modifiers, view, record);
}

void xCrownBridgeMillingSubtractionWidget::OnViewEvent(xViewWidget* view, int code) {
  editor->OnViewEvent(view, code);
  preview->OnViewEvent(view, code);
}

std::vector<std::shared_ptr<xWidget>> xCrownBridgeMillingSubtractionWidget::GetSubTools() const { return {editor}; }
