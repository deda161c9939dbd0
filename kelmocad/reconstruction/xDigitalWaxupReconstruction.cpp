/*
 * Runs the digital waxup's wizard from the placed teeth to one merged mesh, with a single lazily
 * made denture as the state the steps share. NextStep makes the denture on leaving step 2, builds
 * the gingiva and the modelation crowns on leaving step 5 and merges them on leaving step 6;
 * PreviousStep takes the same results away in reverse. The denture holds no teeth or model of its
 * own but asks the reconstruction through callbacks. Objects it produces go into the document,
 * while the denture keeps their ids, so both have to be updated together. Saving and loading wrap
 * the denture's record in that of the mock-up.
 */
#include "xDigitalWaxupReconstruction.h"

#include "xDentureRecordIO.h"
#include "xLandmarkBlockout.h"
#include "xLandmarkTeethPlacement.h"
#include "xMeshLabel.h"
#include "xStepTransitions.h"
#include "xToothInfo.h"

#include <QCoreApplication>

// Without teeth nothing is stored, so a later call tries again once teeth exist. Code that must
// not create a denture tests the member directly.
xDenture* xDigitalWaxupReconstruction::GetDenture() {
  if (!denture && !GetTeeth().empty()) denture = MakeDenture();
  return denture.get();
}

// The callbacks capture this, so the denture must not outlive its reconstruction. ReadData uses
// the same factory, which gives a loaded denture the same callbacks as a new one.
std::unique_ptr<xDenture> xDigitalWaxupReconstruction::MakeDenture() const {
  auto made = std::make_unique<xDenture>();
  // The teeth, their meshes and the model of their jaw, looked up at each call.
  made->TeethProvider = [this] {
    std::vector<xToothInfo*> teeth;
    for (const auto& tooth : GetTeeth()) teeth.push_back(tooth.get());
    return teeth;
  };
  // The base stands on the blockout model, whose undercuts the blockout filled, as the teeth
  // landmarks do; a project saved before the blockout model was kept has only the jaw's model.
  made->ModelProvider = [this]() -> xMeshLabel* {
    if (xMeshLabel* blocked = FindBlockoutModel(*this)) return blocked;
    return FindObjectByType(0, GetJaw());
  };
  // The modelation crowns once they exist: the waxup merges the teeth as they were modelled.
  made->TeethObjectsProvider = [this] {
    QMap<int, int> ids;
    // The choice is made for the whole map, not per tooth: with CrownId {11: 5, 12: 6} and
    // CrownMergedId {11: 9} the result is {11: 9}, without tooth 12.
    for (const auto& entry : CrownMergedId.empty() ? CrownId : CrownMergedId) ids.insert(entry.first, entry.second);
    return ids;
  };
  // The undercut the base may keep is the one the blockout was built with.
  made->RetentionProvider = [this] { return GetParameters().Retention; };
  return made;
}

QDomElement xDigitalWaxupReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xCrownBridgeMockupReconstruction::WriteData(doc, parent, project);
  if (denture) WriteDentureRecord(doc, element, *denture, project);
  return element;
}

bool xDigitalWaxupReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  if (element.tagName() != QLatin1String("Denture")) return xCrownBridgeMockupReconstruction::ReadData(element, project);
  // The record is read into a fresh denture that replaces the held one after success, so a failed
  // read leaves the current denture as it was.
  std::unique_ptr<xDenture> read = MakeDenture();
  if (!ReadDentureRecord(element, *read, project)) return false;
  denture = std::move(read);
  return true;
}

bool xDigitalWaxupReconstruction::HasDentureBase() {
  xDenture* held = GetDenture();
  return held && held->GetDentureBase();
}

// When the denture builds nothing, the function returns before the base id and the document are
// touched. The id has to be stored, since DeleteDentureBase later finds the object by it.
bool xDigitalWaxupReconstruction::CreateDentureBase(const xDentureParameters& values, vtkPoints* outline) {
  xDenture* held = GetDenture();
  if (!held) return false;
  const std::shared_ptr<xMeshLabel> base = held->CreateDentureBase(values, outline);
  if (!base) return false;
  held->SetDentureBaseId(base->GetId());
  AddObjectAndSelect(base);
  return true;
}

// The object is deleted before the id becomes -1, because the id is what names it. The denture
// itself stays, so a new base can be built on it.
void xDigitalWaxupReconstruction::DeleteDentureBase() {
  xDenture* held = GetDenture();
  if (!held) return;
  DeleteObject(held->GetDentureBaseId());
  held->SetDentureBaseId(-1);
  held->ResetVolumes();
}

bool xDigitalWaxupReconstruction::CanGoNext(QString& message, int option) {
  message.clear();
  switch (GetWizardStep()) {
    case 0:
    case 1:
      return CanLeaveSharedStep(GetWizardStep(), message);
    case 3:
      // HasDentureBase asks for the object and not just the id, so a base that no longer resolves
      // also blocks the step.
      if (HasDentureBase()) return true;
      message = QCoreApplication::translate("xDigitalWaxupReconstruction", "Denture bases have to be defined first.");
      return false;
    case 2:
    case 4:
    case 5:
    case 6:
      return true;
    default:
      return xReconstructionRecord::CanGoNext(message, option);
  }
}

void xDigitalWaxupReconstruction::NextStep(int) {
  SwitchCADToolOff();
  // The step left is remembered first, because wizardStep changes before the work below, which
  // depends on where the move started.
  const int from = GetWizardStep();
  const QString title = QCoreApplication::translate("xDigitalWaxupReconstruction", "Digital Waxup");
  if (from == 6) {
    // Freeform works on the merged waxup: without it the step is not left.
    if (MergeDigitalWaxup()) wizardStep = 7;
    return UpdateCADViews();
  }
  if (from > 6) return UpdateCADViews();
  wizardStep = from + 1;
  LeaveSharedStep(from);
  if (from == 2) {
    // The gingiva base step works on the denture.
    RecentreCrowns();
    ResetAreaMasks();
    // Called for its side effect: the later branches test the member and would skip their work if
    // it were still null.
    GetDenture();
  }
  if (from == 3) SetCrownInsertDirections();
  if (denture && from == 4) denture->AttachGingiva();
  if (denture && from == 5) {
    // A failed gingiva is reported but does not hold the step: the wizard is already at 6 and the
    // modelation crowns are still made. The merge at step 6 differs, as it changes the step after
    // success.
    if (!denture->CreateGingiva()) TellStepProblem(denture->GetLastMessage(), title);
    InitializeModelationCrowns();
  }
  UpdateCADViews();
}

// Returns false after telling the user a reason: the denture's own message, or a general one when
// that is empty. NextStep relies on the result to decide whether to enter step 7.
bool xDigitalWaxupReconstruction::MergeDigitalWaxup() {
  const QString title = QCoreApplication::translate("xDigitalWaxupReconstruction", "Digital Waxup");
  if (!denture) {
    TellStepProblem(QCoreApplication::translate("xDigitalWaxupReconstruction", "Denture bases have to be defined first."), title);
    return false;
  }
  const std::shared_ptr<xMeshLabel> merged = denture->MergeGingiva(true);
  if (!merged) {
    QString why = denture->GetLastMessage();
    if (why.isEmpty())
      why = QCoreApplication::translate("xDigitalWaxupReconstruction", "The teeth and the gingiva base could not be merged.");
    TellStepProblem(why, title);
    return false;
  }
  denture->SetDigitalWaxupId(merged->GetId());
  AddObjectAndSelect(merged);
  return true;
}

xVisualObject* xDigitalWaxupReconstruction::GetMergedWaxup() const { return denture ? denture->GetDigitalWaxup() : nullptr; }

// Each branch removes what the matching Next produced, so going forward again starts from a clean
// state. Like NextStep it lowers wizardStep first and then works by the step it came from.
void xDigitalWaxupReconstruction::PreviousStep() {
  SwitchCADToolOff();
  const int from = GetWizardStep();
  if (from <= 0) return UpdateCADViews();
  wizardStep = from - 1;
  ReturnFromSharedStep(from);
  if (from == 3 && denture) {
    // The base goes before the denture, since the denture holds the id by which the base is found
    // in the document.
    DeleteDentureBase();
    denture.reset();
  }
  if (from == 3) ClearAreaScalars();
  if (denture && from == 5) denture->ClearTeethMarginLines();
  if (from == 6) {
    if (denture) denture->UpdateBaseMesh();
    DeleteMergedCrowns();
  }
  if (denture && from == 7) {
    // The merged waxup goes and its id is cleared, while the modelation crowns stay, ready for
    // step 6 and another merge.
    DeleteObject(denture->GetDigitalWaxupId());
    denture->SetDigitalWaxupId(-1);
  }
  UpdateCADViews();
}

void xDigitalWaxupReconstruction::SetCrownInsertDirections() { SetToothMeshInsertDirections(CrownId); }
