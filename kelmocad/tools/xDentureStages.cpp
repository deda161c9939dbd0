/*
 * Turns a denture's stored record into the sub-tool of one step and connects the panel's hooks to
 * that record or to the owner's actions. Stored values are loaded before the hooks are installed,
 * so loading runs none of them. The base step keeps its edits in the panel until "Generate Base"
 * passes them on, while the finishing step writes each accepted change to the record at once. In
 * both, the widget takes ownership of the parameter object, and the raw pointers kept in the hooks
 * count on that.
 */
#include "xDentureStages.h"

#include "MessageSink.h"
#include "xCurveWidget.h"
#include "xCurvesModifyWidget.h"
#include "xDenture.h"
#include "xDentureBaseParams.h"
#include "xDentureFinalizeParams.h"
#include "xDentureParameters.h"
#include "xDocumentState.h"
#include "xCADRuntime.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xParamChange.h"
#include "xParamsWidget.h"
#include "xToothInfo.h"

#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <QCoreApplication>

#include <algorithm>

namespace vl::cad {

namespace {

constexpr double kCurveScale = 5.0;

// Texts are looked up under the context "xDentureWidget", although free functions use them; a
// translation filed under another context is not found.
QString Tr(const char* text) { return QCoreApplication::translate("xDentureWidget", text); }

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

// Only "Delete Base" is shown; written directly, as the panel is built after this.
void ShowOnlyDelete(xDentureBaseParams& p) {
  // The element type is spelled out so that pointers to different parameter classes can share one
  // list through their flags base.
  for (xParamFlags* flag : std::initializer_list<xParamFlags*>{&p.Offset, &p.Thickness, &p.GingivaExtension,
                                                               &p.GingivaThickness, &p.GingivaSmoothness,
                                                               &p.ClearContour, &p.GenerateBase})
    flag->visible = false;
  p.DeleteBase.visible = true;
}

// BaseRecord is the reverse of this function. A field added to one has to be added to the other,
// or its edited value would not reach the new base.
void LoadBaseValues(xDentureBaseParams& p, const xDentureParameters& values) {
  using P = xDentureBaseParams;
  xChangeValue(p, p.Offset, values.Offset, &P::NotifyOffsetChanged);
  xChangeValue(p, p.Thickness, values.Thickness, &P::NotifyThicknessChanged);
  xChangeValue(p, p.GingivaExtension, values.GingivaExtension, &P::NotifyGingivaExtensionChanged);
  xChangeValue(p, p.GingivaThickness, values.GingivaThickness, &P::NotifyGingivaThicknessChanged);
  xChangeValue(p, p.GingivaSmoothness, values.GingivaSmoothness, &P::NotifyGingivaSmoothnessChanged);
}

// A record of the defaults with the base step's five values.
xDentureParameters BaseRecord(const xDentureBaseParams& p) {
  xDentureParameters values;
  values.Offset = p.Offset.GetValue();
  values.Thickness = p.Thickness.GetValue();
  values.GingivaExtension = p.GingivaExtension.GetValue();
  values.GingivaThickness = p.GingivaThickness.GetValue();
  values.GingivaSmoothness = p.GingivaSmoothness.GetValue();
  return values;
}

}  // namespace

// The test for an existing base comes first, so the delete panel works without a model. Null is
// returned only when an outline has to be drawn and there is no model for it.
std::shared_ptr<xWidget> MakeDentureBaseStage(xDenture& denture, bool hasBase, const QString& title,
                                              DentureBaseActions actions) {
  auto params = std::make_unique<xDentureBaseParams>();
  // Stays usable after release() empties the unique_ptr, as the object itself does not move; from
  // then on it lives as long as the widget that took it.
  xDentureBaseParams* p = params.get();
  if (hasBase) {
    ShowOnlyDelete(*p);
    // The actions are copied into the hook because the argument is gone by the time the button is
    // pressed. Each may be empty and is tested before its call; Rebuild comes last so that the new
    // stage is chosen after the deletion.
    p->DeleteBase.OnInvoke = [actions] {
      if (actions.Delete) actions.Delete();
      if (actions.Rebuild) actions.Rebuild();
    };
    return std::make_shared<xParamsWidget>(title, params.release());
  }
  // Checked while params still owns the parameter object, so the early return frees it.
  xMeshLabel* model = denture.GetModel();
  if (!model) {
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning"), Tr("The denture base needs the model of its jaw!"));
    return nullptr;
  }
  auto curve = std::make_shared<xCurveWidget>(model->GetActor(), model, nullptr, params.release(), title, false, false,
                                              true);
  curve->SetScale(kCurveScale);
  curve->SetClosingEnabled(false);
  // GetBaseContour has to return an object even when no outline is stored, as it is used without a
  // null test; with 0 points in it the curve is left as constructed.
  if (denture.GetBaseContour()->GetNumberOfPoints() > 0) curve->SetControlPoints(denture.GetBaseContour());
  p->DeleteBase.visible = false;
  LoadBaseValues(*p, denture.GetParameters());
  // A plain pointer is captured on purpose: a shared_ptr inside a hook that the curve itself owns
  // would form a cycle, and the curve would never be freed.
  xCurveWidget* drawn = curve.get();  // the curve owns the parameters, and so their hooks
  p->ClearContour.OnInvoke = [drawn] {
    drawn->Reset();
    Render();
  };
  xDenture* record = &denture;  // owned by the reconstruction, which outlives its panels
  p->GenerateBase.OnInvoke = [drawn, p, actions, record] {
    vtkPoints* outline = drawn->GetControlPoints()->GetPoints();
    // A vtkPolyData without points returns null here, hence the test before the count. Two points
    // warn and stop, three go on.
    if (!outline || outline->GetNumberOfPoints() < 3) {
      vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning"), Tr("At least 3 contour points have to be defined!"));
      return;
    }
    // Create returns nothing, so its outcome is read from the denture's last message straight
    // afterwards: an empty text counts as success, and a message left standing would be taken for
    // a failure.
    if (actions.Create) actions.Create(BaseRecord(*p), outline);
    // A base that could not be built leaves the outline and values for another try.
    if (!record->GetLastMessage().isEmpty()) {
      vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning"),
                        Tr("The denture base could not be created: %1").arg(record->GetLastMessage()));
      return;
    }
    if (actions.Rebuild) actions.Rebuild();
  };
  return curve;
}

std::shared_ptr<xWidget> MakeDentureFinalizeStage(xDenture& denture, const QString& title) {
  auto params = std::make_unique<xDentureFinalizeParams>();
  xDentureFinalizeParams& p = *params;
  using P = xDentureFinalizeParams;
  // Serves for loading only. The hooks fetch the record afresh each time, change one field and
  // store the whole, so that an edit does not undo those made to other fields since the panel was
  // built.
  const xDentureParameters stored = denture.GetParameters();
  xChangeValue(p, p.MinDentureThickness, stored.MinDentureThickness, &P::NotifyMinDentureThicknessChanged);
  xChangeValue(p, p.TeethOffset, stored.TeethOffset, &P::NotifyTeethOffsetChanged);
  xChangeValue(p, p.ToothReductionCoping, stored.ToothReductionCoping, &P::NotifyToothReductionCopingChanged);
  xDenture* held = &denture;  // the reconstruction's, which outlives its step's tool
  // Points to the parameters themselves, whose address stays the same when the panel takes them
  // over at the end.
  xDentureFinalizeParams* object = &p;
  p.MinDentureThickness.OnChanged = [held, object](float value, float) {
    // The panel's slider cannot go below the minimum; a typed or scripted value is raised to it.
    const float minimum = object->MinDentureThickness.GetMin();
    // This path stores nothing: with a minimum of 1, a typed 0.4 sets the parameter to 1 and
    // returns. The comparison is strict, so a hook call carrying the minimum itself goes on to the
    // record instead of raising the value again.
    if (value < minimum) {
      xChangeValue(*object, object->MinDentureThickness, minimum, &P::NotifyMinDentureThicknessChanged);
      return;
    }
    xDentureParameters values = held->GetParameters();
    values.MinDentureThickness = value;
    held->SetParameters(values);
  };
  p.TeethOffset.OnChanged = [held](float value, float) {
    xDentureParameters values = held->GetParameters();
    values.TeethOffset = value;
    held->SetParameters(values);
  };
  p.ToothReductionCoping.OnChanged = [held](bool value, bool) {
    xDentureParameters values = held->GetParameters();
    values.ToothReductionCoping = value;
    held->SetParameters(values);
  };
  return std::make_shared<xParamsWidget>(title, params.release());
}

std::shared_ptr<xWidget> MakeGingivalAttachmentStage(const std::vector<xToothInfo*>& teeth,
                                                     const std::function<xMeshLabel*(const xToothInfo&)>& toothMesh) {
  // The two lists run in parallel: entry i of both belongs to the same tooth. Both are therefore
  // filled together, after the last test that can skip a tooth.
  std::vector<xMeshLabel*> meshes;
  std::vector<vtkPolyData*> curves;
  for (xToothInfo* tooth : teeth) {
    if (!tooth || tooth->GetMarginLineCount() == 0) continue;
    xMeshLabel* mesh = toothMesh(*tooth);
    xMarginLine* line = tooth->GetMarginLine(0);
    if (!mesh || !line || !line->GetLine()) continue;
    meshes.push_back(mesh);
    curves.push_back(line->GetLine());
  }
  if (meshes.empty()) return nullptr;
  return std::make_shared<xCurvesModifyWidget>(meshes, curves);
}

}  // namespace vl::cad
