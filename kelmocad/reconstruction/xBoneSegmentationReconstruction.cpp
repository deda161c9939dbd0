/*
 * Moves the bone graft wizard between its steps and keeps one record per graft, the last of which
 * is the one being worked on. CanGoNext decides whether a step may be left, NextStep and
 * PreviousStep change wizardStep and the list of records, and ApplyStepVisibility turns a step
 * into visible objects and a view layout. ApplyGraft has the current record build its shell and
 * puts that into the document. Records refer to bones and results by id, so an object is looked up
 * again at each use and may no longer be found.
 */
#include "xBoneSegmentationReconstruction.h"

#include "MessageSink.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMPRData.h"
#include "xViewLayout.h"
#include "xVolumeLabel.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("xBoneSegmentationReconstruction", text); }

void EndTool() {
  if (xInputMode* mode = GetInputMode()) mode->SetTool(0);
}

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

void ShowGraftMessage(const QString& text) { vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Bone Graft"), text); }

// The bone a new graft is built on: the selected bone, else the first (the largest).
int ChooseGraftBase(xDocument* document) {
  if (!document) return -1;
  const std::vector<xVolumeLabel*> bones = document->GetVolumeLabelsOfKind(xBoneSegmentationReconstruction::kBoneKind);
  // Follows the order of the selection, so the first selected bone wins. CanGoNext turns down
  // several selected bones, which leaves this order to matter only when NextStep is called without
  // it.
  for (xVisualObject* selected : document->GetSelection())
    for (xVolumeLabel* bone : bones)
      if (bone == selected) return bone->GetId();
  return bones.empty() ? -1 : bones.front()->GetId();
}

// The bones of the document's selection.
int SelectedBones() {
  xDocument* document = GetDocument();
  if (!document) return 0;
  int count = 0;
  // The cast matters besides the kind: an object of kind 45 that is no volume label could not
  // serve as a base and is not counted.
  for (xVisualObject* selected : document->GetSelection())
    count += selected && selected->GetKind() == xBoneSegmentationReconstruction::kBoneKind &&
                     dynamic_cast<xVolumeLabel*>(selected)
                 ? 1
                 : 0;
  return count;
}

// Two grafts on one bone would both be "<bone> - Bone Graft" and could not be told apart in the
// object tree or by their exported files: a later one takes the first free number from 2.
QString DistinctName(xDocument& document, const QString& name) {
  const auto taken = [&document](const QString& candidate) {
    for (const auto& object : document.GetObjects())
      if (object && object->GetName() == candidate) return true;
    return false;
  };
  QString distinct = name;
  // With "Jaw - Bone Graft" and "Jaw - Bone Graft 2" taken, n = 2 fails and n = 3 gives "Jaw -
  // Bone Graft 3". Objects of every kind count as taken.
  for (int n = 2; taken(distinct); ++n) distinct = name + QLatin1Char(' ') + QString::number(n);
  return distinct;
}

// The record keeps its id here, so a caller that goes on using the record has to clear it, as
// ResetGraftResult does.
void RemoveResult(xBoneGraft* graft) {
  if (graft && graft->GetGraftId() >= 0) xReconstruction::DeleteObject(graft->GetGraftId());
}

}  // namespace

xReconstruction::ObjectList xBoneSegmentationReconstruction::GetFreeformObjects() {
  ObjectList objects;
  xDocument* document = GetDocument();
  if (!document) return objects;
  if (wizardStep == 1) {
    for (xVolumeLabel* bone : document->GetVolumeLabelsOfKind(kBoneKind)) objects.push_back(bone);
  } else if (wizardStep == 3) {
    if (const xBoneGraft* graft = GetCurrentGraft())
      if (xVolumeLabel* result = graft->GetGraftObject()) objects.push_back(result);
  }
  return objects;
}

bool xBoneSegmentationReconstruction::CanGoNext(QString& message, int option) {
  switch (wizardStep) {
    case 0: {
      xDocument* document = GetDocument();
      if (document && document->HasVolumeLabelOfKind(kBoneKind)) return true;
      message = Tr("Bones have to be segmented first.");
      return false;
    }
    case 1: {
      // Without option 1 the workflow ends at this step, so there is no next step and no message
      // to explain.
      if (option != 1) return false;
      // The graft goes on the selected bone (the first one when none is selected).  With several
      // selected, as after the segmentation, taking the first would put it silently on a bone
      // the user may not have meant.
      if (SelectedBones() > 1) {
        message = Tr("Several bones are selected. Select the one bone to add the bone graft to.");
        return false;
      }
      return true;
    }
    case 2: {
      const xBoneGraft* graft = GetCurrentGraft();
      // Asks for the object and not just the id, so a graft that has since left the document
      // blocks the step again.
      if (graft && graft->GetGraftObject()) return true;
      message = Tr("Bone graft has to be created first.");
      return false;
    }
    case 3: return true;
    default: return false;
  }
}

// Does not ask CanGoNext itself. In step 1 any option but 1 leaves the step and the records as
// they are, though the tool still ends and the views are updated.
void xBoneSegmentationReconstruction::NextStep(int option) {
  EndTool();
  switch (wizardStep) {
    case 0: wizardStep = 1; break;
    case 1:
      if (option == 1) {
        // The new record goes to the end of the list and so becomes the current graft of step 2.
        // Its base is fixed here; selecting another bone later does not move it.
        grafts.push_back(std::make_unique<xBoneGraft>());
        grafts.back()->SetBaseId(ChooseGraftBase(GetDocument()));
        wizardStep = 2;
      }
      break;
    case 2: wizardStep = 3; break;
    // The finished record stays in the list, so each round through steps 1 to 3 can add another
    // graft.
    case 3: wizardStep = 1; break;
    default: break;
  }
  UpdateViews();
}

void xBoneSegmentationReconstruction::PreviousStep() {
  EndTool();
  switch (wizardStep) {
    case 1:
      // The results go before the records, since the records hold the ids by which the results are
      // found.
      for (const auto& graft : grafts) RemoveResult(graft.get());
      grafts.clear();
      wizardStep = 0;
      break;
    case 2:
      // Only the graft in progress is dropped: with three records, going back leaves the first two
      // and their results alone.
      if (!grafts.empty()) {
        RemoveResult(grafts.back().get());
        grafts.pop_back();
      }
      wizardStep = 1;
      break;
    case 3:
      // The record survives with its base and shell values, so ApplyGraft without arguments can
      // build the graft again from them.
      ResetGraftResult();
      wizardStep = 2;
      break;
    default: break;
  }
  UpdateViews();
}

// Objects are only switched on here, at full opacity; those a step does not name are left as they
// are. The CT volume is the exception, shown in step 0 and hidden in the others.
void xBoneSegmentationReconstruction::ApplyStepVisibility(int step) {
  xDocument* document = GetDocument();
  if (!document) return;
  if (xMPRData* ct = *GetVolumePropSlot())
    if (vtkProp3D* prop = ct->GetVolumeProp()) prop->SetVisibility(step == 0);
  const auto show = [](xVisualObject* object) {
    if (object) SetObjectOpacityVisibility(object, 1.0, true);
  };
  xBoneGraft* graft = GetCurrentGraft();
  switch (step) {
    case 0:
      for (xVolumeLabel* bone : document->GetVolumeLabelsOfKind(kBoneKind)) show(bone);
      break;
    case 1:
      for (xVolumeLabel* bone : document->GetVolumeLabelsOfKind(kBoneKind)) show(bone);
      for (xVolumeLabel* result : document->GetVolumeLabelsOfKind(kGraftKind)) show(result);
      break;
    case 2:
      if (graft) {
        show(graft->GetBaseObject());
        show(graft->GetGraftObject());
      }
      break;
    case 3:
      if (graft) show(graft->GetGraftObject());
      break;
    default: break;
  }
  xViewLayout* layout = GetViewLayout();
  const int type = LayoutOfStep(step);
  // Setting the layout only when it differs spares a needless change, for example between steps 0
  // and 1, which both use layout 6.
  if (layout && layout->GetLayoutType() != type) layout->SetLayoutType(type, false, nullptr);
}

void xBoneSegmentationReconstruction::ApplyGraft() {
  if (const xBoneGraft* graft = GetCurrentGraft()) ApplyGraft(graft->GetGraftParameters());
}

void xBoneSegmentationReconstruction::ApplyGraft(const xVolumeFromMeshParams& parameters) {
  xBoneGraft* graft = GetCurrentGraft();
  if (!graft) return;
  QString message;
  std::shared_ptr<xVisualObject> result = graft->CreateGraft(parameters, &message);
  if (!result) {
    // An empty message, as without a base object, ends the attempt silently.
    if (!message.isEmpty()) ShowGraftMessage(Tr("The bone graft could not be created: %1.").arg(message));
    return;
  }
  graft->SetGraftId(result->GetId());
  // One undo group adds the graft, which then becomes the selection.
  xDocument* document = GetDocument();
  if (!document) return;
  // The name is chosen before the object is added; afterwards the search would meet the graft's
  // own name and number it needlessly.
  result->SetName(DistinctName(*document, result->GetName()));
  document->AddObject(result, true);
  // Appends the graft to what is selected at this point, so a selected bone is not deselected by
  // this step.
  xDocument::ObjectSelection selection = document->GetSelection();
  selection.push_back(result.get());
  document->SetSelection(selection, nullptr, false);
}

void xBoneSegmentationReconstruction::ResetGraftResult() {
  xBoneGraft* graft = GetCurrentGraft();
  if (!graft) return;
  RemoveResult(graft);
  // The id -1 is the state of a new record; RemoveResult skips it, so a second reset deletes
  // nothing.
  graft->SetGraftId(-1);
}

QDomElement xBoneSegmentationReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = WriteBase(doc, parent, project);
  if (!grafts.empty()) {
    QDomElement list = doc.createElement(QStringLiteral("BoneGrafts"));
    element.appendChild(list);
    // List order is kept because the last record read back becomes the current graft.
    for (const auto& graft : grafts) graft->WriteData(doc, list, project);
  }
  return element;
}

bool xBoneSegmentationReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  if (element.tagName() == QLatin1String("BoneGraft")) {
    // The record joins the list before its children are read, so it remains there even when
    // ReadChildren returns false.
    grafts.push_back(std::make_unique<xBoneGraft>());
    return ReadChildren(grafts.back().get(), element, project, false);
  }
  return xReconstructionRecord::ReadData(element, project);
}
