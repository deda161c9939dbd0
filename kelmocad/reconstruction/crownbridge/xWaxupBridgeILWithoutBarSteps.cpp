// The provisional's waxup bridge: the step machine (steps 0-8), the per-step display, contacts,
// object groups and the objects the step tools work on.  Every transition switches the CAD tool
// off first and redraws the views last, also when nothing changed; Back takes away what the
// matching Next made.  A transition whose job made nothing (the bottoms' objects, the stitch, the
// shrink's result) stays on its step and tells the user why.
#include "xWaxupBridgeILWithoutBarReconstruction.h"

#include "MessageSink.h"
#include "xBottomSurface.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xCrownBottom.h"
#include "xDocument.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"
#include "xStepTransitions.h"
#include "xToothInfo.h"

#include <QCoreApplication>

namespace {

// These numbers are the kinds handed to FindObjectByType. The model's 0 and the gingiva's 15 are
// also the two answers of GetActiveAreaType, so changing one changes both uses.
constexpr int kModelKind = 0;
constexpr int kAntagonistKind = 1;
constexpr int kImportedWaxupKind = 12;
constexpr int kGingivaKind = 15;

QString Tr(const char* text) { return QCoreApplication::translate("xWaxupBridgeILWithoutBarReconstruction", text); }

// Callers use this in place of the step change: wizardStep keeps its value, and the display update
// at the end of NextStep redraws the step the user is still on.
void TellWhyNotTaken(const QString& text) {
  vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Waxup bridge error"), text);
}

// One cell of the visibility table: an opacity and shown or hidden; kUntouched leaves the object
// as the step display's start left it.
struct Look {
  // Passed on for hidden objects too, so H5 hides an object and still hands over 0.5, where H1
  // hands over 1.0.
  double opacity;
  int shown;  // 1 shown, 0 hidden, -1 untouched
};
// Its opacity is never applied: Apply and ApplyById test shown first and return on -1.
constexpr Look kUntouched{1.0, -1};
// The letter says shown or hidden and the digit gives the opacity, 1 for 1.0 and 5 for 0.5.
constexpr Look S1{1.0, 1}, H1{1.0, 0}, S5{0.5, 1}, H5{0.5, 0};

// The field order is the column order of kLooks, whose rows are filled by position. All fields
// share one type, so a field inserted in the middle shifts the later columns without a compile
// error. A row left one value short gets a zeroed last cell, which means hidden at opacity 0 and
// not untouched.
struct StepLooks {
  Look antagonist, gingiva, waxup, model, created, thickness, profile, merged, stitched, screwAccess, spacer;
};

// Rows: the steps 0-8.  The model of step 3 depends on the gingiva (see ApplyStepVisibility).
const StepLooks kLooks[9] = {
    {H1, H1, H1, S1, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, H1, H1},
    {H1, H1, H1, S1, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, H1, S1},
    {H1, S1, H1, S1, S1, S5, kUntouched, kUntouched, kUntouched, H1, H1},
    {H1, S5, H1, kUntouched, S1, S5, kUntouched, kUntouched, kUntouched, H1, H1},
    {H1, H1, S1, H1, H1, H5, H1, kUntouched, kUntouched, H1, H1},
    {S1, S5, H1, S1, S1, S5, S1, S1, kUntouched, H1, H1},
    {H1, H5, H1, S1, H1, H1, H1, H1, S1, H1, H1},
    {S1, S5, H1, S1, S1, S5, S1, S5, kUntouched, H1, H1},
    {H1, H5, H1, S1, H1, H5, H1, H1, S1, H1, H1},
};

void Apply(xVisualObject* object, const Look& look) {
  if (look.shown >= 0) xReconstruction::SetObjectOpacityVisibility(object, look.opacity, look.shown != 0);
}

void ApplyById(int id, const Look& look) {
  if (look.shown >= 0) xReconstruction::SetObjectOpacityVisibilityById(id, look.opacity, look.shown != 0);
}

}  // namespace

// The option is ignored: both branches out of step 5 need the same merged waxup. The message is
// emptied first, so text in it after the call belongs to this refusal. Steps 6 and 8 refuse with
// an empty message.
bool xWaxupBridgeILWithoutBarReconstruction::CanGoNext(QString& message, int) {
  message.clear();
  // Returns false so that it can stand to the right of ||: the text is set only when the check on
  // the left has failed, and the whole expression is then the refusal.
  const auto Refuse = [&message](const char* text) {
    message = Tr(text);
    return false;
  };
  switch (wizardStep) {
    case 0:
    case 3:
    case 4:
      return true;
    case 1:
      return AreCrownBottomsDone() ||
             Refuse(QT_TRANSLATE_NOOP("xWaxupBridgeILWithoutBarReconstruction", "Crown bottoms have to be created first."));
    case 2:
      // Pontics have no emergence line to draw.
      return AreMarginLinesDefined(1) ||
             Refuse(QT_TRANSLATE_NOOP("xWaxupBridgeILWithoutBarReconstruction", "Emergency profiles have to be defined first."));
    case 5:
      return AreCrownsMerged() ||
             Refuse(QT_TRANSLATE_NOOP("xWaxupBridgeILWithoutBarReconstruction", "Waxup has to be merged first."));
    case 7:
      return AreCrownShrinksDefined() ||
             Refuse(QT_TRANSLATE_NOOP("xWaxupBridgeILWithoutBarReconstruction", "Shrinked waxup has to be defined first."));
    default:  // 6 and 8 are last steps; nothing lies past them
      return false;
  }
}

// Runs the checks of CanGoNext again, so a caller need not have asked first. A refusal leaves the
// step and the CAD tool as they are and drops the text; a caller that wants to show the reason
// asks CanGoNext itself.
void xWaxupBridgeILWithoutBarReconstruction::NextStep(int option) {
  QString message;
  if (!CanGoNext(message, option)) {
    UpdateCADViews();
    return;
  }
  SwitchCADToolOff();
  switch (wizardStep) {
    case 0:
      wizardStep = 1;
      break;
    case 1:
      // The step moves on only when the job succeeds. Steps 2 to 4 advance without testing a
      // result.
      if (CreateCrownBottoms())
        wizardStep = 2;
      else
        TellWhyNotTaken(Tr("The crown bottoms could not be created."));
      break;
    case 2:
      wizardStep = 3;
      ClearCurvature();
      BuildEmergencyProfiles();
      break;
    case 3:
      wizardStep = 4;
      // PreviousStep from step 4 undoes this pair: it deletes the profile objects and restores the
      // waxup saved here.
      CreateEmergencyProfiles();
      SaveInitialWaxup();
      break;
    case 4:
      wizardStep = 5;
      ResetAreaMasks();
      break;
    case 5:
      // Any option other than 0 takes the shrink branch, 5 to 7 and then 8. Option 0 asks about
      // minimal thickness, passes the answer to the stitch and goes from 5 to 6 if that succeeds.
      if (option != 0) {
        wizardStep = 7;
        // No result is tested here: a shrink that is not defined is caught by CanGoNext when the
        // user tries to leave step 7.
        CreateWaxupShrink();
      } else if (StitchWaxup(::AskAnticipateMinimalThickness(Tr("Do you want to anticipate minimal thickness?"),
                                                           Tr("Minimal thickness")),
                             false, true, true)) {
        wizardStep = 6;
        CutScrewAccesses(true);
      } else {
        TellWhyNotTaken(Tr("The waxup could not be stitched onto the crown bottoms."));
      }
      break;
    case 7:
      // CanGoNext left the message empty, so it now carries the reason the job gives for a
      // failure.
      if (CreateWaxupShrinkResult(message))
        wizardStep = 8;
      else
        TellWhyNotTaken(message);
      break;
    default:
      break;
  }
  // Step -1 stands for the current one, so this must follow the switch to show the step just
  // entered.
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

// Walks back along the branch taken: 6 and 7 both return to 5, while 8 returns to 7. A new step in
// NextStep needs its counterpart here, or what it made stays behind. At step 0 the tool still goes
// off and the display is refreshed.
void xWaxupBridgeILWithoutBarReconstruction::PreviousStep() {
  SwitchCADToolOff();
  switch (wizardStep) {
    case 1:
      // The bottoms are the provisional's hand-over: only what was made from them goes.
      wizardStep = 0;
      DeleteCrownBottomObjects();
      break;
    case 2:
      wizardStep = 1;
      ClearCurvature();
      // The argument 1 matches the one in AreMarginLinesDefined(1), so after going back the check
      // for leaving step 2 looks at the lines removed here.
      RemoveMarginLineOfAllTeeth(1);
      DeleteCrownBottomObjects();
      break;
    case 3:
      wizardStep = 2;
      ClearEmergencyProfiles();
      break;
    case 4:
      wizardStep = 3;
      DeleteEmergencyProfileObjects();
      RestoreInitialWaxup();
      break;
    case 5:
      wizardStep = 4;
      DeleteWaxupMerged();
      ClearAreaScalars();
      break;
    case 6:
      wizardStep = 5;
      // The stitched waxup is held as WaxupShrinked. The shrink of step 7 is a separate thing with
      // its own delete call.
      DeleteWaxupShrinked();
      break;
    case 7:
      wizardStep = 5;
      DeleteWaxupShrink();
      break;
    case 8:
      wizardStep = 7;
      DeleteWaxupShrinkResult();
      break;
    default:  // 0: nothing to go back to
      break;
  }
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

// The qualified call bypasses virtual dispatch. An unqualified HasResult() would call this
// override again without end.
bool xWaxupBridgeILWithoutBarReconstruction::HasResult() { return xCrownBridgeWaxupReconstruction::HasResult(); }

std::shared_ptr<xMeshLabel> xWaxupBridgeILWithoutBarReconstruction::GetResultMesh() {
  return xCrownBridgeWaxupReconstruction::GetResultMesh();
}

// The order matters: the preparation comes first because untouched cells of the table keep what it
// set. A negative step means the current one.
void xWaxupBridgeILWithoutBarReconstruction::UpdateDisplay(int mode, int step) {
  PrepareStepDisplay(mode, true);
  ApplyStepVisibility(step < 0 ? wizardStep : step);
  NotifyStepDisplay(mode);
}

// The range test guards the index into the nine rows of kLooks; for another step no look is
// applied.
void xWaxupBridgeILWithoutBarReconstruction::ApplyStepVisibility(int step) {
  if (step < 0 || step > 8) return;
  const StepLooks& row = kLooks[step];
  xVisualObject* gingiva = FindObjectByType(kGingivaKind, -1);
  Apply(FindObjectByType(kAntagonistKind, -1), row.antagonist);
  Apply(gingiva, row.gingiva);
  Apply(FindObjectByType(kImportedWaxupKind, -1), row.waxup);
  // Step 3 ignores the table's model cell. With a gingiva the model is hidden; without one it is
  // shown at half opacity, the look the gingiva would have had.
  Apply(FindObjectByType(kModelKind, -1), step == 3 ? (gingiva ? H1 : S5) : row.model);
  for (const auto& entry : CrownBottoms) {
    if (!entry.second) continue;
    ApplyById(entry.second->CreatedId, row.created);
    ApplyById(entry.second->MinimalThicknessId, row.thickness);
    if (entry.second->EmergencyProfile) ApplyById(entry.second->EmergencyProfile->GetCreatedId(), row.profile);
  }
  ApplyById(WaxupMergedId, row.merged);
  ApplyById(WaxupShrinkedId, row.stitched);
  for (const auto& entry : ScrewAccessIds) ApplyById(entry.second, row.screwAccess);
  for (const auto& entry : SpacersId) ApplyById(entry.second, row.spacer);
}

// Does nothing without a document or when its contact object is of another type. The pairs are
// replaced before contacts are switched on or off, so enabling works with the current step's
// pairs.
void xWaxupBridgeILWithoutBarReconstruction::UpdateContacts() {
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  // Step 3 is on although it has no pair yet: the profiles being edited meet the gingiva next.
  contact->SetEnabled(nullptr, wizardStep == 3 || wizardStep == 5);
}

// Builds a new set on each call and never returns null; steps other than 5 and 6 get an empty one.
std::shared_ptr<xContactPairs> xWaxupBridgeILWithoutBarReconstruction::GetContactPairs() {
  auto pairs = std::make_shared<xContactPairs>();
  xMeshLabel* antagonist = FindObjectByType(kAntagonistKind, -1);
  // A pair needs both meshes, so a missing antagonist or an unresolved id just leaves that pair
  // out.
  const auto Pair = [&pairs](xMeshLabel* a, xMeshLabel* b) {
    if (a && b) pairs->AddPair(a, b);
  };
  if (wizardStep == 5) {
    Pair(GetWaxupMerged(), antagonist);
    xMeshLabel* gum = FindObjectByType(kGingivaKind, -1);
    // Without a gingiva the profiles are paired with the model instead.
    if (!gum) gum = FindObjectByType(kModelKind, -1);
    for (const auto& entry : CrownBottoms)
      if (entry.second && entry.second->EmergencyProfile)
        Pair(FindDocumentMesh(entry.second->EmergencyProfile->GetCreatedId()), gum);
  } else if (wizardStep == 6) {
    Pair(GetWaxupShrinked(), antagonist);
  }
  return pairs;
}

// Teeth come in the order of GetTeeth, and the group of created objects is last. Empty groups are
// left out, so a tooth without bottom meshes gets no heading.
xObjectsGroup::Entries xWaxupBridgeILWithoutBarReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  for (const auto& tooth : GetTeeth()) {
    if (!tooth) continue;
    xObjectsGroup::Objects objects;
    AppendToothObjects(objects, *tooth);
    if (!objects.empty()) groups.push_back({tooth->GetFDIName() + QStringLiteral(" - M I"), std::move(objects)});
  }
  xObjectsGroup::Objects created;
  AppendResultObjects(created);
  if (!created.empty())
    groups.push_back({QCoreApplication::translate("xWaxupBridgeILWithoutBarReconstruction", "Created - M I"), std::move(created)});
  return groups;
}

// Step 7 and the steps before 5 give an empty list.
xReconstruction::ObjectList xWaxupBridgeILWithoutBarReconstruction::GetFreeformObjects() {
  // An id that does not resolve is left out: the tools would otherwise be handed a null object.
  ObjectList objects;
  if (wizardStep == 5) {
    if (xMeshLabel* merged = GetWaxupMerged()) objects.push_back(merged);
    for (const auto& entry : CrownBottoms)
      if (entry.second && entry.second->EmergencyProfile)
        if (xMeshLabel* profile = FindDocumentMesh(entry.second->EmergencyProfile->GetCreatedId()))
          objects.push_back(profile);
  } else if (wizardStep == 6 || wizardStep == 8) {
    if (xMeshLabel* stitched = GetWaxupShrinked()) objects.push_back(stitched);
  }
  return objects;
}

xReconstruction::ObjectList xWaxupBridgeILWithoutBarReconstruction::GetInsertDirectionObjects() {
  ObjectList objects;
  if (wizardStep == 0)
    for (xMeshLabel* label : GetBottomLabels()) objects.push_back(label);
  return objects;
}

int xWaxupBridgeILWithoutBarReconstruction::GetActiveAreaType() const {
  // The conditional applies to the whole && expression: step 3 with a gingiva gives 15, while step
  // 3 without one, or step 5 with one, gives 0.
  return (wizardStep == 2 || wizardStep == 3) && FindObjectByType(kGingivaKind, -1) ? kGingivaKind : kModelKind;
}
