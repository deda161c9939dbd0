// The provisional's step machine: which step follows which per workflow, what each transition
// builds and what stepping back takes away, the per-step display and the object groups.  While
// the workflow-3 follow-up exists it answers the workflow itself.
//
// Every transition starts by switching the CAD tool off and ends by redrawing the views.  A
// transition whose work fails (shown to the user by the work itself) stays at its step.
#include "xILProvisionalReconstruction.h"

#include "xCADRuntime.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xILProvisionalSupport.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xWaxupBridgeILWithoutBarReconstruction.h"
#include "xStepTransitions.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <algorithm>

using namespace il_provisional;

namespace {

void DeleteIfPresent(std::int32_t& id) {
  if (Find(id)) xReconstruction::DeleteObject(id);
  id = -1;
}

void Show(int id, double opacity) { xReconstruction::SetObjectOpacityVisibilityById(id, opacity, true); }
void Hide(int id) { xReconstruction::SetObjectOpacityVisibilityById(id, 1.0, false); }

}  // namespace

xReconstruction::ObjectList xILProvisionalReconstruction::GetFreeformObjects() {
  if (WaxupBridge) return WaxupBridge->GetFreeformObjects();
  if (wizardStep == 3 && Bar && Bar->GetBarMesh()) return {Bar->GetBarMesh()};
  if (wizardStep == 6 && Find(WaxupReconstructionId)) return {Find(WaxupReconstructionId)};
  return {};
}

bool xILProvisionalReconstruction::HasResult() {
  return WaxupBridge ? WaxupBridge->HasResult() : WaxupReconstructionId != -1;
}

std::shared_ptr<xMeshLabel> xILProvisionalReconstruction::GetResultMesh() {
  if (WaxupBridge) return WaxupBridge->GetResultMesh();
  auto* label = dynamic_cast<xMeshLabel*>(Find(WaxupReconstructionId));
  if (!label) return nullptr;
  auto copy = std::make_shared<xMeshLabel>(*label, GetDocument()->NextObjectId());
  copy->SetName(GetName());
  return copy;
}

bool xILProvisionalReconstruction::CanGoNext(QString& message, int option) {
  if (WaxupBridge) return WaxupBridge->CanGoNext(message, option);
  const auto Refuse = [&message](const char* text) {
    message = Tr(text);
    return false;
  };
  switch (wizardStep) {
    case 0:
      return AreMarginLinesDefined(0) || Refuse(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Margin lines have to be defined first."));
    case 1:
    case 2:
    case 3:
    case 8:
      return true;
    case 4:
      return GetBlockoutSurface() || Refuse(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Blockout surface has to be created first."));
    case 5:
      return GetWaxupVolume() || Refuse(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Waxup volume has to be created first."));
    case 10: {
      xDocument* document = GetDocument();
      // Without anybody to ask, the pillars are cut as by default.
      CutPillars = !document || !document->ask ||
                   document->ask(Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Do you want to cut pillars with the model?")),
                                 Tr(QT_TRANSLATE_NOOP("xILProvisionalReconstruction", "Cut pillars")), true) == QMessageBox::Yes;
      return true;
    }
    default:
      return false;
  }
}

bool xILProvisionalReconstruction::IsFinalStep() {
  if (WaxupBridge) return WaxupBridge->IsFinalStep();
  return wizardStep == 6 || wizardStep == 7;
}

void xILProvisionalReconstruction::NextStep(int option) {
  if (WaxupBridge) {
    WaxupBridge->NextStep(option);
    return;
  }
  // "Bar Attachments" tries the provisional bar with its tool still running: a refusal leaves the
  // step as the user left it, tool and undo history too (a tool started again could undo only
  // what came after it).
  if (wizardStep != 10) SwitchCADToolOff();
  switch (wizardStep) {
    case 0:
      if (option == 0) {
        Workflow = 0;
        CreatePillars(true);
        wizardStep = 1;
      } else if (option == 1) {
        Workflow = 1;
        CreateSpacers();
        wizardStep = 7;
      } else if (option == 2 || option == 3) {
        Workflow = option;
        CreateSpacers();
        CreatePillars(false);
        wizardStep = 8;
      }
      break;
    case 1:
      CreatePillarsObject();
      CreateScrewAccessObjects();
      EnsureBar(true);
      wizardStep = 2;
      break;
    case 2:
      // Too few pillars for a bar keeps the user here with the reason; the refusal has created
      // nothing.  Without a waxup scan there is nothing to make the bar from, and the step goes on
      // to "Bar Freeform", whose Next names the missing scan.
      if (!CreateBarObject() && FindObjectByType(12, -1) && Bar) break;
      wizardStep = 3;
      break;
    case 3:
      wizardStep = 10;
      break;
    case 10:
      // A failed provisional bar or blockout model keeps the user here, the bar label as it was.
      if (!ConstructProvisionalBar()) break;
      if (!CreateBlockoutModel(false)) {
        if (xMeshLabel* label = Bar->GetBarMesh()) label->RevertToRestorePoint();
        break;
      }
      wizardStep = 4;
      break;
    case 8:
      if (Workflow == 2) {
        if (CreateBlockoutModel(true)) wizardStep = 4;
      } else {
        CreateSpacerObjects(false);
        CreateScrewAccessObjects();
        CreateWaxupBridge();
        wizardStep = 9;
      }
      break;
    case 4:
      wizardStep = 5;
      break;
    case 5:
      if (CreateWaxupReconstruction()) wizardStep = 6;
      break;
    default:
      break;
  }
  UpdateViews();
}

void xILProvisionalReconstruction::PreviousStep() {
  if (WaxupBridge && WaxupBridge->CanGoBack()) {
    WaxupBridge->PreviousStep();
    return;
  }
  SwitchCADToolOff();
  switch (wizardStep) {
    case 1:
      Workflow = 0;
      Pillars.clear();
      wizardStep = 0;
      break;
    case 2:
      Bar.reset();
      DeleteIfPresent(PillarsId);
      DeleteObjectsOfMap(ScrewAccessIds);
      wizardStep = 1;
      break;
    case 3:
      if (Bar) DeleteIfPresent(Bar->BarId);
      wizardStep = 2;
      break;
    case 10:
      if (Bar) Bar->ClearAttachments();
      wizardStep = 3;
      break;
    case 4:
      if (Workflow != 2)
        if (xMeshLabel* label = Bar ? Bar->GetBarMesh() : nullptr) label->RevertToRestorePoint();
      DeleteIfPresent(BlockoutModelId);
      RemoveBlockoutSurface();
      wizardStep = Workflow == 2 ? 8 : 10;
      break;
    case 5:
      DeleteIfPresent(WaxupVolumeId);
      wizardStep = 4;
      break;
    case 6:
      DeleteIfPresent(WaxupReconstructionId);
      wizardStep = 5;
      break;
    case 7:
      Workflow = 0;
      Spacers.clear();
      wizardStep = 0;
      break;
    case 8:
      Workflow = 0;
      Spacers.clear();
      Pillars.clear();
      wizardStep = 0;
      break;
    case 9:
      WaxupBridge.reset();
      DeleteSpacerObjects();
      DeleteObjectsOfMap(ScrewAccessIds);
      wizardStep = 8;
      break;
    default:
      break;
  }
  UpdateViews();
}

void xILProvisionalReconstruction::OnWizardStart() {
  if (wizardStep == 7) DeleteSpacerObjects();
}

void xILProvisionalReconstruction::OnWizardFinish() {
  if (wizardStep == 7) CreateSpacerObjects(true);
}

void xILProvisionalReconstruction::UpdateDisplay(int mode, int step) {
  PrepareStepDisplay(mode, true);
  // The follow-up shows its own step, whatever the page asks.
  if (WaxupBridge)
    WaxupBridge->ApplyStepVisibility(WaxupBridge->GetWizardStep());
  else
    ApplyStepVisibility(step);
  NotifyStepDisplay(mode);
}

void xILProvisionalReconstruction::ApplyStepVisibility(int) {
  // The step shown is always the record's own.
  const int step = wizardStep;
  if (step == 9 || step > 10) return;
  const auto Imported = [this](int kind, double opacity, bool shown) {
    if (xMeshLabel* label = FindObjectByType(kind, -1)) SetObjectOpacityVisibility(label, opacity, shown);
  };
  const auto Parts = [this](double opacity, bool shown) {
    for (const auto* ids : {&IPImplantId, &IPAbutmentId, &IPSecondaryAbutmentId}) SetObjectsOpacityVisibility(*ids, opacity, shown);
  };
  const auto ScanParts = [this] {
    for (const auto* ids : {&IPScanAbutmentId, &IPSecondaryScanAbutmentId}) SetObjectsOpacityVisibility(*ids, 1.0, false);
  };
  const int bar = Bar ? Bar->BarId : -1;
  Imported(1, 1.0, false);
  ScanParts();
  switch (step) {
    case 0:
    case 1:
    case 7:
    case 8:
      Imported(0, 1.0, true);
      Imported(12, 1.0, false);
      Parts(1.0, true);
      break;
    case 2:
      Imported(0, 1.0, true);
      Imported(12, 1.0, false);
      Parts(1.0, true);
      Show(PillarsId, 0.5);
      SetObjectsOpacityVisibility(ScrewAccessIds, 0.5, true);
      break;
    case 3:
    case 10:
      Imported(0, step == 3 ? 0.5 : 1.0, true);
      Imported(12, 1.0, false);
      Parts(1.0, false);
      Show(PillarsId, 0.5);
      SetObjectsOpacityVisibility(ScrewAccessIds, 1.0, false);
      Show(bar, 1.0);
      break;
    default: {  // 4, 5, 6
      Imported(0, 1.0, false);
      Imported(12, 1.0, step == 5 && WaxupVolumeId == -1);
      Parts(1.0, false);
      Hide(PillarsId);
      SetObjectsOpacityVisibility(ScrewAccessIds, 1.0, false);
      if (step == 6) Show(bar, 1.0); else Hide(bar);
      if (step == 4) Show(BlockoutModelId, 1.0); else Hide(BlockoutModelId);
      if (step == 6) Hide(BlockoutSurfaceId); else Show(BlockoutSurfaceId, 1.0);
      if (step == 5) Show(WaxupVolumeId, 1.0);
      if (step == 6) {
        Hide(WaxupVolumeId);
        Show(WaxupReconstructionId, 1.0);
      }
      break;
    }
  }
}

xObjectsGroup::Entries xILProvisionalReconstruction::GetObjectGroups() const {
  // The follow-up's bottom meshes join their tooth's group and its results join "Created"; an
  // object already listed is not listed twice.
  const auto Add = [](xObjectsGroup::Objects& into, const xObjectsGroup::Objects& more) {
    for (const auto& object : more)
      if (std::none_of(into.begin(), into.end(), [&](const auto& o) { return o.first == object.first; }))
        into.push_back(object);
  };
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  for (const auto& tooth : GetTeeth()) {
    xObjectsGroup::Objects objects;
    for (const std::map<int, int>* ids : {&IPImplantId, &IPAbutmentId, &IPSecondaryAbutmentId, &IPScanAbutmentId,
                                          &IPSecondaryScanAbutmentId, &SpacersIds, &ScrewAccessIds}) {
      const auto found = ids->find(tooth->GetId());
      if (found != ids->end()) AppendObjectById(objects, found->second, 0);
    }
    if (WaxupBridge) {
      xObjectsGroup::Objects bottom;
      WaxupBridge->AppendToothObjects(bottom, *tooth);
      Add(objects, bottom);
    }
    if (!objects.empty()) groups.push_back({tooth->GetFDIName(), objects});
  }
  xObjectsGroup::Objects created;
  if (Bar) AppendObjectById(created, Bar->BarId, 0);
  for (int id : {PillarsId, SpacersId, BlockoutModelId, BlockoutSurfaceId, WaxupVolumeId, WaxupReconstructionId})
    AppendObjectById(created, id, 0);
  if (WaxupBridge) {
    xObjectsGroup::Objects results;
    WaxupBridge->AppendResultObjects(results);
    Add(created, results);
  }
  if (!created.empty()) groups.push_back({QCoreApplication::translate("xILProvisionalReconstruction", "Created"), created});
  return groups;
}

void xILProvisionalReconstruction::UpdateContacts() {
  if (WaxupBridge) {
    WaxupBridge->UpdateContacts();
    return;
  }
  xReconstructionRecord::UpdateContacts();
}

std::shared_ptr<xContactPairs> xILProvisionalReconstruction::GetContactPairs() {
  return WaxupBridge ? WaxupBridge->GetContactPairs() : std::make_shared<xContactPairs>();
}
