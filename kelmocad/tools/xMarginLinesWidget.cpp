/*
 * Walks the user through the teeth of a reconstruction and opens the fitting editor for each: the
 * margin line editor when marginLineIdx is zero or more, marker registration when it is negative.
 * SelectTooth packs the tooth's addresses into a property bag and SetEditTool turns such a bag,
 * from there or from a panel, into an editor whose completion callback leads on to a tooth that
 * NeedsEdit accepts. The same index decides what UpdateMarginDisplay draws, while PlaceLabels
 * positions the tooth labels independently of it.
 */
#include "xMarginLinesWidget.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xCrownBridgeReconstruction.h"
#include "xMarginDisplayMeshes.h"
#include "xMarginLabelAnchors.h"
#include "xMarginLineWidget.h"
#include "xMarginPathTracer.h"
#include "xMarkerRegistrationWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xReconstructionRecord.h"
#include "xToothLibrary.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

namespace {

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("MarginLinesWidget: " + text).toStdString());
}

}  // namespace

xMarginLinesWidget::xMarginLinesWidget(xObject* params) : xMarginHostWidget(params) {
  if (params && params->HasProperty("MarginLineIdx")) marginLineIdx = params->GetProperty("MarginLineIdx").toInt();
}

bool xMarginLinesWidget::NeedsEdit(const xToothInfo& tooth) const {
  if (tooth.GetType() != 0) return false;
  if (marginLineIdx < 0) return !tooth.IsMarkerRegistered();
  // The cut patch counts, not the line: a tooth whose line was drawn but never finalized, or was
  // edited after finalizing, still needs work.
  return !tooth.HasMarginMesh(marginLineIdx);
}

// A margin line with its detection wins over a marker registration when the bag holds both. Null,
// or a bag with neither, installs an empty tool, which is how SelectTooth ends editing.
void xMarginLinesWidget::SetEditTool(xObject* params) {
  std::shared_ptr<xWidget> tool;
  if (params && params->HasProperty("MarginLine") && params->HasProperty("MarginLineDetection")) {
    // A step panel names only the line: the editor picks on the model of the line's tooth.
    xObject withModel;
    if (!params->HasProperty("ModelLabel")) {
      for (const QByteArray& name : params->dynamicPropertyNames())
        withModel.setProperty(name.constData(), params->property(name.constData()));
      // If no tooth owns the line, the selection stays as it was and the editor opens without a
      // ModelLabel, which it treats as optional.
      if (xToothInfo* tooth = FindToothOfLine(vl::cad::AddressFromParam<xMarginLine>(params, "MarginLine"))) {
        SetSelectedTooth(tooth);
        if (xMeshLabel* model = FindModel(*tooth)) withModel.setProperty("ModelLabel", vl::cad::AddressParam(model));
      }
      // withModel is declared outside this block because the editor's constructor still reads the
      // bag through params.
      params = &withModel;
    }
    auto editor = std::make_shared<xMarginLineWidget>(params);
    editor->onComplete = [this] {
      // This runs inside the editor's own action, so the editor must not be destroyed here.
      RetireEditTool();
      Refresh();
      if (onEditorDone) {
        // Through a copy: the panel may start the next editor, and set the callback again, here.
        const std::function<void()> done = onEditorDone;
        done();
        return;
      }
      // "Cancel" arrives here as well as "Finalize", so the tooth just left may itself still need
      // an edit.
      AdvanceToNextTooth([this](const xToothInfo& tooth) { return NeedsEdit(tooth); });
    };
    tool = std::move(editor);
  } else if (params && params->HasProperty("MarkerRegistration")) {
    auto registration = std::make_shared<xMarkerRegistrationWidget>(params);
    // Read through this at each call, so a later change of the flag reaches an editor that is
    // already open.
    registration->ownerRegisters = [this] { return panelRegistersMarkers; };
    registration->onComplete = [this] {
      if (ReportEditFinished()) return;
      // The registration never ends itself: only the page's own walk through SelectTooth, with
      // no panel to decide, ends it here and goes on to the next tooth, once this one is
      // registered (a failed fit, or no marker to fit, keeps the user on it).
      if (!IsSelfDriven()) return;
      if (const xToothInfo* tooth = GetSelectedTooth(); tooth && NeedsEdit(*tooth)) return;
      RetireEditTool();
      Refresh();
      AdvanceToNextTooth([this](const xToothInfo& tooth) { return NeedsEdit(tooth); });
    };
    tool = std::move(registration);
  }
  InstallEditTool(std::move(tool));
}

xToothInfo* xMarginLinesWidget::FindToothOfLine(const xMarginLine* line) const {
  if (!line) return nullptr;
  for (xToothInfo* tooth : Teeth())
    for (int index = 0; index < tooth->GetMarginLineCount(); ++index)
      if (tooth->GetMarginLine(index) == line) return tooth;
  return nullptr;
}

void xMarginLinesWidget::SelectTooth(xToothInfo* tooth) {
  // Set before the tool is built, as the registration's callback moves on by itself only in this
  // mode.
  SetSelfDriven(true);
  SetSelectedTooth(tooth);
  if (!tooth || tooth->GetType() != 0 || !GetReconstruction()) {
    SetEditTool(nullptr);
    return;
  }
  xObject bag;
  xMeshLabel* model = FindModel(*tooth);
  if (model) bag.setProperty("ModelLabel", vl::cad::AddressParam(model));
  // Registration comes before the check below because it can open without a model or a detection.
  if (marginLineIdx < 0) {
    bag.setProperty("MarkerRegistration", vl::cad::AddressParam(tooth->GetMarkerRegistration()));
    SetEditTool(&bag);
    return;
  }
  auto* crownBridge = dynamic_cast<xCrownBridgeReconstruction*>(GetReconstruction());
  xMarginPathTracer* detection = crownBridge ? crownBridge->GetMarginLineDetection() : nullptr;
  if (!detection || !model) {
    Log(QStringLiteral("tooth %1: no scanned model to draw the margin on").arg(tooth->GetFDIName()));
    SetEditTool(nullptr);
    return;
  }
  bag.setProperty("MarginLine", vl::cad::AddressParam(tooth->GetMarginLine(marginLineIdx)));
  bag.setProperty("MarginLineDetection", vl::cad::AddressParam(detection));
  SetEditTool(&bag);
}

void xMarginLinesWidget::UpdateMarginDisplay(xToothInfo& tooth, xViewWidget* view) {
  if (tooth.IsPontic()) {
    DropMarginDisplay(tooth);
    return;
  }
  if (marginLineIdx >= 0) {
    // A tooth with only a marker reports every line as drawn but has none to show.
    if (!tooth.IsMarginLineDefined(marginLineIdx) || marginLineIdx >= tooth.GetMarginLineCount()) {
      DropMarginDisplay(tooth);
      return;
    }
    // The index is in range here: with one line, index 1 meets 1 >= 1 above and returns.
    BuildMarginMesh(*tooth.GetMarginLine(marginLineIdx), MarginMeshSlot(tooth));
    // The patch is already in world coordinates and needs no transform, whereas the marker below
    // is placed by its registration.
    ShowMarginMesh(tooth, view, kMarginColour, nullptr);
    return;
  }
  xMarkerRegistration* registration = tooth.GetMarkerRegistration();
  BuildMarkerMesh(*registration, MarginMeshSlot(tooth));
  vtkTransform* transform = MarginTransformSlot(tooth);
  SetMarkerTransform(*registration, transform);
  const xColor colour = GetDefaultObjectColor(14);
  const unsigned char bytes[3] = {colour.RedByte(), colour.GreenByte(), colour.BlueByte()};
  ShowMarginMesh(tooth, view, bytes, transform);
}

void xMarginLinesWidget::PlaceLabels() {
  xViewWidget* view = MainView();
  if (!view) return;
  const std::vector<xToothInfo*> teeth = Teeth();
  xReconstructionRecord* record = GetReconstruction();
  const auto library = [record](const xToothInfo& tooth, double centre[3]) {
    const xToothLibrary* entry = record ? FindLibraryTooth(*record, &tooth) : nullptr;
    // The centre is written only for an entry with mesh points; false leaves it untouched.
    if (!entry || !entry->GetToothMesh() || entry->GetToothMesh()->GetNumberOfPoints() == 0) return false;
    entry->GetToothWorldCenter(centre);
    return true;
  };
  const std::vector<xLabelAnchor> anchors = ComputeMarginLabelAnchors(teeth, library);
  // Hiding everything first removes the label of a tooth that no longer has an anchor. Anchors run
  // parallel to teeth, and an empty one means no label.
  labels.HideAll();
  for (size_t i = 0; i < teeth.size(); ++i)
    if (anchors[i]) labels.Show(teeth[i], anchors[i]->data(), view);
}
