// The bar on scan abutments' step machine (kind 17): the scan abutments' first four steps, then
// the bar's work on the support bottoms (screw accesses, abutments, the bar and its attachments,
// the merged bar, milling).  Every transition switches the CAD tool off first and redraws the
// views last; a job that made nothing keeps the step and says why.
#include "xBarScanAbutmentReconstruction.h"

#include "MessageSink.h"
#include "xBottomSurface.h"
#include "xContactPairs.h"
#include "xEmergencyProfile.h"
#include "xIBar.h"
#include "xMeshLabel.h"
#include "xReconstructionLookups.h"
#include "xStepLook.h"
#include "xStepTransitions.h"

#include <QCoreApplication>

namespace bar_scan_abutment_steps {

// The context string has to stay the one that QT_TRANSLATE_NOOP is given further down, since Qt
// looks a text up by context and source together; with a different context the untranslated text
// would be shown.
QString Tr(const char* text) { return QCoreApplication::translate("xBarScanAbutmentReconstruction", text); }

void TellWhyNotTaken(const QString& text) { vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Bar error"), text); }

}  // namespace bar_scan_abutment_steps

using namespace bar_scan_abutment_steps;

namespace {

constexpr int kScanMarkerKind = 66;

}  // namespace

// The step numbers don't follow the order of the work. Next runs 4, 5, 6 or 13, 7, 8, 9, 15, 10,
// 14, 11, 12, so 12 is the end although 13 to 15 are larger. Comparing two step numbers therefore
// doesn't tell which comes first.
bool xBarScanAbutmentReconstruction::CanGoNext(QString& message, int option) {
  if (!IsBarScanAbutmentKind()) return xScanAbutmentReconstruction::CanGoNext(message, option);
  if (wizardStep < kFirstSharedStep) return CanLeaveScanAbutmentStep(message);
  message.clear();
  switch (wizardStep) {
    case 7:
      if (AreAbutmentsDone()) return true;
      message = Tr(QT_TRANSLATE_NOOP("xBarScanAbutmentReconstruction", "Abutments have to be defined first."));
      return false;
    case 12:  // the finished bar
      return false;
    // Steps 13, 14 and 15 pass here too, as they lie in the middle of the workflow.
    default:
      return wizardStep <= kLastStep;
  }
}

bool xBarScanAbutmentReconstruction::IsFinalStep() {
  return IsBarScanAbutmentKind() ? wizardStep == 12 : xScanAbutmentReconstruction::IsFinalStep();
}

bool xBarScanAbutmentReconstruction::CanGoBack() {
  return IsBarScanAbutmentKind() ? wizardStep != 0 : xScanAbutmentReconstruction::CanGoBack();
}

// The precondition is tested again here, but its message is dropped: a caller that wants to show
// the reason has to ask CanGoNext itself. A refused Next still switches the tool off and refreshes
// the views.
void xBarScanAbutmentReconstruction::NextStep(int option) {
  if (!IsBarScanAbutmentKind()) {
    xScanAbutmentReconstruction::NextStep(option);
    return;
  }
  SwitchCADToolOff();
  QString message;
  if (CanGoNext(message, option)) {
    if (wizardStep < kFirstSharedStep)
      RunScanAbutmentNext();
    else
      RunBarNextTransition(option);
  }
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

void xBarScanAbutmentReconstruction::RunBarNextTransition(int option) {
  switch (wizardStep) {
    // Back from 5 undoes this block in the opposite order: pillars, merged crowns, merge meshes,
    // emergence profiles. An object added here needs its removal there.
    case 4:
      wizardStep = 5;
      CreateEmergencyProfiles();
      ClearSupportBottomMergeMeshes();
      ResetAreaMasks();
      // The crowns merge as the crown-and-bridge kind merges them, on the support bottoms.
      xCrownBridgeReconstruction::MergeCrowns(PreservationIndex);
      CreateSupportPillars();
      break;
    case 5:
      // Both branches make the same screw accesses. The choice survives only as the step number:
      // option 0 gives 6, and option 1, like every other value, gives 13, which the next
      // transition reads to pick the kind of abutment.
      wizardStep = option != 0 ? 13 : 6;
      CreateScrewAccessObjects();
      break;
    case 6:
    case 13:
      // Must run while wizardStep is still 6 or 13, because the comparison with 13 is what asks
      // for telescopic abutments. The step moves to 7 only on success, so a failed attempt leaves
      // the user where Next can be repeated.
      if (!CreateSiteAbutments(wizardStep == 13)) {
        TellWhyNotTaken(Tr("No abutment could be placed: no implant site has a screw access."));
        break;
      }
      wizardStep = 7;
      break;
    case 7:
      wizardStep = 8;
      EnsureBar(true);
      break;
    case 8:
      // The abutments' document objects come first, since MergeAbutments then gives them their
      // closed bodies. On failure the step stays 8 and no bar mesh has been made.
      if (!CreateAbutmentObjects(false)) {
        TellWhyNotTaken(Tr("The abutments could not be shown."));
        break;
      }
      wizardStep = 9;
      MergeAbutments();
      CreateBarMesh();
      break;
    case 9:
      wizardStep = 15;
      break;
    case 10:
      wizardStep = 14;
      // Called after wizardStep has changed, here and on the way back from 14 to 10.
      PrepareMillingDirection();
      break;
    case 11:
      wizardStep = 12;
      break;
    case 14:
      wizardStep = 11;
      // Pairs with RestoreResultCopies on the way back from 11 to 14. Moving between 11 and 12
      // neither saves nor restores, so these copies stay the ones Back returns to.
      SaveResultCopies();
      break;
    case 15:
      wizardStep = 10;
      // A failed boolean has been told and logged; the merged bar stands as far as it came.
      MergeBar();
      break;
    default:  // 12: the end
      break;
  }
}

void xBarScanAbutmentReconstruction::PreviousStep() {
  if (!IsBarScanAbutmentKind()) {
    xScanAbutmentReconstruction::PreviousStep();
    return;
  }
  SwitchCADToolOff();
  // The comparison is <= here but < in NextStep: the shared step itself is left forwards by the
  // bar's transition and backwards by the scan abutments' one.
  if (wizardStep <= kFirstSharedStep)
    RunScanAbutmentBack();
  else
    RunBarBackTransition();
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

void xBarScanAbutmentReconstruction::RunBarBackTransition() {
  switch (wizardStep) {
    case 5:
      wizardStep = 4;
      ClearPillarsAndScrewAccesses();
      DeleteMergedCrowns();
      ClearSupportBottomMergeMeshes();
      DeleteEmergencyProfileObjects();
      ClearAreaScalars();
      break;
    case 6:
    case 13:
      wizardStep = 5;
      DeleteScrewAccessObjects();
      break;
    case 7:
      // The step the abutments came from isn't stored but read off the abutments themselves, so
      // this has to precede ClearAbutments. With a telescopic abutment present Back leads to 13,
      // otherwise to 6.
      wizardStep = HasTelescopicAbutment(*this) ? 13 : 6;
      ClearAbutments();
      break;
    case 8:
      wizardStep = 7;
      DeleteBar();
      break;
    case 9:
      wizardStep = 8;
      // Only the document objects go; the bar itself stays for further work at step 8 and is
      // deleted on the way back from 8 to 7.
      DeleteAbutmentObjects();
      DeleteBarMesh();
      break;
    case 10:
      wizardStep = 15;
      DeleteMergedBar();
      break;
    case 11:
      wizardStep = 14;
      RestoreResultCopies();
      break;
    case 12:
      wizardStep = 11;
      break;
    case 14:
      wizardStep = 10;
      PrepareMillingDirection();
      break;
    case 15:
      wizardStep = 9;
      ClearBarAttachments();
      break;
    default:
      break;
  }
}

void xBarScanAbutmentReconstruction::ApplyStepVisibility(int step) {
  if (!IsBarScanAbutmentKind()) {
    xScanAbutmentReconstruction::ApplyStepVisibility(step);
    return;
  }
  ApplyImplantPartsVisibility(step);
  if (step < 5)
    ApplyScanAbutmentStepVisibility(step);
  else if (step <= kLastStep)
    ApplyBarStepVisibility(step);
}

// Called for steps 5 to 15 only. Because the numbering isn't in working order, 13 has to be
// grouped with 6, 14 with 10 to 12, and 15 with 9 by name; a plain range test would misplace them.
void xBarScanAbutmentReconstruction::ApplyBarStepVisibility(int step) {
  // The gingiva and the model: hidden while the screw accesses and abutments are set (5-7), half
  // with the bar (8, 9, 15), the model alone with the merged bar (10-14).
  const bool bar = step == 8 || step == 9 || step == 15;
  const bool merged = step == 10 || step == 11 || step == 12 || step == 14;
  SetObjectOpacityVisibility(FindObjectByType(kStepAntagonistKind, -1), 1, false);
  SetObjectOpacityVisibility(FindObjectByType(kScanMarkerKind, -1), 1, false);
  SetObjectOpacityVisibility(FindObjectByType(kStepGingivaKind, -1), bar || merged ? 0.5 : 1, bar);
  SetObjectOpacityVisibility(FindObjectByType(0, -1), bar ? 0.5 : 1, bar || merged);
  // True for 5, 6, 7 and 13, the steps before there is a bar.
  const bool early = step <= 7 || step == 13;
  for (const auto& entry : SupportBottoms) {
    if (!entry.second) continue;
    SetObjectOpacityVisibilityById(entry.second->CreatedId, step == 8 ? 0.5 : 1, early || step == 8);
    SetObjectOpacityVisibilityById(entry.second->MinimalThicknessId, 0.5, false);
    if (entry.second->EmergencyProfile)
      SetObjectOpacityVisibilityById(entry.second->EmergencyProfile->GetCreatedId(), 0.5, early || step == 8);
  }
  // Half transparent at 5, 6 and 13, and a faint 0.1 at 7, where the abutments are being set. From
  // step 8 on, 13 apart, the 0.1 has no visible effect because the crowns are hidden.
  SetObjectsOpacityVisibility(CrownMergedId, step == 5 || step == 6 || step == 13 ? 0.5 : 0.1, step <= 7 || step == 13);
  SetObjectsOpacityVisibility(ScrewAccessIds, 1, step == 6 || step == 13);
  // Steps 5 to 7 and 13 are left out: Back has deleted the abutment objects, the bar's mesh and
  // the merged bar before it reaches them.
  if (step >= 8 && step != 13) {
    for (xMeshLabel* mesh : GetAbutmentMeshes()) SetObjectOpacityVisibility(mesh, bar ? 0.5 : 1, bar);
    if (xIBar* shown = GetBar()) SetObjectOpacityVisibility(shown->GetBarMesh(), 1, step == 9 || step == 15);
    SetObjectOpacityVisibilityById(GetBarMergedId(), 1, merged);
  }
}

xReconstruction::ObjectList xBarScanAbutmentReconstruction::GetFreeformObjects() {
  if (!IsBarScanAbutmentKind()) return xScanAbutmentReconstruction::GetFreeformObjects();
  ObjectList objects;
  xMeshLabel* object = nullptr;
  if (wizardStep == 9 && GetBar())
    object = GetBar()->GetBarMesh();
  else if (wizardStep == 10 || wizardStep == 12)
    object = FindDocumentMesh(GetBarMergedId());
  if (object) objects.push_back(object);
  return objects;
}

xReconstruction::ObjectList xBarScanAbutmentReconstruction::GetInsertDirectionObjects() {
  if (!IsBarScanAbutmentKind()) return xScanAbutmentReconstruction::GetInsertDirectionObjects();
  ObjectList objects;
  if (wizardStep == 6 || wizardStep == 13) {
    for (xMeshLabel* label : GetScrewAccessObjects()) objects.push_back(label);
  } else if (wizardStep == 14) {
    if (xMeshLabel* first = GetFirstResultMesh()) objects.push_back(first);
  }
  return objects;
}

// The bone type makes no difference for kind 17; the step alone decides.
xReconstruction::ObjectList xBarScanAbutmentReconstruction::GetInsertDirectionObjects(int boneType) {
  if (!IsBarScanAbutmentKind()) return xScanAbutmentReconstruction::GetInsertDirectionObjects(boneType);
  return GetInsertDirectionObjects();
}

xObjectsGroup::Entries xBarScanAbutmentReconstruction::GetObjectGroups() const {
  if (!IsBarScanAbutmentKind()) return xScanAbutmentReconstruction::GetObjectGroups();
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  AppendToothGroups(groups);
  xObjectsGroup::Objects created;
  if (xIBar* shown = GetBar())
    if (xMeshLabel* mesh = shown->GetBarMesh()) AppendObjectById(created, mesh->GetId(), 0);
  AppendObjectById(created, GetBarMergedId(), 0);
  if (!created.empty())
    groups.push_back({QCoreApplication::translate("xBarScanAbutmentReconstruction", "Created"), std::move(created)});
  return groups;
}

// For kind 17 the answer is never null: at steps other than 1, 5 and 9, or at 9 without a bar
// mesh, it is an empty set of pairs.
std::shared_ptr<xContactPairs> xBarScanAbutmentReconstruction::GetContactPairs() {
  if (!IsBarScanAbutmentKind()) return xScanAbutmentReconstruction::GetContactPairs();
  auto pairs = std::make_shared<xContactPairs>();
  if (wizardStep == 1) PairWithAntagonist(*pairs, IdsOf(CrownId));
  if (wizardStep == 5) PairWithAntagonist(*pairs, IdsOf(CrownMergedId));
  if (wizardStep == 9 && GetBar() && GetBar()->GetBarMesh()) PairWithAntagonist(*pairs, {GetBar()->GetBarMesh()->GetId()});
  return pairs;
}

void xBarScanAbutmentReconstruction::UpdateContacts() {
  if (!IsBarScanAbutmentKind()) {
    xScanAbutmentReconstruction::UpdateContacts();
    return;
  }
  SetContacts(wizardStep == 1 || wizardStep == 4);
}

bool xBarScanAbutmentReconstruction::CanProceedWithTelescopicAbutment() {
  if (!IsBarScanAbutmentKind()) return xScanAbutmentReconstruction::CanProceedWithTelescopicAbutment();
  return wizardStep == 5;
}
