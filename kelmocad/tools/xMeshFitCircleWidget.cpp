#include "xMeshFitCircleWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xMarginDisplayMeshes.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xObject.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkCellLocator.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <Eigen/Dense>

#include <QObject>

#include <cmath>
#include <cstring>

namespace {

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

xMeshFitCircleWidget::xMeshFitCircleWidget(xObject* params)
    : xWidget(false), picker(std::make_unique<xPicker>()), preview(vtkSmartPointer<vtkPolyData>::New()) {
  line = vl::cad::AddressFromParam<xMarginLine>(params, "MarginLine");
  model = vl::cad::AddressFromParam<xMeshLabel>(params, "ModelLabel");
  if (model && model->GetMesh() && model->GetMesh()->GetNumberOfCells() > 0) {
    locator = vtkSmartPointer<vtkCellLocator>::New();
    locator->SetDataSet(model->GetMesh());
    locator->BuildLocator();
  }
  if (model && model->GetActor()) picker->AddActor(model->GetActor(), model);
  previewActor = MakePreviewActor(preview);
}

xMeshFitCircleWidget::~xMeshFitCircleWidget() {
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(previewActor);
}

bool xMeshFitCircleWidget::AddPoint(const double world[3]) {
  points.push_back({world[0], world[1], world[2]});
  const bool written = Fit();
  UpdatePreview();
  return written;
}

void xMeshFitCircleWidget::RemoveLastPoint() {
  if (points.empty()) return;
  points.pop_back();
  Fit();
  UpdatePreview();
}

bool xMeshFitCircleWidget::Fit() {
  if (!line || !locator) return false;
  const std::optional<xFittedCircle> circle = FitCircle(points);
  if (!circle) return false;
  const Eigen::Vector3d c(circle->centre.data()), n(circle->normal.data());
  Eigen::Vector3d u = n.unitOrthogonal();
  const Eigen::Vector3d v = n.cross(u);
  std::vector<Vec3f> samples;
  for (int i = 0; i < kSamples; ++i) {
    const double t = 2.0 * M_PI * i / kSamples;
    const Eigen::Vector3d p = c + circle->radius * (std::cos(t) * u + std::sin(t) * v);
    double world[3] = {p.x(), p.y(), p.z()}, local[3] = {p.x(), p.y(), p.z()};
    if (model->GetTransformInv()) model->GetTransformInv()->TransformPoint(world, local);
    double closest[3], distance2 = 0.0;
    vtkIdType cell = -1;
    int sub = 0;
    locator->FindClosestPoint(local, closest, cell, sub, distance2);
    if (cell < 0) continue;
    double placed[3] = {closest[0], closest[1], closest[2]};
    if (model->GetTransform()) model->GetTransform()->TransformPoint(closest, placed);
    samples.push_back({float(placed[0]), float(placed[1]), float(placed[2])});
  }
  if (samples.size() < 3) return false;
  // The fitted circle is the line: its centre is the circle's, not the clicks'.
  line->SetLinePoints(samples);
  line->SetMarginMeshPoints(samples);
  line->SetRadius(float(circle->radius));
  // The circle's frame: z its axis on the side of the model's own z, x the model's x laid into
  // the circle's plane, the origin its centre.
  double z[3] = {n.x(), n.y(), n.z()}, modelZ[3] = {0, 0, 1}, x[3] = {1, 0, 0};
  if (model->GetTransform()) {
    model->GetTransform()->TransformVector(modelZ, modelZ);
    model->GetTransform()->TransformVector(x, x);
  }
  if (vtkMath::Dot(z, modelZ) < 0)
    for (double& v : z) v = -v;
  const double along = vtkMath::Dot(x, z);
  for (int a = 0; a < 3; ++a) x[a] -= along * z[a];
  if (vtkMath::Normalize(x) == 0.0) vtkMath::Perpendiculars(z, x, nullptr, 0.0);
  vtkNew<vtkTransform> frame;
  AlignZAndXAxes(frame, z, x);
  frame->Translate(circle->centre.data());
  line->SetTransform(frame);
  return true;
}

void xMeshFitCircleWidget::UpdatePreview() {
  std::vector<Vec3f> shown;
  if (line && points.size() >= 3) shown = line->GetLinePoints();
  BuildLoopTube(shown, 1.5 * kMarginTubeRadius, preview);
  preview->Modified();
}

bool xMeshFitCircleWidget::OnLeftButtonDown(int x, int y, int, xViewWidget* view) {
  leftPressed = true;
  if (!view || view->GetKind() != 0 || !locator || picker->Pick(x, y, view) < 0) return false;
  double world[3];
  picker->GetPickPosition(world);
  // A new fit is a changed margin: an update lets the host show it and place its label at once.
  if (AddPoint(world)) {
    if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
  } else {
    Render();
  }
  return true;
}

bool xMeshFitCircleWidget::OnKeyPress(const char* keySymbol, int, xViewWidget*) {
  if (!keySymbol) return false;
  if (!std::strcmp(keySymbol, "Return") || !std::strcmp(keySymbol, "KP_Enter")) {
    if (!line || !line->HasMarginMesh()) return false;
    points.clear();
    UpdatePreview();
    // Last: the owner may move on to another tooth here.
    if (onComplete) onComplete();
    return true;
  }
  if (!std::strcmp(keySymbol, "BackSpace")) {
    RemoveLastPoint();
    Render();
    return true;
  }
  if (!std::strcmp(keySymbol, "Escape")) {
    points.clear();
    UpdatePreview();
    Render();
    return true;
  }
  return false;
}

QString xMeshFitCircleWidget::GetTitle() const { return QObject::tr("Fit Circle"); }

void xMeshFitCircleWidget::OnViewEvent(xViewWidget* view, int code) {
  if (view && view->GetKind() == 0 && (code == kViewShown || code == kViewUpdated)) view->AddPropPlain(previewActor, 0);
}
