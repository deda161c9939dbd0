#include "xMarginLineWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMarginDisplayMeshes.h"
#include "xMarginLine.h"
#include "xMarginLineDetectionParams.h"
#include "xMarginPathTracer.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xPicker.h"
#include "xMeshAccess.h"
#include "xReconstructionParam.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>

#include <QObject>

#include <cmath>
#include <cstring>

namespace {

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

xMarginLineWidget::xMarginLineWidget(xObject* bag)
    : xWidget(false),
      params(std::make_unique<xMarginLineDetectionParams>()),
      picker(std::make_unique<xPicker>()),
      preview(vtkSmartPointer<vtkPolyData>::New()) {
  line = vl::cad::AddressFromParam<xMarginLine>(bag, "MarginLine");
  detection = vl::cad::AddressFromParam<xMarginPathTracer>(bag, "MarginLineDetection");
  model = vl::cad::AddressFromParam<xMeshLabel>(bag, "ModelLabel");
  if (detection && detection->GetWeightedMesh()->GetNumberOfPoints() > 0) {
    locator = vtkSmartPointer<vtkStaticPointLocator>::New();
    locator->SetDataSet(detection->GetWeightedMesh());
    locator->BuildLocator();
  }
  if (model && model->GetActor()) picker->AddActor(model->GetActor(), model);
  // Detection from an intersection needs a crown to intersect with; not offered here.
  params->NextIntersection.visible = false;
  params->Back.OnInvoke = [this] {
    ClearPoints();
    Render();
  };
  params->Next.OnInvoke = [this] { CloseLine(); };

  previewActor = MakePreviewActor(preview);
}

xMarginLineWidget::~xMarginLineWidget() {
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(previewActor);
}

void xMarginLineWidget::ToWorld(vtkIdType id, double out[3]) const {
  double local[3];
  detection->GetWeightedMesh()->GetPoint(id, local);
  if (model && model->GetTransform())
    model->GetTransform()->TransformPoint(local, out);
  else
    for (int k = 0; k < 3; ++k) out[k] = local[k];
}

bool xMarginLineWidget::AddPoint(const double world[3]) {
  if (!locator) return false;
  double local[3] = {world[0], world[1], world[2]};
  if (model && model->GetTransformInv()) model->GetTransformInv()->TransformPoint(world, local);
  const vtkIdType id = locator->FindClosestPoint(local);
  if (id < 0) return false;
  if (!controlIds.empty()) {
    if (id == controlIds.back()) return false;
    vtkNew<vtkPoints> unused;
    detection->TracePath({controlIds.back(), id}, unused);
    // The traced stretch runs from the last click on, without the new one.
    std::vector<vtkIdType> forward = detection->GetPath();
    if (forward.empty()) forward = {controlIds.back()};
    forward.push_back(id);
    segments.push_back(std::move(forward));
  }
  controlIds.push_back(id);
  UpdatePreview();
  return true;
}

void xMarginLineWidget::RemoveLastPoint() {
  if (controlIds.empty()) return;
  controlIds.pop_back();
  if (!segments.empty() && segments.size() >= controlIds.size()) segments.pop_back();
  UpdatePreview();
}

void xMarginLineWidget::ClearPoints() {
  controlIds.clear();
  segments.clear();
  UpdatePreview();
}

std::vector<std::array<double, 3>> xMarginLineWidget::GetPathPoints() const {
  std::vector<std::array<double, 3>> points;
  if (!detection || controlIds.empty()) return points;
  std::array<double, 3> p{};
  ToWorld(controlIds.front(), p.data());
  points.push_back(p);
  for (const auto& segment : segments)
    for (size_t k = 1; k < segment.size(); ++k) {
      ToWorld(segment[k], p.data());
      points.push_back(p);
    }
  return points;
}

bool xMarginLineWidget::CloseLine() {
  if (!line || !detection || controlIds.size() < 3) return false;
  // The finished line: the clicks traced round the crests back to the first one, each stretch
  // kept off the vertices of those before it (the model's own vertices; the resampled and
  // smoothed line of Trace is the detection sub-tool's).
  std::vector<vtkIdType> clicks = controlIds;
  clicks.push_back(controlIds.front());
  vtkNew<vtkPoints> traced;
  detection->TracePath(clicks, traced);
  std::vector<std::array<double, 3>> loop;
  for (vtkIdType i = 0; i < traced->GetNumberOfPoints(); ++i) {
    std::array<double, 3> p{};
    traced->GetPoint(i, p.data());
    loop.push_back(p);
  }
  if (loop.empty()) loop = GetPathPoints();

  // The clicks are the seeds, in loop order; the traced loop is the line and, until the patch
  // is cut, also marks the margin as finished.
  vtkNew<vtkPoints> clicked;
  for (vtkIdType id : controlIds) {
    double p[3];
    ToWorld(id, p);
    clicked->InsertNextPoint(p);
  }
  ClearMesh(line->GetSeeds());
  line->GetSeeds()->SetPoints(clicked);
  std::vector<Vec3f> loopPoints;
  for (const auto& p : loop) loopPoints.push_back({float(p[0]), float(p[1]), float(p[2])});
  line->SetLinePoints(loopPoints);
  line->SetMarginMeshPoints(loopPoints);
  controlIds.clear();
  segments.clear();
  UpdatePreview();
  // Last: the owner may retire the editor here.
  if (onComplete) onComplete();
  return true;
}

void xMarginLineWidget::UpdatePreview() {
  std::vector<Vec3f> points;
  for (const auto& p : GetPathPoints()) points.push_back({float(p[0]), float(p[1]), float(p[2])});
  if (points.size() == 1) {
    // One point: a short stub so that the click shows.
    Vec3f q = points.front();
    q[2] += 0.05f;
    points.push_back(q);
  }
  BuildLoopTube(points, 1.5 * kMarginTubeRadius, preview);
  preview->Modified();
}

bool xMarginLineWidget::PickOnModel(int x, int y, xViewWidget* view, double world[3]) {
  if (picker->GetPickableCount() > 0) {
    if (picker->Pick(x, y, view) < 0) return false;
    picker->GetPickPosition(world);
    return true;
  }
  // Without the model's label (a panel passes only the line and the detection data) the scene's
  // point under the pointer counts when it lies on the detection mesh.
  xInputMode* mode = GetInputMode();
  xWidget* pick = mode ? mode->GetPickWidget() : nullptr;
  if (!pick) return false;
  pick->PickPoint(x, y, world, view);
  double local[3] = {world[0], world[1], world[2]};
  if (model && model->GetTransformInv()) model->GetTransformInv()->TransformPoint(world, local);
  const vtkIdType id = locator->FindClosestPoint(local);
  if (id < 0) return false;
  double nearest[3];
  detection->GetWeightedMesh()->GetPoint(id, nearest);
  return vtkMath::Distance2BetweenPoints(local, nearest) <= kOnMeshDistance * kOnMeshDistance;
}

bool xMarginLineWidget::OnLeftButtonDown(int x, int y, int, xViewWidget* view) {
  leftPressed = true;
  if (!view || view->GetKind() != 0 || !locator) return false;
  double world[3];
  if (!PickOnModel(x, y, view, world)) return false;
  if (controlIds.size() >= 3) {
    double first[3], display[3];
    ToWorld(controlIds.front(), first);
    view->WorldToDisplay(first, display);
    if (std::hypot(display[0] - x, display[1] - y) <= kCloseDistance) {
      CloseLine();
      return true;
    }
  }
  if (AddPoint(world)) Render();
  return true;
}

bool xMarginLineWidget::OnKeyPress(const char* keySymbol, int, xViewWidget*) {
  if (!keySymbol) return false;
  if (!std::strcmp(keySymbol, "Return") || !std::strcmp(keySymbol, "KP_Enter")) return CloseLine();
  if (!std::strcmp(keySymbol, "BackSpace")) {
    RemoveLastPoint();
    Render();
    return true;
  }
  if (!std::strcmp(keySymbol, "Escape")) {
    ClearPoints();
    Render();
    return true;
  }
  return false;
}

QString xMarginLineWidget::GetTitle() const { return QObject::tr("Margin line"); }

xWidget::ParameterList xMarginLineWidget::GetParameterObjects() const { return {{GetTitle(), params.get()}}; }

void xMarginLineWidget::OnViewEvent(xViewWidget* view, int code) {
  if (view && view->GetKind() == 0 && (code == kViewShown || code == kViewUpdated)) view->AddPropPlain(previewActor, 0);
}
