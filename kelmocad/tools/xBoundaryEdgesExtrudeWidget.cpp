#include "xBoundaryEdgesExtrudeWidget.h"

#include "x3DMeshRepresentation.h"
#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xLineSelection.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xModelReconstruction.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xViewLayout.h"
#include "x3DViewWidget.h"

#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cfloat>
#include <cmath>
#include <vector>

xBoundaryEdgesExtrudeWidget::xBoundaryEdgesExtrudeWidget(xObject* params) : xWidget(true) {
  reconstruction = dynamic_cast<xModelReconstruction*>(vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"));
  xBoundaryEdgesExtrudeParams& p = *boundaryEdgesExtrudeParams;
  if (!reconstruction) return;
  label = reconstruction->GetModel();
  extrusionMesh = reconstruction->GetMesh(0);
  shellMesh = reconstruction->GetMesh(1);
  BuildRing();
  if (label && ringSize > 0) {
    const std::array<float, 4> colour = label->GetColor();
    extrusionPreview = std::make_unique<x3DMeshRepresentation>(extrusionMesh, colour.data(), 0.5f, label->GetTransform(), false, 1.f);
    shellPreview = std::make_unique<x3DMeshRepresentation>(shellMesh, colour.data(), 0.5f, label->GetTransform(), false, 1.f);
  }
  p.Shell.Set(reconstruction->Shell);
  p.ExtrusionHeight.Set(reconstruction->GetExtrusionHeight());
  p.ResetExtrudeDirection.OnInvoke = [this] {
    ResetDirection();
    UpdateExtrusion();
    UpdateShell();
    RenderViews();
  };
  p.SetExtrudeDirectionFromView.OnInvoke = [this] {
    SetDirectionFromView();
    UpdateExtrusion();
    UpdateShell();
    RenderViews();
  };
  p.ShellThickness.OnChanged = [this](float value, float) { reconstruction->SetShellThickness(value); };
  p.Shell.OnChanged = [this](bool on, bool) { reconstruction->Shell = on; };
  p.ShellThickness.Set(reconstruction->GetShellThickness());
  p.ExtrusionHeight.OnChanged = [this](float value, float) {
    reconstruction->SetExtrusionHeight(value);
    UpdateExtrusion();
    UpdateShell();
    RenderViews();
  };
  ResetDirection();
  UpdateExtrusion();
  UpdateShell();
}

xBoundaryEdgesExtrudeWidget::~xBoundaryEdgesExtrudeWidget() {
  xBoundaryEdgesExtrudeParams& p = *boundaryEdgesExtrudeParams;
  p.ResetExtrudeDirection.OnInvoke = nullptr;
  p.SetExtrudeDirectionFromView.OnInvoke = nullptr;
  p.ShellThickness.OnChanged = nullptr;
  p.Shell.OnChanged = nullptr;
  p.ExtrusionHeight.OnChanged = nullptr;
}

vtkIdType xBoundaryEdgesExtrudeWidget::GetRingSize() const { return ringSize; }

void xBoundaryEdgesExtrudeWidget::RenderViews() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

void xBoundaryEdgesExtrudeWidget::OnViewEvent(xViewWidget* view, int code) {
  if (extrusionPreview) extrusionPreview->OnViewEvent(view, code);
  if (shellPreview) shellPreview->OnViewEvent(view, code);
}

void xBoundaryEdgesExtrudeWidget::BuildRing() {
  ringSize = 0;
  if (!label || !label->GetMesh() || !extrusionMesh || !shellMesh) return;
  vtkNew<vtkPolyData> loops;
  ExtractBoundaryLoops(label->GetMesh(), loops);
  if (!loops->GetLines() || loops->GetNumberOfLines() == 0) return;
  KeepLongestOrShortestLine(loops, false);
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  loops->GetLines()->InitTraversal();
  if (!loops->GetLines()->GetNextCell(count, ids) || count < 3) return;
  std::vector<vtkIdType> ring(ids, ids + count);
  if (ring.front() == ring.back()) ring.pop_back();
  const vtkIdType n = vtkIdType(ring.size());
  if (n < 3) return;
  // The border ring, then the base ring (placed by UpdateExtrusion), and the band between them.
  vtkNew<vtkPoints> points;
  points->SetNumberOfPoints(2 * n);
  for (vtkIdType i = 0; i < n; ++i) {
    points->SetPoint(i, loops->GetPoint(ring[size_t(i)]));
    points->SetPoint(n + i, loops->GetPoint(ring[size_t(i)]));
  }
  vtkNew<vtkCellArray> band;
  for (vtkIdType i = 0; i < n; ++i) {
    const vtkIdType j = (i + 1) % n;
    const vtkIdType first[3] = {i, n + i, j}, second[3] = {j, n + i, n + j};
    band->InsertNextCell(3, first);
    band->InsertNextCell(3, second);
  }
  extrusionMesh->Initialize();
  extrusionMesh->SetPoints(points);
  extrusionMesh->SetPolys(band);
  vtkNew<vtkPoints> shellPoints;
  shellPoints->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) shellPoints->SetPoint(i, points->GetPoint(n + i));
  vtkNew<vtkCellArray> shellRing;
  shellRing->InsertNextCell(n + 1);
  for (vtkIdType i = 0; i <= n; ++i) shellRing->InsertCellPoint(i % n);
  shellMesh->Initialize();
  shellMesh->SetPoints(shellPoints);
  shellMesh->SetLines(shellRing);
  ringSize = n;
}

void xBoundaryEdgesExtrudeWidget::SetDirection(const double unit[3]) {
  double d[3] = {unit[0], unit[1], unit[2]};
  if (vtkMath::Normalize(d) == 0.0) return;
  direction = {d[0], d[1], d[2]};
}

void xBoundaryEdgesExtrudeWidget::ResetDirection() {
  if (ringSize == 0) return;
  // The ring's plane normal (Newell) and centre, in the world, turned away from the model.
  vtkPoints* points = extrusionMesh->GetPoints();
  vtkTransform* toWorld = label->GetTransform();
  std::vector<std::array<double, 3>> world(static_cast<size_t>(ringSize));
  double centre[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < ringSize; ++i) {
    toWorld->TransformPoint(points->GetPoint(i), world[size_t(i)].data());
    for (int c = 0; c < 3; ++c) centre[c] += world[size_t(i)][size_t(c)] / double(ringSize);
  }
  for (size_t i = 0; i < world.size(); ++i) {
    const auto& a = world[i];
    const auto& b = world[(i + 1) % world.size()];
    normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
    normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
    normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  double bounds[6], middle[3], local[3];
  label->GetMesh()->GetBounds(bounds);
  for (int c = 0; c < 3; ++c) local[c] = 0.5 * (bounds[2 * c] + bounds[2 * c + 1]);
  toWorld->TransformPoint(local, middle);
  const double away[3] = {centre[0] - middle[0], centre[1] - middle[1], centre[2] - middle[2]};
  if (vtkMath::Normalize(normal) == 0.0) {
    SetDirection(away);
  } else {
    if (vtkMath::Dot(normal, away) < 0) vtkMath::MultiplyScalar(normal, -1.0);
    SetDirection(normal);
  }
  base = {centre[0], centre[1], centre[2]};
}

void xBoundaryEdgesExtrudeWidget::SetDirectionFromView() {
  xViewLayout* layout = GetViewLayout();
  xViewWidget* view = layout ? static_cast<xViewWidget*>(layout->Get3DView()) : nullptr;
  vtkCamera* camera = view ? view->GetCamera() : nullptr;
  if (!camera) return;
  SetDirection(camera->GetDirectionOfProjection());
}

void xBoundaryEdgesExtrudeWidget::UpdateExtrusion() {
  if (ringSize == 0) return;
  const double h = boundaryEdgesExtrudeParams->ExtrusionHeight.GetValue();
  double d[3], tip[3], t[3];
  label->GetTransformInv()->TransformVector(direction.data(), d);
  if (vtkMath::Normalize(d) == 0.0) return;
  for (int c = 0; c < 3; ++c) tip[c] = base[size_t(c)] + arrowLength * direction[size_t(c)];
  label->GetTransformInv()->TransformPoint(tip, t);
  const double far[3] = {t[0] + 1000 * d[0], t[1] + 1000 * d[1], t[2] + 1000 * d[2]};
  vtkPoints* points = extrusionMesh->GetPoints();
  // Kept in double until the base is placed: the far plane is 1000 away, beyond float's reach.
  std::vector<std::array<double, 3>> projected(static_cast<size_t>(ringSize));
  double nearest = DBL_MAX;
  for (vtkIdType i = 0; i < ringSize; ++i) {
    double p[3];
    points->GetPoint(i, p);
    vtkPlane::ProjectPoint(p, far, d, projected[size_t(i)].data());
    nearest = std::min(nearest, vtkMath::Distance2BetweenPoints(p, projected[size_t(i)].data()));
  }
  const double s = std::sqrt(nearest) - h;
  for (vtkIdType i = 0; i < ringSize; ++i) {
    const auto& q = projected[size_t(i)];
    points->SetPoint(ringSize + i, q[0] - s * d[0], q[1] - s * d[1], q[2] - s * d[2]);
  }
  points->Modified();
  extrusionMesh->Modified();
}

void xBoundaryEdgesExtrudeWidget::UpdateShell() {
  if (ringSize == 0 || shellMesh->GetNumberOfPoints() < ringSize) return;
  for (vtkIdType i = 0; i < ringSize; ++i) shellMesh->GetPoints()->SetPoint(i, extrusionMesh->GetPoint(ringSize + i));
  shellMesh->GetPoints()->Modified();
  shellMesh->Modified();
}
