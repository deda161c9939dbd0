// What the denture lists in the object tree: a group per jaw with its model, blockout surface,
// blockout model, base and coped base, then a group per tooth with its placed tooth and, once the
// denture is finished, its reduced crown.  Objects that no longer resolve are left out; there is
// no "Imported" group, the jaw models stand in their jaw's group.
#include "xDentureReconstruction.h"

#include "xLandmarkBlockout.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"
#include "xVolumeLabel.h"

#include <QCoreApplication>

void xDentureReconstruction::AppendJawGroup(xObjectsGroup::Entries& groups, int jaw, const QString& name) const {
  xObjectsGroup::Objects objects;
  if (xMeshLabel* model = FindObjectByType(0, jaw)) objects.emplace_back(model, 0);
  if (xBlockoutReconstruction* blockout = GetBlockout(jaw)) {
    if (xVisualObject* surface = blockout->GetBlockoutSurface()) objects.emplace_back(surface, 0);
    if (xMeshLabel* blocked = FindBlockoutModel(*blockout)) objects.emplace_back(blocked, 0);
  }
  if (const auto found = dentures.find(jaw); found != dentures.end()) {
    AppendObjectById(objects, found->second->GetDentureBaseId(), 0);
    AppendObjectById(objects, found->second->GetDentureCopedId(), 0);
  }
  if (!objects.empty()) groups.push_back({name, std::move(objects)});
}

xObjectsGroup::Entries xDentureReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendJawGroup(groups, 0, QCoreApplication::translate("xDentureReconstruction", "Mandible"));
  AppendJawGroup(groups, 1, QCoreApplication::translate("xDentureReconstruction", "Maxilla"));
  for (const auto& tooth : GetTeeth()) {
    xObjectsGroup::Objects objects;
    if (const auto placed = GetToothMeshIds().find(tooth->GetId()); placed != GetToothMeshIds().end())
      AppendObjectById(objects, placed->second, 0);
    if (const auto found = dentures.find(tooth->IsMaxilla() ? 1 : 0); found != dentures.end())
      AppendObjectById(objects, found->second->GetReducedCrownIds().value(tooth->GetId(), -1), 0);
    if (!objects.empty()) groups.push_back({tooth->GetFDIName(), std::move(objects)});
  }
  return groups;
}
