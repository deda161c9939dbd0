// What the mock-up answers the freeform tools, the contact computation and the object tree, step
// by step.  Ids that no longer resolve are left out everywhere.
#include "xCrownBridgeMockupReconstruction.h"

#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xLandmarkBlockout.h"
#include "xMeshLabel.h"

#include <QCoreApplication>

namespace {

constexpr int kAntagonistKind = 1;

xVisualObject* Find(int id) {
  xDocument* document = GetDocument();
  // A negative id stands for no object, so it is turned away before the document is asked; without
  // an open document every id gives null.
  return document && id >= 0 ? document->FindObject(id) : nullptr;
}

}  // namespace

xReconstruction::ObjectList xCrownBridgeMockupReconstruction::ObjectsOf(const std::map<int, int>& ids) {
  ObjectList objects;
  // The map runs in ascending tooth id, which fixes the order of the result. Unresolved ids leave
  // no gap: {11: 5, 12: -1, 13: 8} gives at most two objects, so a position in the list says
  // nothing about the tooth.
  for (const auto& entry : ids)
    if (xVisualObject* object = Find(entry.second)) objects.push_back(object);
  return objects;
}

xReconstruction::ObjectList xCrownBridgeMockupReconstruction::ObjectsOf(const std::vector<std::int32_t>& ids) {
  ObjectList objects;
  for (std::int32_t id : ids)
    if (xVisualObject* object = Find(id)) objects.push_back(object);
  return objects;
}

// Steps 0-2, 5, 7 and 8 fall to the default and give an empty list, so the freeform tools have
// nothing to work on there.
xReconstruction::ObjectList xCrownBridgeMockupReconstruction::GetFreeformObjects() {
  switch (GetWizardStep()) {
    case 3: return ObjectsOf(CrownMergedId);
    case 4: return ObjectsOf(BridgeMergedIds);
    case 6:
    case 9: return ObjectsOf(UnitBridgeIds);
    case 10: {
      ObjectList shrunk;
      for (const xCrownShrink* shrink : GetCrownShrinkList())
        if (xVisualObject* object = Find(shrink->ShrinkedId)) shrunk.push_back(object);
      return shrunk;
    }
    default: return {};
  }
}

// An empty list gives an empty set of pairs, never a null pointer, so callers can pass the result
// straight on.
std::shared_ptr<xContactPairs> xCrownBridgeMockupReconstruction::PairsWithAntagonist(const ObjectList& objects) const {
  auto pairs = std::make_shared<xContactPairs>();
  xVisualObject* antagonist = FindObjectByType(kAntagonistKind, -1);
  for (xVisualObject* object : objects) pairs->AddPair(object, antagonist);
  return pairs;
}

// Differs from the freeform objects where a step has something to measure but nothing to form:
// step 2 takes the placed teeth and step 5 still the modelation crowns. Steps 4, 6 and 9 reach the
// freeform list through the default.
std::shared_ptr<xContactPairs> xCrownBridgeMockupReconstruction::GetContactPairs() {
  ObjectList objects;
  switch (GetWizardStep()) {
    case 2: objects = ObjectsOf(CrownId); break;
    case 3:
    case 5: objects = ObjectsOf(CrownMergedId); break;
    case 7:
    case 8:
    case 10:
      // Step 7 pairs the objects under CrownShrinkId; steps 8 and 10 pair those under ShrinkedId,
      // the same ids step 10 gives the freeform tools.
      for (const xCrownShrink* shrink : GetCrownShrinkList())
        if (xVisualObject* object = Find(GetWizardStep() == 7 ? shrink->CrownShrinkId : shrink->ShrinkedId))
          objects.push_back(object);
      break;
    default: objects = GetFreeformObjects(); break;
  }
  return PairsWithAntagonist(objects);
}

void xCrownBridgeMockupReconstruction::UpdateContacts() {
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  // The pairs are replaced at every step, even where computing is then switched off, so no pairs
  // of an earlier step stay behind as the source.
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, ComputesContacts());
}

xObjectsGroup::Entries xCrownBridgeMockupReconstruction::GroupsWith(const std::vector<int>& created,
                                                                   const std::vector<int>& results) const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  for (const auto& tooth : GetTeeth()) {
    xObjectsGroup::Objects objects;
    // The order of appending is the order within a tooth's group: placed tooth, modelation crown,
    // then the two shrink objects.
    for (const auto* map : {&CrownId, &CrownMergedId}) {
      const auto found = map->find(tooth->GetId());
      if (found != map->end()) AppendObjectById(objects, found->second, 0);
    }
    const auto shrink = CrownShrinks.find(tooth->GetId());
    // An entry may exist with an empty pointer, so finding the tooth is not enough.
    if (shrink != CrownShrinks.end() && shrink->second) {
      AppendObjectById(objects, shrink->second->CrownShrinkId, 0);
      AppendObjectById(objects, shrink->second->ShrinkedId, 0);
    }
    // A tooth that has gathered nothing gets no group.
    if (!objects.empty()) groups.push_back({tooth->GetFDIName(), std::move(objects)});
  }
  xObjectsGroup::Objects made;
  for (int id : created) AppendObjectById(made, id, 0);
  for (int id : results) AppendObjectById(made, id, 1);
  // The title is looked up in the translation context "xReconstruction", not in this class's own.
  if (!made.empty()) groups.push_back({QCoreApplication::translate("xReconstruction", "Created"), std::move(made)});
  return groups;
}

xObjectsGroup::Entries xCrownBridgeMockupReconstruction::GetObjectGroups() const {
  // The merged bridges come before the unit bridges, and GroupsWith keeps that order.
  std::vector<int> results(BridgeMergedIds.begin(), BridgeMergedIds.end());
  results.insert(results.end(), UnitBridgeIds.begin(), UnitBridgeIds.end());
  return GroupsWith({BlockoutSurfaceId, BlockoutModelId}, results);
}
