/*
 * Runs a two-step wizard around one state variable, wizardStep, which selects the mesh that is
 * edited, shown and paired for contacts. NextStep stitches the merged waxup, tests the result for
 * open rims and only then advances. PreviousStep restores the merged crowns and returns to 0. Both
 * set wizardStep before calling UpdateDisplay with step -1, because that call reads it back. Shell
 * data and bottoms come from the shell mixin, the rest from the waxup bridge base, and loading
 * joins the two before the pontic regions are derived.
 */
#include "xWaxupBridgeShellReconstruction.h"

#include "ShellAreaLookups.h"
#include "MessageSink.h"
#include "xMeshCleaning.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xShellBottom.h"

#include <QCoreApplication>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <set>
#include <utility>

namespace {

constexpr int kAntagonist = 1;
constexpr int kGingiva = 15;
constexpr int kBlockoutModel = 57;
// Points of the shelled waxup within this distance of the merged waxup are the ones it kept.
constexpr double kKeptDistance = 1e-4;

// Called first by NextStep and PreviousStep, so the tool is reset before either one changes meshes
// or the step.
void ToolOff() {
  if (xInputMode* mode = GetInputMode()) mode->SetTool(0);
}

void RefreshViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

QString Tr(const char* text) { return QCoreApplication::translate("xWaxupBridgeShellReconstruction", text); }

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("WaxupBridgeShellReconstruction: " + text).toStdString());
}

// A shell is closed: a waxup left open at its rims was not hollowed.
bool IsClosed(vtkPolyData* mesh) {
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(mesh, rims);
  // The polygon count matters: an empty mesh has no rims either and would otherwise pass as
  // closed.
  return mesh->GetNumberOfPolys() > 0 && rims->GetNumberOfLines() == 0;
}

}  // namespace

xWaxupBridgeShellReconstruction::xWaxupBridgeShellReconstruction()
    : xWaxupBridgeReconstruction(QStringLiteral("WaxupBridgeShellReconstruction"), kKind) {
  // The lookup captures this object, so it must not be called after the object is gone.
  ToothLookup = [this](int id) { return FindToothById(id); };
}

xWaxupBridgeShellReconstruction::xWaxupBridgeShellReconstruction(QString name_, QString guid, int type_)
    : xWaxupBridgeReconstruction(QStringLiteral("WaxupBridgeShellReconstruction"), type_) {
  // The base constructor receives the fixed string; the caller's name replaces it only here.
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
  ToothLookup = [this](int id) { return FindToothById(id); };
}

xWaxupBridgeShellReconstruction::~xWaxupBridgeShellReconstruction() { PonticRegions.clear(); }

// Builds a new map on each call, leaving out teeth whose bottom is null. The pointers are borrowed
// from the shell bottoms, so callers must not delete them or keep them beyond the bottoms'
// lifetime.
std::map<int, xReconstructionBottom*> xWaxupBridgeShellReconstruction::GetCrownBottoms() const {
  std::map<int, xReconstructionBottom*> bottoms;
  for (const auto& entry : GetShellBottoms())
    if (entry.second) bottoms[entry.first] = entry.second.get();
  return bottoms;
}

xReconstruction::ObjectList xWaxupBridgeShellReconstruction::GetFreeformObjects() {
  ObjectList objects;
  // A step other than 0 or 1, or a mesh that does not exist yet, gives an empty list rather than a
  // null entry.
  xMeshLabel* object = wizardStep == 0 ? GetWaxupMerged() : wizardStep == 1 ? GetWaxupShrinked() : nullptr;
  if (object) objects.push_back(object);
  return objects;
}

bool xWaxupBridgeShellReconstruction::CanGoNext(QString& message, int /*option*/) {
  message.clear();
  // Past step 0 the answer is no with an empty message; text is given only when the merged waxup
  // is missing.
  if (wizardStep != 0) return false;
  if (GetWaxupMerged()) return true;
  message = Tr(QT_TRANSLATE_NOOP("xWaxupBridgeShellReconstruction", "Waxup has to be merged first."));
  return false;
}

void xWaxupBridgeShellReconstruction::NextStep(int /*option*/) {
  ToolOff();
  if (wizardStep == 0) {
    // The stitch replaces a shelled waxup kept from an earlier way back, so none is left unowned.
    std::string failure;
    // The stitch can fail in two ways: it returns false, or it returns true with no shelled waxup
    // or an open one. Both end in the else branch below, and failure holds the reason if there is
    // one.
    bool shelled = StitchWaxup(true, true, true, false, &failure);
    xMeshLabel* shell = shelled ? GetWaxupShrinked() : nullptr;
    vtkNew<vtkPolyData> mesh;
    if (shell) shell->GetWorldMesh(mesh);
    // The null test comes first, so a missing shell is never judged by the empty mesh.
    shelled = shell && IsClosed(mesh);
    // A reason the stitch gave itself is kept; this text only fills an empty one.
    if (shell && !shelled && failure.empty()) failure = "The shell came out open.";
    if (shelled) {
      // The parts the shell changed (its inner wall and the abutment cuts) are the protected ones.
      if (const xMeshLabel* merged = GetWaxupMerged()) {
        vtkNew<vtkPolyData> outer;
        merged->GetWorldMesh(outer);
        // Marks the points that stayed on the merged waxup, so the inversion must follow. A point
        // 0.00005 from the merged waxup ends up unprotected, while an inner wall point 0.5 away
        // ends up protected.
        shell->ProtectNearMesh(outer, false, kKeptDistance);
        shell->InvertProtectionMask();
      }
      wizardStep = 1;
    } else {
      // A waxup that could not be hollowed must not pass for a shell: the step stays.
      if (shell) DeleteWaxupShrinked();
      Log(QStringLiteral("the waxup could not be shelled on the abutments; the step stays: %1")
              .arg(QString::fromStdString(failure)));
      const QString text = Tr("The waxup could not be made a shell on the abutments.");
      vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Waxup Shell"),
                        failure.empty() ? text : text + "\n" + QString::fromStdString(failure));
    }
  }
  // Runs after a failed stitch too, and then redraws step 0 because wizardStep was not changed.
  UpdateDisplay(0, -1);
  RefreshViews();
}

void xWaxupBridgeShellReconstruction::PreviousStep() {
  ToolOff();
  if (wizardStep == 1) {
    // The shelled waxup is not deleted here, only the merged crowns are brought back. At step 0
    // this branch is skipped and the call just refreshes the display.
    RestoreMergedCrowns();
    wizardStep = 0;
  }
  UpdateDisplay(0, -1);
  RefreshViews();
}

void xWaxupBridgeShellReconstruction::UpdateDisplay(int mode, int step) {
  // A negative step means the current one; a caller can pass another step to display it without
  // changing wizardStep.
  if (step < 0) step = wizardStep;
  PrepareStepDisplay(mode, true);
  ApplyStepVisibility(step);
  NotifyStepDisplay(mode);
}

void xWaxupBridgeShellReconstruction::ApplyStepVisibility(int step) {
  const auto Set = [this](int kind, double opacity, bool visible) {
    // Objects absent from the document are skipped, so a case without an antagonist or gingiva
    // still displays.
    if (xMeshLabel* object = FindObjectByType(kind, -1)) SetObjectOpacityVisibility(object, opacity, visible);
  };
  if (step == 0) {
    Set(kAntagonist, 1, true);
    Set(kGingiva, 0.5, true);
    Set(kBlockoutModel, 1, true);
    SetObjectOpacityVisibilityById(WaxupMergedId, 1, true);
  } else if (step == 1) {
    // The surroundings are hidden outright at this step; the opacity passed along does not make
    // them visible.
    Set(kAntagonist, 1, false);
    Set(kGingiva, 1, false);
    Set(kBlockoutModel, 1, false);
    SetObjectOpacityVisibilityById(WaxupShrinkedId, 1, true);
  }
}

std::shared_ptr<xContactPairs> xWaxupBridgeShellReconstruction::GetContactPairs() {
  auto pairs = std::make_shared<xContactPairs>();
  xVisualObject* antagonist = FindObjectByType(kAntagonist, -1);
  // Without an antagonist the result is an empty set, never null, so UpdateContacts can pass it on
  // unchecked.
  if (!antagonist) return pairs;
  xMeshLabel* object = wizardStep == 0 ? GetWaxupMerged() : wizardStep == 1 ? GetWaxupShrinked() : nullptr;
  if (object) pairs->AddPair(object, antagonist);
  return pairs;
}

void xWaxupBridgeShellReconstruction::UpdateContacts() {
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  // The source is replaced at step 1 as well, with the shelled waxup, but the next line then turns
  // the computation off.
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, wizardStep == 0);
}

xObjectsGroup::Entries xWaxupBridgeShellReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  xObjectsGroup::Objects created;
  AppendObjectById(created, WaxupMergedId, 0);
  AppendObjectById(created, WaxupShrinkedId, 0);
  // With neither waxup present no group is added, so no empty heading is returned.
  if (!created.empty())
    groups.push_back({Tr(QT_TRANSLATE_NOOP("xWaxupBridgeShellReconstruction", "Created - W & B")), std::move(created)});
  return groups;
}

xMeshLabel* xWaxupBridgeShellReconstruction::GetAreaObject(const QString& area) const {
  return vl::cad::ShellAreaObject(*this, area);
}

void xWaxupBridgeShellReconstruction::GetCrownsInsertDirection(float out[3]) {
  // The fallback names xCrownBridgeReconstruction directly, which bypasses any override in the
  // waxup bridge class between them.
  if (!vl::cad::ShellInsertDirection(*this, out)) xCrownBridgeReconstruction::GetCrownsInsertDirection(out);
}

// Needs the teeth and shell bottoms in place. A second call changes nothing while PonticRegions
// holds entries, even if the bottoms have changed since.
void xWaxupBridgeShellReconstruction::BuildPonticRegions() {
  std::set<int> shelled;
  for (const auto& entry : GetShellBottoms())
    if (entry.second) shelled.insert(entry.first);
  xWaxupPonticRegion::BuildPonticRegions(GetTeeth(), shelled, PonticRegions);
}

QDomElement xWaxupBridgeShellReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  // The base creates the element and the shell keys are added to that same element, so one record
  // carries both.
  QDomElement element = xWaxupBridgeReconstruction::WriteData(doc, parent, project);
  WriteShellData(doc, element, project);
  return element;
}

bool xWaxupBridgeShellReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  bool known = false;
  const bool read = ReadShellData(element, project, known);
  // A key the shell mixin recognises is settled here even when its value fails to read; passing it
  // on to the base would hide that failure.
  if (known) return read;
  return xWaxupBridgeReconstruction::ReadData(element, project);
}

void xWaxupBridgeShellReconstruction::AfterRead(xLoadProject* project) {
  xWaxupBridgeReconstruction::AfterRead(project);
  // The base link-up comes first and the regions last, since they are worked out from the teeth
  // and the bottoms.
  UpdateShellBottoms();
  BuildPonticRegions();
}
