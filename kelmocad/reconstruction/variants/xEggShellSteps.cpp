// The egg shells' step machine (kinds 12 and 18, in kind 12's step numbers; kind 18 has no
// "Teeth Placement", so its numbers from "Bottom Margin" on are one lower): the checks before
// Next, the forward transitions that build the next step's objects and the backward ones that
// take exactly those away again.  Every own transition switches the CAD tool off first and
// redraws the views last, also when the step stays.  While the shell delegate exists it answers
// Next, and Back until it cannot go back itself: then the shell phase is left.
#include "xEggShellReconstruction.h"

#include "MessageSink.h"
#include "xReconstructionLookups.h"
#include "xStepTransitions.h"
#include "xToothInfo.h"

#include <QCoreApplication>
#include <QStringList>

namespace egg_shell_steps {

QString Tr(const char* text) { return QCoreApplication::translate("xEggShellReconstruction", text); }

void TellWhyNotTaken(const QString& text) { vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Egg shell error"), text); }

// The wizard's titles, by step of the table (the shell phase shows the delegate's own).
const char* const kTitles[] = {
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Margin Lines"),
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Teeth Placement"),
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Bottom Margin"),
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Detect Emergency Profile"),
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Edit Emergency Profile"),
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Modelation"),
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Screw Access"),
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Insert Direction"),
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Abutments"),
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Abutment Notch"),
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Abutment Freeform"),
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Blockout"),
    "",
    QT_TRANSLATE_NOOP("xEggShellReconstruction", "Insert Direction"),
};

}  // namespace egg_shell_steps

using namespace egg_shell_steps;

QString xEggShellReconstruction::GetStepTitle(int step) const {
  const int row = StepOf(step);
  return row < 0 || row == kShell ? QString() : Tr(kTitles[row]);
}

QString xEggShellReconstruction::GetStepTitle() const { return shell ? QString() : GetStepTitle(wizardStep); }

bool xEggShellReconstruction::CanGoNext(QString& message, int option) {
  if (shell) return shell->CanGoNext(message, option);
  message.clear();
  const auto Refuse = [&message](const char* text) {
    message = Tr(text);
    return false;
  };
  switch (StepOf(wizardStep)) {
    case kMarginLines:
      // With every tooth a pontic the markers count as registered, and the steps after this one
      // fail one by one for want of an abutment: the cause is told here instead.
      if (!HasImplantTooth())
        return Refuse(QT_TRANSLATE_NOOP("xEggShellReconstruction",
                                        "No tooth of this egg shell stands on an implant: no implant was linked to "
                                        "its teeth. Add the reconstruction again and choose the tooth of each "
                                        "implant without a tooth number."));
      if (AreMarkersRegistered()) return true;
      message = MarkersNotRegisteredText();
      return false;
    case kDetectProfile:
      // Every implant site has its marker registered by now, which would count as its line.
      return AreMarginLinesDrawn(0) ||
             Refuse(QT_TRANSLATE_NOOP("xEggShellReconstruction", "Emergency profiles have to be defined first."));
    case kModelation:
      return AreCrownsMerged() ||
             Refuse(QT_TRANSLATE_NOOP("xEggShellReconstruction", "Crowns have to be merged first."));
    case kAbutments:
      return AreAbutmentsDone() ||
             Refuse(QT_TRANSLATE_NOOP("xEggShellReconstruction", "Abutments have to be defined first."));
    case kBlockout:
      return GetBlockoutSurface() ||
             Refuse(QT_TRANSLATE_NOOP("xEggShellReconstruction", "Blockout surface has to be created first."));
    case kShell:  // without its delegate (a damaged project) there is nowhere to go
    case -1:
      return false;
    default:
      return true;
  }
}

QString xEggShellReconstruction::MarkersNotRegisteredText() const {
  QStringList lines{Tr(QT_TRANSLATE_NOOP("xEggShellReconstruction", "Markers have to be registered first."))};
  for (const auto& tooth : GetTeeth()) {
    if (!tooth || tooth->IsPontic() || tooth->IsMarkerRegistered()) continue;
    // Without a scan abutment the 3D view shows nothing to click and "Select Marker" cannot help:
    // the implant itself has to change, which the user cannot guess from the first line alone.
    lines << (FindScanPart(*tooth)
                  ? Tr(QT_TRANSLATE_NOOP("xEggShellReconstruction", "Tooth %1: its marker is not registered yet."))
                  : Tr(QT_TRANSLATE_NOOP("xEggShellReconstruction",
                                         "Tooth %1: its implant has no scan abutment to register.")))
                 .arg(tooth->GetFDIName());
  }
  return lines.join(QLatin1Char('\n'));
}

bool xEggShellReconstruction::HasImplantTooth() const {
  for (const auto& tooth : GetTeeth())
    if (tooth && !tooth->IsPontic()) return true;
  return false;
}

bool xEggShellReconstruction::IsFinalStep() { return shell && shell->IsFinalStep(); }

bool xEggShellReconstruction::CanGoBack() { return shell != nullptr || wizardStep != 0; }

bool xEggShellReconstruction::CanFinishWork() { return shell && shell->CanFinishWork(); }

bool xEggShellReconstruction::IsEmergencyProfileStep() {
  return IsOwnStep(kDetectProfile) || IsOwnStep(kEditProfile);
}

void xEggShellReconstruction::NextStep(int option) {
  if (shell) {
    shell->NextStep(option);
    return;
  }
  SwitchCADToolOff();
  QString message;
  const int row = StepOf(wizardStep);
  if (row >= 0 && CanGoNext(message, option)) RunNextTransition(static_cast<Step>(row), option);
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

void xEggShellReconstruction::RunNextTransition(Step step, int option) {
  switch (step) {
    case kMarginLines:
      ClearCurvature();
      CreateImplantParts();
      if (IsWaxupKind()) {
        BuildSupportBottoms(true);
        AssignWaxupToSupportBottoms();
        GoTo(kBottomMargin);
      } else {
        PlaceLibraryTeeth(true);
        RefreshCrownFrames();
        GoTo(kTeethPlacement);
      }
      break;
    case kTeethPlacement:
      RecentreCrowns();
      BuildSupportBottoms(true);
      WarnOfUncoveredSupports();
      GoTo(kBottomMargin);
      break;
    case kBottomMargin:
      if (!LeaveBottomMargin()) break;
      GoTo(kDetectProfile);
      break;
    case kDetectProfile:
      ClearCurvature();
      ResetBottoms();
      GoTo(kEditProfile);
      break;
    case kEditProfile:
      CreateEmergencyProfiles();
      ClearSupportBottomMergeMeshes();
      ResetAreaMasks();
      GoTo(kModelation);
      break;
    case kModelation:
      CreateSupportPillars();
      GoTo(kScrewAccess);
      break;
    case kScrewAccess:
      CreateScrewAccessObjects();
      GoTo(option != 0 ? kTelescopicInsertDirection : kInsertDirection);
      break;
    case kInsertDirection:
    case kTelescopicInsertDirection:
      if (!CreateSiteAbutments(step == kTelescopicInsertDirection)) {
        TellWhyNotTaken(Tr("No abutment could be placed: no implant site has a screw access."));
        break;
      }
      GoTo(kAbutments);
      break;
    case kAbutments:
      if (!CreateAbutmentObjects(false)) {
        TellWhyNotTaken(Tr("The abutments could not be shown."));
        break;
      }
      // Telescopic abutments have no notch.
      if (HasTelescopicAbutment(*this)) {
        BuildAbutmentMeshes(false);
        GoTo(kAbutmentFreeform);
      } else {
        GoTo(kAbutmentNotch);
      }
      break;
    case kAbutmentNotch:
      BuildAbutmentMeshes(false);
      GoTo(kAbutmentFreeform);
      break;
    case kAbutmentFreeform:
      CutAbutmentScrewAccesses(true);
      GoTo(kBlockout);
      break;
    case kBlockout:
      LeaveBlockout();
      break;
    case kShell:  // only the delegate leaves the shell phase forwards
      break;
  }
}

bool xEggShellReconstruction::LeaveBottomMargin() {
  const QString why = MakeSupportBottomObjectsOrWhyNot();
  if (why.isEmpty()) return true;
  TellWhyNotTaken(why);
  return false;
}

bool xEggShellReconstruction::LeaveBlockout() {
  CreateBlockoutModel();
  QString message;
  std::unique_ptr<xCrownBridgeReconstruction> made = MakeShell(message);
  if (!made) {
    // Without a delegate the shell phase would be a dead end: the step stays as it was.
    DeleteBlockoutModel();
    TellWhyNotTaken(message);
    return false;
  }
  shell = std::move(made);
  GoTo(kShell);
  return true;
}

void xEggShellReconstruction::PreviousStep() {
  if (shell && shell->CanGoBack()) {
    shell->PreviousStep();
    return;
  }
  SwitchCADToolOff();
  if (shell) {
    ReleaseShell();
    DeleteBlockoutModel();
    GoTo(kBlockout);
  } else if (StepOf(wizardStep) == kShell) {
    DeleteBlockoutModel();
    GoTo(kBlockout);
  } else if (StepOf(wizardStep) > 0) {
    RunBackTransition(static_cast<Step>(StepOf(wizardStep)));
  }
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

void xEggShellReconstruction::RunBackTransition(Step step) {
  switch (step) {
    case kTeethPlacement:
      GoTo(kMarginLines);
      DeleteCrowns();
      DeleteImplantParts();
      break;
    case kBottomMargin:
      ClearSupportBottoms();
      if (IsWaxupKind()) {
        GoTo(kMarginLines);
        DeleteImplantParts();
      } else {
        GoTo(kTeethPlacement);
      }
      break;
    case kDetectProfile:
      GoTo(kBottomMargin);
      DeleteSupportBottomMeshes();
      ClearCurvature();
      RemoveMarginLineOfAllTeeth(0);
      break;
    case kEditProfile:
      GoTo(kDetectProfile);
      ClearEmergencyProfiles();
      break;
    case kModelation:
      GoTo(kEditProfile);
      if (IsWaxupKind()) {
        DeleteWaxupMerged();
      } else {
        DeleteMergedCrowns();
        ClearSupportBottomMergeMeshes();
      }
      DeleteEmergencyProfileObjects();
      ClearAreaScalars();
      break;
    case kScrewAccess:
      GoTo(kModelation);
      ClearPillarsAndScrewAccesses();
      break;
    case kInsertDirection:
    case kTelescopicInsertDirection:
      GoTo(kScrewAccess);
      DeleteScrewAccessObjects();
      break;
    case kAbutments:
      GoTo(HasTelescopicAbutment(*this) ? kTelescopicInsertDirection : kInsertDirection);
      ClearAbutments();
      break;
    case kAbutmentNotch:
      GoTo(kAbutments);
      DeleteAbutmentObjects();
      ResetAbutmentNotches();
      break;
    case kAbutmentFreeform:
      RestoreAbutmentMeshes();
      if (HasTelescopicAbutment(*this)) {
        GoTo(kAbutments);
        DeleteAbutmentObjects();
        ResetAbutmentNotches();
      } else {
        GoTo(kAbutmentNotch);
      }
      break;
    case kBlockout:
      GoTo(kAbutmentFreeform);
      RebuildAbutmentMeshes(false);
      RemoveBlockoutSurface();
      break;
    case kMarginLines:
    case kShell:  // handled by PreviousStep
      break;
  }
}
