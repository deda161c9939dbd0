// The waxup crowns on abutments: the step machine (steps 0-9), its contacts and its step
// visibility.  Every transition switches the CAD tool off first and redraws the views last; Back
// takes away what the matching Next made.  A transition whose job made nothing (the stitch, the
// shrink's result or the overpress refused or failed) stays on its step and tells the user why.
#include "xCrownBridgeWaxupAbutmentReconstruction.h"

#include "MessageSink.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xCrownBottom.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xOverpressWaxupReconstruction.h"
#include "xWaxupShrink.h"
#include "xStepTransitions.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

constexpr int kModelKind = 0;
constexpr int kAntagonistKind = 1;
constexpr int kImportedWaxupKind = 12;
constexpr int kGingivaKind = 15;

QString Tr(const char* text) { return QCoreApplication::translate("xCrownBridgeWaxupAbutmentReconstruction", text); }

void TellWhyNotTaken(const QString& text) {
  vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Crown and bridge waxup error"), text);
}

bool AskAnticipateMinimalThickness() {
  return ::AskAnticipateMinimalThickness(Tr("Do you want to anticipate minimal thickness?"), Tr("Minimal thickness"));
}

}  // namespace

bool xCrownBridgeWaxupAbutmentReconstruction::CanGoNext(QString& message, int option) {
  if (OverpressWaxup) return OverpressWaxup->CanGoNext(message, option);
  message.clear();
  const auto Refuse = [&message](const char* text) {
    message = Tr(text);
    return false;
  };
  switch (wizardStep) {
    case 1:
      return AreCrownBottomsDone() ||
             Refuse(QT_TRANSLATE_NOOP("xCrownBridgeWaxupAbutmentReconstruction", "Crown bottoms have to be created first."));
    case 2:
      return AreCrownsMerged() ||
             Refuse(QT_TRANSLATE_NOOP("xCrownBridgeWaxupAbutmentReconstruction", "Waxup has to be merged first."));
    case 4:
      return AreCrownShrinksDefined() ||
             Refuse(QT_TRANSLATE_NOOP("xCrownBridgeWaxupAbutmentReconstruction", "Shrunk waxup has to be defined first."));
    case 0:
    case 3:
    case 5:
    case 6:
    case 8:
      return true;
    default:  // 7, the end, and 9 without its follow-up
      return false;
  }
}

bool xCrownBridgeWaxupAbutmentReconstruction::IsFinalStep() {
  if (OverpressWaxup) return OverpressWaxup->IsFinalStep();
  return wizardStep == 7;
}

void xCrownBridgeWaxupAbutmentReconstruction::NextStep(int option) {
  if (OverpressWaxup) {
    OverpressWaxup->NextStep(option);
    return;
  }
  QString message;
  if (!CanGoNext(message, option)) return;
  SwitchCADToolOff();
  switch (wizardStep) {
    case 0:
      wizardStep = 1;
      break;
    case 1:
      wizardStep = 2;
      CreateCrownBottoms();
      ResetAreaMasks();
      break;
    case 2:
      if (option != 0) {
        wizardStep = 4;
        CreateWaxupShrink();
      } else if (StitchWaxup(AskAnticipateMinimalThickness(), true, true, true)) {
        wizardStep = 3;
      } else {
        TellWhyNotTaken(Tr("The waxup could not be stitched onto the crown bottoms."));
      }
      break;
    case 3:
      wizardStep = 8;
      PrepareMillingDirection();
      break;
    case 4:
      if (CreateWaxupShrinkResult(message))
        wizardStep = 5;
      else
        TellWhyNotTaken(message);
      break;
    case 5:
      if (option != 1) {
        wizardStep = 8;
        PrepareMillingDirection();
      } else if (InitializeOverpressWaxup()) {
        wizardStep = 9;
      } else {
        TellWhyNotTaken(Tr("The overpress waxup could not be initialized from the shrunk waxup."));
      }
      break;
    case 6:
      wizardStep = 7;
      break;
    case 8:
      wizardStep = 6;
      SaveResultCopies();
      break;
    default:
      break;
  }
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

void xCrownBridgeWaxupAbutmentReconstruction::PreviousStep() {
  if (OverpressWaxup && OverpressWaxup->CanGoBack()) {
    OverpressWaxup->PreviousStep();
    return;
  }
  SwitchCADToolOff();
  switch (wizardStep) {
    case 1:
      // The bottoms are the bridge's hand-over: only what was made from them goes.
      wizardStep = 0;
      DeleteCrownBottomObjects();
      break;
    case 2:
      wizardStep = 1;
      DeleteWaxupMerged();
      DeleteCrownBottomObjects();
      ClearAreaScalars();
      break;
    case 3:
      wizardStep = 2;
      DeleteWaxupShrinked();
      break;
    case 4:
      wizardStep = 2;
      DeleteWaxupShrink();
      break;
    case 5:
      wizardStep = 4;
      DeleteWaxupShrinkResult();
      break;
    case 6:
      wizardStep = 8;
      RestoreResultCopies();
      break;
    case 7:
      wizardStep = 6;
      break;
    case 8:
      wizardStep = AreCrownShrinksDefined() ? 5 : 3;
      PrepareMillingDirection();
      break;
    case 9:
      wizardStep = 5;
      RemoveOverpressWaxup();
      break;
    default:  // 0: nothing to go back to
      break;
  }
  UpdateDisplay(0, -1);
  UpdateCADViews();
}

void xCrownBridgeWaxupAbutmentReconstruction::UpdateContacts() {
  if (OverpressWaxup) {
    OverpressWaxup->UpdateContacts();
    return;
  }
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, wizardStep == 2);
}

std::shared_ptr<xContactPairs> xCrownBridgeWaxupAbutmentReconstruction::GetContactPairs() {
  if (OverpressWaxup) return OverpressWaxup->GetContactPairs();
  auto pairs = std::make_shared<xContactPairs>();
  xMeshLabel* antagonist = FindObjectByType(kAntagonistKind, -1);
  xMeshLabel* object = wizardStep == 2                       ? GetWaxupMerged()
                       : (wizardStep == 3 || wizardStep == 5) ? GetWaxupShrinked()
                                                              : nullptr;
  if (object && antagonist) pairs->AddPair(object, antagonist);
  return pairs;
}

void xCrownBridgeWaxupAbutmentReconstruction::ApplyStepVisibility(int step) {
  // Step 9 without the follow-up shows what the step before left.
  if (step < 0 || step > 8) return;
  struct Look {
    double opacity;
    bool shown;
  };
  struct Row {
    Look antagonist, gingiva, waxup, model;
    bool others;  // the merged waxup, the bottoms and the stitched waxup are set
    Look merged, created, thickness, stitched;
  };
  static const Row kMakeAndMerge = {{1, false}, {1, false}, {1, false}, {1, true}, false, {}, {}, {}, {}};
  static const Row kModelation = {{1, true},  {0.5, true}, {1, false}, {1, true}, true,
                                  {1, true},  {1, true},   {0.5, true}, {-1, false}};
  static const Row kShrink = {{1, false}, {0.5, true}, {1, false}, {1, true}, true,
                              {0.5, true}, {1, true},  {0.5, true}, {-1, false}};
  static const Row kResult = {{1, false}, {0.5, false}, {1, false}, {1, true}, true,
                              {1, false}, {1, false},   {1, false}, {1, true}};
  const Row& row = step <= 1 ? kMakeAndMerge : step == 2 ? kModelation : step == 4 ? kShrink : kResult;
  const auto Set = [](xVisualObject* object, const Look& look) {
    SetObjectOpacityVisibility(object, look.opacity, look.shown);
  };
  Set(FindObjectByType(kAntagonistKind, -1), row.antagonist);
  Set(FindObjectByType(kGingivaKind, -1), row.gingiva);
  Set(FindObjectByType(kImportedWaxupKind, -1), row.waxup);
  Set(FindObjectByType(kModelKind, -1), row.model);
  if (!row.others) return;
  SetObjectOpacityVisibilityById(WaxupMergedId, row.merged.opacity, row.merged.shown);
  for (const auto& entry : CrownBottoms)
    if (entry.second) {
      SetObjectOpacityVisibilityById(entry.second->CreatedId, row.created.opacity, row.created.shown);
      SetObjectOpacityVisibilityById(entry.second->MinimalThicknessId, row.thickness.opacity, row.thickness.shown);
    }
  // A negative opacity: the row leaves the stitched waxup as it was.
  if (row.stitched.opacity >= 0) SetObjectOpacityVisibilityById(WaxupShrinkedId, row.stitched.opacity, row.stitched.shown);
}
