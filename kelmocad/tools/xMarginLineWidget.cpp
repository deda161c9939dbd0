#include "xMarginLineWidget.h"

#include "MessageSink.h"
#include "xCADDefaults.h"
#include "xCADRuntime.h"
#include "xCurveWidget.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xLineSelection.h"
#include "xLoopSelfCrossing.h"
#include "xMarginLine.h"
#include "xMarginLineDetectionParams.h"
#include "xMarginLineDetectionWidget.h"
#include "xMarginLineModificationParams.h"
#include "xMarginPathTracer.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshSections.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xRunWithProgress.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <cstring>

namespace {

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

bool SamePoints(vtkPoints* a, vtkPoints* b) {
  const vtkIdType n = a ? a->GetNumberOfPoints() : 0;
  if (n != (b ? b->GetNumberOfPoints() : 0)) return false;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3], q[3];
    a->GetPoint(i, p);
    b->GetPoint(i, q);
    if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) return false;
  }
  return true;
}

// Resampled and put onto the surface, a line down a steep wall and back up may fold again where
// it did not before: such small folds go before the user starts correcting.  The curve through
// the points may still loop round a sharp turn they make there: a small fold of the curve loses
// the point nearest to it, which rounds the turn.
void CutSmallFolds(xCurveWidget& curve) {
  vtkNew<vtkPoints> unfolded;
  unfolded->DeepCopy(curve.GetControlPoints()->GetPoints());
  if (RemoveSmallLoopFolds(unfolded, xMarginLineDetectionWidget::kLargestFoldShare) > 0) curve.SetControlPoints(unfolded);
  for (int round = 0; round < 8; ++round) {
    vtkNew<vtkPoints> samples;
    samples->DeepCopy(curve.GetCurvePolyline()->GetPoints());
    double where[3];
    vtkPoints* points = curve.GetControlPoints()->GetPoints();
    if (points->GetNumberOfPoints() <= 4 || !LoopCrossesItself(samples, where) ||
        RemoveSmallLoopFolds(samples, xMarginLineDetectionWidget::kLargestFoldShare) == 0)
      return;
    vtkIdType nearest = 0;
    for (vtkIdType i = 1; i < points->GetNumberOfPoints(); ++i)
      if (vtkMath::Distance2BetweenPoints(points->GetPoint(i), where) <
          vtkMath::Distance2BetweenPoints(points->GetPoint(nearest), where))
        nearest = i;
    vtkNew<vtkPoints> kept;
    kept->SetDataTypeToFloat();
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
      if (i != nearest) kept->InsertNextPoint(points->GetPoint(i));
    curve.SetControlPoints(kept);
  }
}

}  // namespace

bool xMarginLineWidget::CanCreate(xObject* params) {
  return params && params->HasProperty("MarginLine") && params->HasProperty("MarginLineDetection");
}

xMarginLineWidget::xMarginLineWidget(xObject* bag) : xWidget(false), releaseContext(std::make_unique<QObject>()) {
  line = vl::cad::AddressFromParam<xMarginLine>(bag, "MarginLine");
  detection = vl::cad::AddressFromParam<xMarginPathTracer>(bag, "MarginLineDetection");
  intersectionLabel = vl::cad::AddressFromParam<xMeshLabel>(bag, "IntersectionLabel");
  // The seeds become model vertex ids of the detection's own mesh: its label is the model.
  model = detection ? &detection->GetModel() : vl::cad::AddressFromParam<xMeshLabel>(bag, "ModelLabel");
  phase = line && line->IsDefined() ? 1 : 0;
  BuildSubTool(false);
}

xMarginLineWidget::~xMarginLineWidget() {
  // What the user did stays in the record when the editor goes by other means than its buttons.
  if (line) {
    if (xMarginLineDetectionWidget* seeds = GetDetectionTool()) {
      ClearMesh(line->GetSeeds());
      vtkNew<vtkPoints> copy;
      copy->DeepCopy(seeds->GetSeeds()->GetPoints());
      line->GetSeeds()->SetPoints(copy);
      // A closed ring the user left for another tooth is the tooth's line, as "Correct margin
      // line" would make it: it shows, and the tooth opens in the correction again.  Only
      // "Finalize" cuts its patch.  "Cancel" keeps the seeds alone.
      if (!cancelled && seeds->HasResult()) CopyMesh(seeds->GetCurve(), line->GetLine(), true, false);
    } else if (GetCurveTool()) {
      StoreEditedCurve();
    }
  }
  subTool.reset();
  retired.clear();
}

xMarginLineDetectionWidget* xMarginLineWidget::GetDetectionTool() const {
  return dynamic_cast<xMarginLineDetectionWidget*>(subTool.get());
}

xCurveWidget* xMarginLineWidget::GetCurveTool() const { return dynamic_cast<xCurveWidget*>(subTool.get()); }

void xMarginLineWidget::StoreEditedCurve() {
  xCurveWidget* curve = GetCurveTool();
  if (!curve || !line) return;
  vtkPoints* edited = curve->GetControlPoints()->GetPoints();
  if (SamePoints(edited, curveAtStart) || SamePoints(edited, line->GetLine()->GetPoints())) return;
  vtkNew<vtkPoints> copy;
  copy->SetDataTypeToFloat();
  copy->DeepCopy(edited);
  ClearMesh(line->GetLine());
  line->GetLine()->SetPoints(copy);
  // The patch was cut from the former line: it no longer marks the margin as finished.
  ClearMesh(line->GetMarginMesh());
}

void xMarginLineWidget::BuildSubTool(bool notify) {
  std::shared_ptr<xWidget> tool;
  if (phase == 0) {
    auto seeds = std::make_shared<xMarginLineDetectionWidget>(model, line ? line->GetSeeds() : nullptr, detection);
    xMarginLineDetectionParams* params = seeds->GetParams();
    params->Back.OnInvoke = [this] { Back(); };
    params->NextIntersection.OnInvoke = [this] { Next(true); };
    params->Next.OnInvoke = [this] { Next(false); };
    params->NextIntersection.visible = intersectionLabel != nullptr;
    tool = std::move(seeds);
  } else if (model && line) {
    auto* params = new xMarginLineModificationParams;
    params->Back.OnInvoke = [this] { Back(); };
    params->Next.OnInvoke = [this] { Next(false); };
    auto curve = std::make_shared<xCurveWidget>(model->GetActor(), model, line->GetLine(), params,
                                                QObject::tr("Correct margin line"), false, true, true);
    CutSmallFolds(*curve);
    curveAtStart = vtkSmartPointer<vtkPoints>::New();
    curveAtStart->DeepCopy(curve->GetControlPoints()->GetPoints());
    tool = std::move(curve);
  }
  // The old sub-tool may be the one whose action runs now: it goes once control is back in the
  // event loop (or with the editor).
  if (subTool) {
    // Out of sight at once: its display goes with it only later.
    subTool->SetEnabled(false);
    retired.push_back(std::move(subTool));
    QTimer::singleShot(0, releaseContext.get(), [this] { retired.clear(); });
  }
  subTool = std::move(tool);
  if (!notify) return;
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
  UpdateViews();
}

void xMarginLineWidget::Message(const char* text) {
  xDocument* document = GetDocument();
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Warning;
  request.parent = document ? document->GetParentWidget() : nullptr;
  request.title = QCoreApplication::applicationName();
  request.text = QCoreApplication::translate("xMarginLineWidget", text);
  vl::ShowMessage(request);
}

void xMarginLineWidget::Back() {
  if (phase == 1) {
    if (line) line->ResetLineAndMarginMesh();
    phase = 0;
    BuildSubTool(true);
    return;
  }
  if (onComplete) {
    cancelled = true;
    // Last: the owner may retire the editor here.
    const std::function<void()> done = onComplete;
    done();
    return;
  }
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

bool xMarginLineWidget::DetectIntersection() {
  if (!intersectionLabel || !model || !model->GetMesh() || !line) return false;
  vtkNew<vtkPolyData> curve;
  RunTaskWithProgressDialog(
      [this, &curve] {
        vtkNew<vtkPolyData> other;
        intersectionLabel->GetWorldMesh(other);
        if (model->GetTransform()) TransformMesh(other, model->GetTransform(), true);
        ComputeIntersectionCurve(model->GetMesh(), other, curve);
        KeepLongestOrShortestLine(curve, false);
        if (model->GetTransform() && curve->GetPoints()) TransformMesh(curve, model->GetTransform(), false);
      },
      QObject::tr("Detect Intersection Curve"));
  if (curve->GetNumberOfLines() != 1) {
    Message("The algorithm was not able to detect an adequate intersection curve!");
    return false;
  }
  CopyMesh(curve, line->GetLine(), true, false);
  return true;
}

void xMarginLineWidget::ExtractMarginMesh() {
  if (!line) return;
  xCurveWidget* curve = GetCurveTool();
  if (curve) {
    vtkNew<vtkPoints> copy;
    copy->SetDataTypeToFloat();
    copy->DeepCopy(curve->GetControlPoints()->GetPoints());
    ClearMesh(line->GetLine());
    line->GetLine()->SetPoints(copy);
  }
  ClearMesh(line->GetMarginMesh());
  if (!model || !line->GetLine()->GetPoints()) return;
  RunTaskWithProgressDialog(
      [this] {
        vtkNew<vtkPoints> loop, used;
        loop->DeepCopy(line->GetLine()->GetPoints());
        vtkPolyData* patch = line->GetMarginMesh();
        model->CutInsideSplineLoop(loop, GetCADDefaults()->GetResampleDistance(), used, patch, 0.0f, 0, nullptr, 0,
                                   false, nullptr);
        if (patch->GetPoints() && patch->GetNumberOfPoints() > 0 && model->GetTransform())
          TransformMesh(patch, model->GetTransform(), false);
      },
      QObject::tr("Extract Margin Line"));
}

void xMarginLineWidget::Next(bool fromIntersection) {
  const unsigned before = phase;
  if (phase == 1) {
    // A line that folds over itself cuts a patch of pieces that the crown's and abutment's
    // booleans refuse much later, far from the cause: it is refused here, where it can be mended.
    // The place is marked: a crossing is often too small to find by eye.
    double where[3];
    if (xCurveWidget* curve = GetCurveTool(); curve && LoopCrossesItself(curve->GetCurvePolyline()->GetPoints(), where)) {
      curve->MarkPlace(where);
      Message("The margin line crosses itself where it is marked: correct it there, then finalize again.");
      UpdateViews();
      return;
    }
    ExtractMarginMesh();
    // An empty patch leaves the tooth without margin, and the step would later refuse without
    // saying which tooth: the line stays in correction and the user is told at once.
    if (line && !line->HasMarginMesh()) {
      Message("The margin line encloses no part of the model: correct it, then finalize again.");
      UpdateViews();
      return;
    }
    if (onComplete) {
      const std::function<void()> done = onComplete;
      done();
    }
    return;
  }
  if (fromIntersection) {
    if (DetectIntersection()) phase = 1;
  } else {
    xMarginLineDetectionWidget* seeds = GetDetectionTool();
    if (seeds && line && seeds->HasResult()) {
      ClearMesh(line->GetSeeds());
      vtkNew<vtkPoints> copy;
      copy->DeepCopy(seeds->GetSeeds()->GetPoints());
      line->GetSeeds()->SetPoints(copy);
      CopyMesh(seeds->GetCurve(), line->GetLine(), true, false);
      phase = 1;
    } else {
      Message("Margin line has to be detected first!");
    }
  }
  if (phase != before)
    BuildSubTool(true);
  else
    UpdateViews();
}

xUndo* xMarginLineWidget::GetUndoOwner() { return subTool ? subTool->GetUndoOwner() : this; }

bool xMarginLineWidget::OnKeyPress(const char* keySymbol, int modifiers, xViewWidget* view) {
  if (keySymbol && (!std::strcmp(keySymbol, "Return") || !std::strcmp(keySymbol, "KP_Enter"))) {
    Next(false);
    return true;
  }
  return xWidget::OnKeyPress(keySymbol, modifiers, view);
}

QString xMarginLineWidget::GetTitle() const {
  return subTool ? subTool->GetTitle() : QObject::tr("Margin line");
}

xWidget::ParameterList xMarginLineWidget::GetParameterObjects() const {
  return subTool ? subTool->GetParameterObjects() : ParameterList{};
}

void xMarginLineWidget::OnViewEvent(xViewWidget* view, int code) {
  if (const std::shared_ptr<xWidget> tool = subTool) tool->OnViewEvent(view, code);
}
