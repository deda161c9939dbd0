// The waxup bridge's record, its pillar interface, step display, contacts and object groups.
#include "xWaxupBridgeReconstruction.h"

#include "xAbutmentParametric.h"
#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xCrownBottom.h"
#include "xCrownBridgeWaxupAbutmentReconstruction.h"
#include "xDocument.h"
#include "xDocumentProject.h"
#include "xEmergencyProfile.h"
#include "xKeyedIds.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xToothInfo.h"
#include "xWaxupShrink.h"

#include <QCoreApplication>

namespace waxup_bridge_record {

constexpr int kAntagonistKind = 1;
constexpr int kImportedWaxupKind = 12;
constexpr int kGingivaKind = 15;
const char* const kChildElement = "CrownBridgeWaxupAbutmentReconstruction";

// Without a CAD log the message is dropped.
void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("WaxupBridgeReconstruction: " + text).toStdString());
}

}  // namespace waxup_bridge_record

using namespace waxup_bridge_record;

xWaxupBridgeReconstruction::xWaxupBridgeReconstruction()
    : xCrownBridgeWaxupReconstruction(QStringLiteral("WaxupBridgeReconstruction"), kKind) {}

xWaxupBridgeReconstruction::xWaxupBridgeReconstruction(QString name_, QString guid, int type_)
    : xCrownBridgeWaxupReconstruction(QStringLiteral("WaxupBridgeReconstruction"), type_) {
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
}

// Leaves the record's element name to the caller; the two constructors above fix it to
// "WaxupBridgeReconstruction".
xWaxupBridgeReconstruction::xWaxupBridgeReconstruction(QString elementName, int type_)
    : xCrownBridgeWaxupReconstruction(std::move(elementName), type_) {}

// The child goes first; the pillars are shared and live on where others hold them.
xWaxupBridgeReconstruction::~xWaxupBridgeReconstruction() {
  Child.reset();
  ScrewAccessIds.clear();
  Pillars.clear();
}

// ---- The pillar interface ----

void xWaxupBridgeReconstruction::SetPillarsParams(const std::vector<xToothInfo*>& teeth,
                                                  const xPillarParameters& params) {
  for (const xToothInfo* tooth : teeth) {
    if (!tooth) continue;
    const auto found = Pillars.find(tooth->GetId());
    // An entry in Pillars ends the search for this tooth even when it is empty, the same rule as
    // in GetPillar. Only a tooth with no entry gets the parameters set on its crown shrink's root
    // pillar.
    if (found != Pillars.end()) {
      if (found->second) found->second->SetParams(params);
      continue;
    }
    const auto shrink = CrownShrinks.find(tooth->GetId());
    if (shrink != CrownShrinks.end() && shrink->second)
      if (xPillar* root = shrink->second->GetRootPillar()) root->SetParams(params);
  }
}

void xWaxupBridgeReconstruction::SetPillarParams(xPillar* pillar, const xPillarParameters& params) {
  if (pillar) pillar->SetParams(params);
}

// One pillar per tooth at most, in the order of GetTeeth, including those that come from a crown
// shrink; teeth without a pillar are left out, so positions in the result do not match positions
// in GetTeeth.
std::vector<xPillar*> xWaxupBridgeReconstruction::GetPillars() const {
  std::vector<xPillar*> out;
  for (const auto& tooth : GetTeeth())
    if (xPillar* pillar = GetPillar(tooth.get())) out.push_back(pillar);
  return out;
}

// An entry of Pillars answers even when empty: the tooth's crown shrink is then not asked.
xPillar* xWaxupBridgeReconstruction::GetPillar(const xToothInfo* tooth) const {
  if (!tooth) return nullptr;
  const auto found = Pillars.find(tooth->GetId());
  if (found != Pillars.end()) return found->second.get();
  const auto shrink = CrownShrinks.find(tooth->GetId());
  return shrink != CrownShrinks.end() && shrink->second ? shrink->second->GetRootPillar() : nullptr;
}

// Lists the entries of Pillars only: the crown shrinks' root pillars are missing here, and an
// empty entry appears as a null pointer, so callers must test the values. The pointers do not own
// the pillars.
std::map<int, xPillar*> xWaxupBridgeReconstruction::GetPillarsByTooth() const {
  std::map<int, xPillar*> out;
  for (const auto& entry : Pillars) out[entry.first] = entry.second.get();
  return out;
}

// ---- Results, display and contacts ----

bool xWaxupBridgeReconstruction::HasResult() {
  return Child ? Child->HasResult() : xCrownBridgeWaxupReconstruction::HasResult();
}

// Branches on Child just as HasResult does, so both answer for the same reconstruction.
std::shared_ptr<xMeshLabel> xWaxupBridgeReconstruction::GetResultMesh() {
  return Child ? Child->GetResultMesh() : xCrownBridgeWaxupReconstruction::GetResultMesh();
}

// Outside the own workflow the general record display takes over. Otherwise the display is
// prepared, the visibility set and the notification sent, in that order.
void xWaxupBridgeReconstruction::UpdateDisplay(int mode, int step) {
  if (!OwnWorkflow()) {
    xReconstructionRecord::UpdateDisplay(mode, step);
    return;
  }
  if (step < 0) step = wizardStep;
  PrepareStepDisplay(mode, true);
  if (Child) {
    // While there is a child, the step passed in has no effect: the child's own wizard step
    // decides. The abutments are shown after this call because the child's visibility could
    // otherwise override them.
    Child->ApplyStepVisibility(Child->GetWizardStep());
    // The abutments stay in sight under the crowns designed on them.
    for (const auto& entry : Abutments)
      if (entry.second) SetObjectOpacityVisibility(entry.second->GetAbutmentMesh(), 1, true);
  } else {
    ApplyStepVisibility(step);
  }
  NotifyStepDisplay(mode);
}

// Sets only what the given step names; whatever a case does not mention keeps its state from
// before, so the look of a step can depend on the one shown earlier.
void xWaxupBridgeReconstruction::ApplyStepVisibility(int step) {
  if (!OwnWorkflow()) {
    xReconstructionRecord::ApplyStepVisibility(step);
    return;
  }
  if (step == 12) return;  // the child's display
  const auto Set = [](xVisualObject* object, double opacity, bool visible) {
    SetObjectOpacityVisibility(object, opacity, visible);
  };
  // Also decides how the model is shown at step 4, so it is looked up before the switch.
  xVisualObject* gingiva = FindObjectByType(kGingivaKind, -1);
  xVisualObject* model = FindObjectByType(0, -1);
  Set(FindObjectByType(kImportedWaxupKind, -1), 1, false);
  // Hidden at all the steps handled here except 5, where the merged waxup is worked on against it.
  Set(FindObjectByType(kAntagonistKind, -1), 1, step == 5);
  // Opacity and visibility for the three objects of a crown bottom. The values are filled by
  // position: {1, true, 0.5, true, 1, true} shows the created bottom and the profile in full and
  // the minimal thickness at half.
  struct Bottom {
    double created;
    bool shownCreated;
    double thickness;
    bool shownThickness;
    double profile;
    bool shownProfile;
  };
  // Gives all crown bottoms the same look, passing over empty entries and bottoms without an
  // emergency profile.
  const auto Bottoms = [this](const Bottom& b) {
    for (const auto& entry : CrownBottoms)
      if (entry.second) {
        SetObjectOpacityVisibilityById(entry.second->CreatedId, b.created, b.shownCreated);
        SetObjectOpacityVisibilityById(entry.second->MinimalThicknessId, b.thickness, b.shownThickness);
        if (entry.second->EmergencyProfile)
          SetObjectOpacityVisibilityById(entry.second->EmergencyProfile->GetCreatedId(), b.profile, b.shownProfile);
      }
  };
  const auto Abutment = [this, &Set] {
    for (const auto& entry : Abutments)
      if (entry.second) Set(entry.second->GetAbutmentMesh(), 1, true);
  };
  switch (step) {
    case 0:
    case 1:
    case 2:
    case 3:
      // The model is shown at all four steps, the gingiva at 3 only.
      Set(gingiva, 1, step == 3);
      Set(model, 1, true);
      break;
    case 4:
      Set(gingiva, 0.5, true);
      // With a gingiva the model is hidden and its opacity set to 1; without one it is shown at
      // 0.5 in its place.
      Set(model, gingiva ? 1 : 0.5, gingiva == nullptr);
      break;
    case 5:
      Set(gingiva, 0.5, true);
      Set(model, 1, true);
      SetObjectOpacityVisibilityById(WaxupMergedId, 1, true);
      Bottoms({1, true, 0.5, true, 1, true});
      break;
    case 6:
      Set(gingiva, 0.5, false);
      Set(model, 1, false);
      // The bottoms stay in full with their profiles at half, while the minimal thickness is
      // hidden.
      Bottoms({1, true, 1, false, 0.5, true});
      SetObjectOpacityVisibilityById(WaxupMergedId, 0.5, true);
      break;
    case 8:
    case 9:
    case 10:
    case 11:
    case 17:
      Set(gingiva, 0.5, false);
      Set(model, 1, false);
      // Only step 10 puts the profiles at half; the other steps of this case show them in full.
      Bottoms({1, true, 0.5, true, step == 10 ? 0.5 : 1, true});
      // Steps 8, 9 and 17 show the merged waxup at 0.5, while 10 and 11 hide it with opacity 1.
      // Step 17 needs its own test in both conditions, because by number alone it would fall in
      // with 10 and 11.
      SetObjectOpacityVisibilityById(WaxupMergedId, step >= 10 && step != 17 ? 1 : 0.5, step < 10 || step == 17);
      SetObjectsOpacityVisibility(ScrewAccessIds, 0.5, true);
      // The abutments are brought into sight at these two steps; the others of this case leave
      // them as they are.
      if (step == 10 || step == 11) Abutment();
      break;
    case 13:
      Set(gingiva, 0.5, true);
      Set(model, 1, true);
      SetObjectOpacityVisibilityById(WaxupMergedId, 0.5, true);
      Bottoms({1, true, 0.5, true, 1, true});
      // The screw accesses are hidden here, unlike in the case above, though the merged waxup is
      // at half in both.
      SetObjectsOpacityVisibility(ScrewAccessIds, 1, false);
      break;
    // Also catches any number without a case of its own. It is the one place that sets the shrunk
    // waxup, shown here instead of the merged one, the bottoms and the screw accesses.
    default:  // 7, 14, 15, 16, 18
      Set(gingiva, 0.5, false);
      Set(model, 1, true);
      Bottoms({1, false, 1, false, 1, false});
      SetObjectOpacityVisibilityById(WaxupMergedId, 1, false);
      SetObjectOpacityVisibilityById(WaxupShrinkedId, 1, true);
      SetObjectsOpacityVisibility(ScrewAccessIds, 1, false);
      break;
  }
}

// Goes to the record outside the own workflow and to the child while there is one. Without a
// document, or when its contact object is not an xComputeContact, nothing happens.
void xWaxupBridgeReconstruction::UpdateContacts() {
  if (!OwnWorkflow()) {
    xReconstructionRecord::UpdateContacts();
    return;
  }
  if (Child) {
    Child->UpdateContacts();
    return;
  }
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  // The switch follows its own list of steps: at 4 it is on with an empty set of pairs, while 6, 7
  // and 14 hand over pairs with it off.
  contact->SetEnabled(nullptr, wizardStep == 4 || wizardStep == 5);
}

std::shared_ptr<xContactPairs> xWaxupBridgeReconstruction::GetContactPairs() {
  if (!OwnWorkflow()) return xReconstructionRecord::GetContactPairs();
  if (Child) return Child->GetContactPairs();
  // In the own workflow without a child the set is never null, only empty at steps that have no
  // contacts.
  auto pairs = std::make_shared<xContactPairs>();
  xVisualObject* antagonist = FindObjectByType(kAntagonistKind, -1);
  if (wizardStep == 5 || wizardStep == 6) {
    if (xMeshLabel* merged = GetWaxupMerged()) pairs->AddPair(merged, antagonist);
  }
  if (wizardStep == 5) {
    xVisualObject* gum = FindObjectByType(kGingivaKind, -1);
    // Without a gingiva the profiles are paired with the model instead.
    if (!gum) gum = FindObjectByType(0, -1);
    for (const auto& entry : CrownBottoms)
      if (entry.second && entry.second->EmergencyProfile)
        if (xMeshLabel* profile = FindDocumentMesh(entry.second->EmergencyProfile->GetCreatedId()))
          pairs->AddPair(profile, gum);
  } else if (wizardStep == 7 || wizardStep == 14) {
    // From these steps on the shrunk waxup is the result, so it takes the merged waxup's place
    // against the antagonist.
    if (xMeshLabel* result = GetWaxupShrinked()) pairs->AddPair(result, antagonist);
  }
  return pairs;
}

// Puts the imported objects first, then one group per tooth, then the merged and the shrunk waxup,
// which belong to no single tooth, and the child's groups last. Groups of the own workflow that
// stay empty are left out.
xObjectsGroup::Entries xWaxupBridgeReconstruction::GetObjectGroups() const {
  if (!OwnWorkflow()) return xReconstructionRecord::GetObjectGroups();
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  for (const auto& tooth : GetTeeth()) {
    xObjectsGroup::Objects objects;
    const int id = tooth->GetId();
    if (const xCrownBottom* bottom = GetCrownBottom(id)) {
      AppendObjectById(objects, bottom->CreatedId, 0);
      AppendObjectById(objects, bottom->MinimalThicknessId, 0);
      if (bottom->EmergencyProfile) AppendObjectById(objects, bottom->EmergencyProfile->GetCreatedId(), 0);
    }
    const auto abutment = Abutments.find(id);
    if (abutment != Abutments.end() && abutment->second) AppendObjectById(objects, abutment->second->GetObjectId(), 0);
    const auto access = ScrewAccessIds.find(id);
    // Looked up with find, because this method is const and must not add an entry for a tooth
    // without a screw access.
    if (access != ScrewAccessIds.end()) AppendObjectById(objects, access->second, 0);
    if (!objects.empty()) groups.push_back({tooth->GetFDIName(), std::move(objects)});
  }
  xObjectsGroup::Objects created;
  AppendObjectById(created, WaxupMergedId, 0);
  AppendObjectById(created, WaxupShrinkedId, 0);
  if (!created.empty())
    groups.push_back({QCoreApplication::translate("xWaxupBridgeReconstruction", "Created"), std::move(created)});
  if (Child) AppendGroups(groups, Child->GetObjectGroups());
  return groups;
}

// The meshes to be shaped at the current step: the merged waxup with the profiles at 5, the shrunk
// waxup at 7, 14 and 16, the abutments at 11. Missing meshes are left out, and other steps give an
// empty list.
xReconstruction::ObjectList xWaxupBridgeReconstruction::GetFreeformObjects() {
  if (!OwnWorkflow()) return xReconstructionRecord::GetFreeformObjects();
  if (Child) return Child->GetFreeformObjects();
  ObjectList objects;
  if (wizardStep == 5) {
    if (xMeshLabel* merged = GetWaxupMerged()) objects.push_back(merged);
    for (const auto& entry : CrownBottoms)
      if (entry.second && entry.second->EmergencyProfile)
        if (xMeshLabel* profile = FindDocumentMesh(entry.second->EmergencyProfile->GetCreatedId()))
          objects.push_back(profile);
  } else if (wizardStep == 7 || wizardStep == 14 || wizardStep == 16) {
    if (xMeshLabel* result = GetWaxupShrinked()) objects.push_back(result);
  } else if (wizardStep == 11) {
    for (const auto& entry : Abutments)
      if (entry.second)
        if (xMeshLabel* mesh = entry.second->GetAbutmentMesh()) objects.push_back(mesh);
  }
  return objects;
}

// Unlike the other queries, this one gives an empty list outside the own workflow instead of
// asking the record.
xReconstruction::ObjectList xWaxupBridgeReconstruction::GetInsertDirectionObjects() {
  if (!OwnWorkflow()) return {};
  if (Child) return Child->GetInsertDirectionObjects();
  ObjectList objects;
  if (wizardStep == 8 || wizardStep == 17) {
    for (xMeshLabel* label : GetScrewAccessObjects()) objects.push_back(label);
  } else if (wizardStep == 18) {
    // Step 18 offers one mesh at most, the first result.
    if (xMeshLabel* first = GetFirstResultMesh()) objects.push_back(first);
  } else {
    // The qualified call goes straight to the crown bridge's version, so an override in a class
    // between the two would not be used.
    objects = xCrownBridgeReconstruction::GetInsertDirectionObjects();
  }
  return objects;
}

int xWaxupBridgeReconstruction::GetActiveAreaType() const {
  // The gingiva counts at steps 3 and 4 only, and only when there is one; in all other cases the
  // answer is 0, the type under which the model is looked up.
  return (wizardStep == 3 || wizardStep == 4) && FindObjectByType(kGingivaKind, -1) ? kGingivaKind : 0;
}

// ---- Record ----

void xWaxupBridgeReconstruction::AfterRead(xLoadProject* project) {
  // Has to come first: the loop below relies on the crown bottoms being ready.
  xCrownBridgeWaxupReconstruction::AfterRead(project);
  // Records written before the pillars stored their placement: each stands again where its crown
  // bottom puts a new one (the bottoms and their objects are read by now).
  for (const auto& [tooth, pillar] : Pillars) {
    // A stored placement is kept as it was read; only pillars without one are moved.
    if (!pillar || pillar->HasStoredTransform()) continue;
    const auto bottom = CrownBottoms.find(tooth);
    const std::shared_ptr<xPillar> placed =
        bottom != CrownBottoms.end() && bottom->second ? bottom->second->CreatePillar() : nullptr;
    // Only the matrix is taken over. The newly created pillar is dropped afterwards, so the
    // parameters read from the record stay. Without a bottom, or when no pillar comes back, the
    // pillar keeps the transform it has.
    if (placed) pillar->GetTransform()->SetMatrix(placed->GetTransform()->GetMatrix());
  }
  // The child finishes its reading after this reconstruction has finished its own.
  if (Child) Child->AfterRead(project);
}

// Adds to the element the base class wrote: the pillars, the screw access ids, then the child
// nested inside the same element. The tag names must match those ReadData looks for.
QDomElement xWaxupBridgeReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xCrownBridgeWaxupReconstruction::WriteData(doc, parent, project);
  if (!Pillars.empty()) {
    // The container's name is the one older projects carry: it holds the pillars.
    QDomElement list = doc.createElement(QStringLiteral("ScrewAccesses"));
    list.setAttribute(QStringLiteral("Count"), QString::number(Pillars.size()));
    element.appendChild(list);
    // The key is set on the element the pillar has already written. This reaches the document
    // because a QDomElement refers to its node rather than copying it.
    for (const auto& entry : Pillars)
      if (entry.second)
        entry.second->WriteData(doc, list, project).setAttribute(QStringLiteral("Key"), QString::number(entry.first));
  }
  WriteKeyedIds(doc, element, QStringLiteral("ScrewAccessIds"), QStringLiteral("ScrewAccessId"), ScrewAccessIds);
  if (Child) Child->WriteData(doc, element, project);
  return element;
}

// Handles one element by its tag and leaves tags it does not know to the base class. False reports
// a failed read.
bool xWaxupBridgeReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String(kChildElement)) {
    // The child must exist before its content can be read into it; having this element in the
    // record is what brings the child back after loading.
    Child = std::make_unique<xCrownBridgeWaxupAbutmentReconstruction>();
    return ReadChildren(Child.get(), element, project, false);
  }
  if (tag == QLatin1String("Pillar")) {
    int key = -1;
    // A pillar whose tooth key cannot be read is skipped, and true lets the rest of the record
    // load.
    if (!ReadToothKey(element, key)) return true;
    auto pillar = std::make_shared<xPillar>(nullptr, true);
    // The pillar is stored only after its content has been read, so a failed read leaves no
    // half-filled entry in Pillars.
    if (!ReadChildren(pillar.get(), element, project, true)) return false;
    // A second pillar with the same key replaces the first.
    Pillars[key] = std::move(pillar);
    return true;
  }
  if (tag == QLatin1String("ScrewAccessId")) return ReadKeyedId(element, ScrewAccessIds);
  return xCrownBridgeWaxupReconstruction::ReadData(element, project);
}
