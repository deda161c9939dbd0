/*
 * Leads shelled crowns through a small branching wizard of its own. From the merged crowns (0)
 * NextStep goes either straight to merged bridges (1), or to the connectors (2) and from there to
 * unit bridges (3). Leaving 0 first builds the shell bottoms, and a failure afterwards restores
 * the crowns so that the step can be tried again. wizardStep decides which id list the freeform
 * objects and contact pairs come from. Shell data is saved in the parent's element and read tag by
 * tag.
 */
#include "xCrownBridgeShellReconstruction.h"

#include "ShellAreaLookups.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xShellBottom.h"
#include "xToothInfo.h"
#include "xConnectorsRefusal.h"

#include <QCoreApplication>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int kAntagonist = 1;
constexpr int kGingiva = 15;
constexpr int kBlockoutModel = 57;
// Points of a bridge within this distance of a shell's protected fit surface stay protected.
constexpr double kFitSurfaceDistance = 1e-4;

void ToolOff() {
  if (xInputMode* mode = GetInputMode()) mode->SetTool(0);
}

void RefreshViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

// A negative id stands for no object and gives null, as does a missing document; callers test the
// result before using it.
xVisualObject* FindById(int id) {
  xDocument* document = GetDocument();
  return document && id >= 0 ? document->FindObject(id) : nullptr;
}

QString Tr(const char* text) { return QCoreApplication::translate("xCrownBridgeShellReconstruction", text); }

}  // namespace

xCrownBridgeShellReconstruction::xCrownBridgeShellReconstruction()
    : xCrownBridgeReconstruction(QStringLiteral("CrownBridgeShellReconstruction"), kKind) {
  // The lambda holds this, so it is valid only while the object lives at the same address. Both
  // constructors have to set it.
  ToothLookup = [this](int id) { return FindToothById(id); };
}

xCrownBridgeShellReconstruction::xCrownBridgeShellReconstruction(QString name_, QString guid, int type_)
    : xCrownBridgeReconstruction(QStringLiteral("CrownBridgeShellReconstruction"), type_) {
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
  ToothLookup = [this](int id) { return FindToothById(id); };
}

// Step 2 offers nothing to shape, and ids whose object is gone from the document are left out.
xReconstruction::ObjectList xCrownBridgeShellReconstruction::GetFreeformObjects() {
  ObjectList objects;
  const auto Add = [&objects](int id) {
    if (xVisualObject* object = FindById(id)) objects.push_back(object);
  };
  if (wizardStep == 0)
    for (const auto& entry : CrownMergedId) Add(entry.second);
  if (wizardStep == 1)
    for (std::int32_t id : BridgeMergedIds) Add(id);
  if (wizardStep == 3)
    for (std::int32_t id : UnitBridgeIds) Add(id);
  return objects;
}

// The option plays no part here. Steps 1 and 3 are the ends of the two branches and answer no with
// an empty message, while 0 and 2 say what is still to be done.
bool xCrownBridgeShellReconstruction::CanGoNext(QString& message, int /*option*/) {
  message.clear();
  if (wizardStep == 0) {
    if (AreCrownsMerged()) return true;
    message = Tr(QT_TRANSLATE_NOOP("xCrownBridgeShellReconstruction", "Crowns have to be merged first."));
    return false;
  }
  if (wizardStep == 2) {
    if (AreConnectorsDefined()) return true;
    message = WithModifyConnectorsHint(
        Tr(QT_TRANSLATE_NOOP("xCrownBridgeShellReconstruction", "Connectors have to be defined first.")));
    return false;
  }
  return false;
}

// The pointers are borrowed from the shell bottoms, which keep ownership; null entries are left
// out, so callers find only real bottoms in the map.
std::map<int, xReconstructionBottom*> xCrownBridgeShellReconstruction::GetCrownBottoms() const {
  std::map<int, xReconstructionBottom*> bottoms;
  for (const auto& entry : GetShellBottoms())
    if (entry.second) bottoms[entry.first] = entry.second.get();
  return bottoms;
}

// All or nothing for the teeth built so far: if the third tooth fails, the first two are undone
// and the answer is false. Skipped teeth are no failure, so true can also mean that there was
// nothing to build.
bool xCrownBridgeShellReconstruction::BuildShellBottoms() {
  std::vector<xShellBottom*> built;
  for (const auto& entry : GetShellBottoms()) {
    xShellBottom* bottom = entry.second.get();
    // A tooth whose abutment or crown is gone has nothing to shell: it is left as it is.
    if (!bottom || !bottom->GetAbutmentLabel() || !bottom->GetMergedMesh()) continue;
    if (!bottom->Build()) {
      for (xShellBottom* done : built) {
        // The label is refreshed while the bottom still holds its CrownMergedMesh; only then is
        // that replaced by an empty mesh. RestoreShellCrowns keeps the same order.
        done->RefreshMergedLabel();
        done->CrownMergedMesh = vtkSmartPointer<vtkPolyData>::New();
      }
      return false;
    }
    built.push_back(bottom);
  }
  return true;
}

void xCrownBridgeShellReconstruction::RestoreShellCrowns() {
  for (const auto& entry : GetShellBottoms()) {
    xShellBottom* bottom = entry.second.get();
    if (!bottom || !bottom->CrownMergedMesh) continue;
    bottom->RefreshMergedLabel();
    bottom->CrownMergedMesh = vtkSmartPointer<vtkPolyData>::New();
  }
}

// Carries the marked regions of the merged crowns over to the merged bridges. It needs
// BridgeMergedIds filled, so NextStep calls it only after the merge has succeeded. Each bridge is
// compared with every fit, as nothing here records which crowns went into which bridge.
void xCrownBridgeShellReconstruction::ProtectBridgeFitSurfaces() const {
  std::vector<vtkSmartPointer<vtkPolyData>> fits;
  for (const auto& entry : CrownMergedId) {
    auto* crown = dynamic_cast<xMeshLabel*>(FindById(entry.second));
    if (!crown) continue;
    auto fit = vtkSmartPointer<vtkPolyData>::New();
    crown->ExtractMarkedRegion(fit, false, true, false);
    if (fit->GetNumberOfPoints() > 0) fits.push_back(fit);
  }
  for (std::int32_t id : BridgeMergedIds) {
    auto* bridge = dynamic_cast<xMeshLabel*>(FindById(id));
    if (!bridge) continue;
    // False for the first fit and true for the rest, so that the marks of several crowns add up on
    // one bridge. With no fits the bridge is not touched.
    bool keep = false;
    for (const auto& fit : fits) {
      bridge->ProtectNearMesh(fit, keep, kFitSurfaceDistance);
      keep = true;
    }
  }
}

void xCrownBridgeShellReconstruction::NextStep(int option) {
  ToolOff();
  if (wizardStep == 0) {
    // Without connectors each option finishes. With them, option 2 finishes, option 0 goes on to
    // the connectors, and another value such as 1 leaves the step at 0.
    const bool finish = !EnableConnectors || option == 2;
    if (finish || option == 0) {
      // The shells have to exist before the crowns are merged or connectors started. A failed
      // build has already undone itself, so only a failure of the following action needs
      // RestoreShellCrowns.
      if (BuildShellBottoms()) {
        const bool done = finish ? MergeTouchingCrowns(false) : InitializeConnectors(false);
        if (done) {
          if (finish) ProtectBridgeFitSurfaces();
          wizardStep = finish ? 1 : 2;
        } else {
          RestoreShellCrowns();
        }
      }
    }
  } else if (wizardStep == 2) {
    // On failure the step stays at 2 with the connectors as they are.
    if (CreateUnitBridges(false)) wizardStep = 3;
  }
  // Refreshed even when the step has not changed, since a failed attempt may have built and
  // restored crowns.
  UpdateDisplay(0, -1);
  RefreshViews();
}

void xCrownBridgeShellReconstruction::PreviousStep() {
  ToolOff();
  if (wizardStep == 1) {
    RestoreShellCrowns();
    DeleteMergedBridges();
    wizardStep = 0;
  } else if (wizardStep == 2) {
    // Goes back to 0 and not to 1, because 1 is the end of the other branch. The shells are undone
    // here as well, since NextStep builds them anew on leaving 0.
    RestoreShellCrowns();
    ClearConnectors();
    wizardStep = 0;
  } else if (wizardStep == 3) {
    // Only the unit bridges go; the shelled crowns and the connectors are still needed at step 2.
    DeleteUnitBridges();
    wizardStep = 2;
  }
  UpdateDisplay(0, -1);
  RefreshViews();
}

void xCrownBridgeShellReconstruction::ApplyStepVisibility(int step) {
  const auto Set = [this](int kind, double opacity, bool visible) {
    if (xMeshLabel* object = FindObjectByType(kind, -1)) SetObjectOpacityVisibility(object, opacity, visible);
  };
  // Both steps work on the merged crowns and the blockout model; the antagonist and the gingiva
  // are seen at 0 only.
  if (step == 0 || step == 2) {
    Set(kAntagonist, 1, step == 0);
    Set(kGingiva, step == 0 ? 0.5 : 1, step == 0);
    Set(kBlockoutModel, 1, true);
    SetObjectsOpacityVisibility(CrownId, 1, false);
    SetObjectsOpacityVisibility(CrownMergedId, 1, true);
    return;
  }
  if (step != 1 && step != 3) return;
  Set(kAntagonist, 1, false);
  Set(kGingiva, 1, false);
  Set(kBlockoutModel, 1, false);
  SetObjectsOpacityVisibility(CrownId, 1, false);
  SetObjectsOpacityVisibility(CrownMergedId, 1, false);
  // Just the list of the branch that was taken is shown. Steps 0 and 2 do not hide bridges, as
  // PreviousStep deletes them on the way back.
  SetIdListOpacityVisibility(step == 1 ? BridgeMergedIds : UnitBridgeIds, 1, true);
}

// Never null: without an antagonist, or at a step outside 0 to 3, the set is simply empty.
std::shared_ptr<xContactPairs> xCrownBridgeShellReconstruction::GetContactPairs() {
  auto pairs = std::make_shared<xContactPairs>();
  xVisualObject* antagonist = FindObjectByType(kAntagonist, -1);
  if (!antagonist) return pairs;
  const auto Add = [&](int id) {
    if (xVisualObject* object = FindById(id)) pairs->AddPair(object, antagonist);
  };
  if (wizardStep == 0 || wizardStep == 2)
    for (const auto& entry : CrownMergedId) Add(entry.second);
  if (wizardStep == 1)
    for (std::int32_t id : BridgeMergedIds) Add(id);
  if (wizardStep == 3)
    for (std::int32_t id : UnitBridgeIds) Add(id);
  return pairs;
}

void xCrownBridgeShellReconstruction::UpdateContacts() {
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  // The pairs are handed over at each step, but contacts are switched on at step 0 only.
  contact->SetEnabled(nullptr, wizardStep == 0);
}

xObjectsGroup::Entries xCrownBridgeShellReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  for (const auto& tooth : GetTeeth()) {
    const int id = tooth->GetId();
    xObjectsGroup::Objects objects;
    // Unlike the created bridges below, a tooth's crown and merged crown share one group, and a
    // tooth with neither gets none.
    if (const auto crown = CrownId.find(id); crown != CrownId.end()) AppendObjectById(objects, crown->second, 0);
    if (const auto merged = CrownMergedId.find(id); merged != CrownMergedId.end())
      AppendObjectById(objects, merged->second, 0);
    if (!objects.empty()) groups.push_back({tooth->GetFDIName() + QStringLiteral(" - C & B"), std::move(objects)});
  }
  xObjectsGroup::Objects created;
  for (std::int32_t id : BridgeMergedIds) AppendObjectById(created, id, 1);
  for (std::int32_t id : UnitBridgeIds) AppendObjectById(created, id, 1);
  if (!created.empty())
    groups.push_back({Tr(QT_TRANSLATE_NOOP("xCrownBridgeShellReconstruction", "Created - C & B")), std::move(created)});
  return groups;
}

xMeshLabel* xCrownBridgeShellReconstruction::GetAreaObject(const QString& area) const {
  return vl::cad::ShellAreaObject(*this, area);
}

void xCrownBridgeShellReconstruction::GetCrownsInsertDirection(float out[3]) {
  // The parent's direction is the fallback for when the shell lookup finds none.
  if (!vl::cad::ShellInsertDirection(*this, out)) xCrownBridgeReconstruction::GetCrownsInsertDirection(out);
}

QDomElement xCrownBridgeShellReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  // The parent creates the element; the shell data and the flag are added inside it, so one record
  // holds everything ReadData has to recognise.
  QDomElement element = xCrownBridgeReconstruction::WriteData(doc, parent, project);
  WriteShellData(doc, element, project);
  const char enabled = EnableConnectors ? 1 : 0;
  WriteBytes(doc, element, QStringLiteral("EnableConnectors"), &enabled, 1);
  return element;
}

bool xCrownBridgeShellReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  if (element.tagName() == QLatin1String("EnableConnectors")) {
    char on = 0;
    // One byte is read, matching WriteData; a value other than 0 means on, and a failed read
    // leaves EnableConnectors unchanged.
    if (!ReadValues(element, &on, 1, 1)) return false;
    EnableConnectors = on != 0;
    return true;
  }
  // Tells a tag that is not shell data from shell data that could not be read: the first goes on
  // to the parent, the second returns its failure at once.
  bool known = false;
  const bool read = ReadShellData(element, project, known);
  if (known) return read;
  return xCrownBridgeReconstruction::ReadData(element, project);
}

void xCrownBridgeShellReconstruction::AfterRead(xLoadProject* project) {
  // The parent finishes its own loading first; the shell bottoms are updated on top of that.
  xCrownBridgeReconstruction::AfterRead(project);
  UpdateShellBottoms();
}
