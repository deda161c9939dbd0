#include "xMeshCutBySplineWidget.h"

#include "MessageSink.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCurveWidget.h"
#include "xCutSelection.h"
#include "xInputMode.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshLabelUpdateUndo.h"
#include "xParametricSpline.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"
#include "xViewLayout.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <string>

xMeshCutBySplineWidget::xMeshCutBySplineWidget(xObject* params, bool undo) : xWidget(undo) {
  meshLabel = vl::cad::ObjectFromParam<xMeshLabel>(params, "MeshLabel");
  boundaryEdgesStraightenParams->Apply.OnInvoke = [this] { Apply(); };
  meshCutBySplineParams->ClearCurve.OnInvoke = [this] {
    if (curve) curve->Reset();
  };
  if (meshLabel) {
    curve = std::make_shared<xCurveWidget>(meshLabel->GetActor(), meshLabel, nullptr, nullptr, QString(), false, true,
                                           false);
    curve->SetClosingEnabled(false);
    curve->SetScale(4.0);
  }
}

xMeshCutBySplineWidget::~xMeshCutBySplineWidget() {
  boundaryEdgesStraightenParams->Apply.OnInvoke = nullptr;
  meshCutBySplineParams->ClearCurve.OnInvoke = nullptr;
}

std::vector<std::shared_ptr<xWidget>> xMeshCutBySplineWidget::GetSubTools() const {
  if (!curve) return {};
  return {curve};
}

void xMeshCutBySplineWidget::OnViewEvent(xViewWidget* view, int code) {
  if (curve) curve->OnViewEvent(view, code);
}

void xMeshCutBySplineWidget::Apply() {
  if (!curve || curve->GetControlPoints()->GetNumberOfPoints() <= 2) {
    vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Warning"), QObject::tr("At least three points have to be defined!"));
    return;
  }
  CutModel();
  if (finished) {
    finished();
  } else if (xInputMode* mode = GetInputMode()) {
    mode->EndToolLater();
  }
}

bool xMeshCutBySplineWidget::CutModel() {
  vtkPoints* controls = curve->GetControlPoints()->GetPoints();
  const vtkIdType n = controls->GetNumberOfPoints();
  // The path through the mesh vertices nearest to the control points, closed by the first again.
  std::vector<vtkIdType> ids;
  for (vtkIdType i = 0; i < n; ++i) ids.push_back(meshLabel->FindClosestPoint(controls->GetPoint(i), true));
  ids.push_back(ids.front());
  if (xCADLog* log = GetCADLog()) {
    log->Write("xMeshCutBySplineWidget", false);
    log->Write("\tpPathIds.clear();", false);
    for (const vtkIdType id : ids) log->Write("\tpPathIds.push_back(" + std::to_string(id) + ");", false);
  }
  // The closed Kochanek spline through those vertices, sampled densely, in the mesh's frame.
  vtkNew<vtkPoints> through;
  for (size_t i = 0; i + 1 < ids.size(); ++i) {
    if (ids[i] < 0) continue;
    double world[3];
    meshLabel->GetClosestWorldPoint(controls->GetPoint(vtkIdType(i)), world);
    through->InsertNextPoint(world);
  }
  vtkNew<xParametricSpline> spline;
  spline->SetSplineType(xCurveWidget::kSplineKind);
  spline->ClosedOn();
  spline->SetPoints(through);
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  const vtkIdType samples = 11 * through->GetNumberOfPoints();
  for (vtkIdType i = 0; i < samples; ++i) {
    double u[3] = {double(i) / double(samples), 0, 0}, p[3], du[9], local[3];
    spline->Evaluate(u, p, du);
    meshLabel->GetTransformInv()->TransformPoint(p, local);
    loop->InsertNextPoint(local);
  }
  vtkNew<vtkPolyData> result, rest;
  xCutSelection cut(meshLabel->GetMesh(), result, rest, loop, 0);
  const bool cutDone = through->GetNumberOfPoints() >= 3 && cut.CutMeshInsideLoop(false);
  vtkNew<vtkPolyData> cleaned;
  if (cutDone && result->GetNumberOfPolys() > 0) {
    TransformMesh(result, meshLabel->GetTransform(), false);
    CleanMesh(result, cleaned, false, false, true, "Mesh Clean");
  }
  if (cleaned->GetNumberOfPolys() == 0) {
    // A cut that keeps nothing would replace the model by an empty mesh: keep the model.
    vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Warning"),
                      QObject::tr("The curve does not cut the model into two parts; the model is kept."));
    return false;
  }
  auto* record = new xMeshLabelUpdateUndo(meshLabel, cleaned);
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndoGroup(meshLabel, record, "Cut Model", 1);
  else
    delete record;
  return true;
}
