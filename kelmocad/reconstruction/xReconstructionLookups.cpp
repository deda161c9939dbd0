/*
 * Searches a reconstruction's abutments by dynamic type, and ties a new object to its tooth
 * through name, id map and shared list.
 */
#include "xReconstructionLookups.h"

#include "xAbutmentTelescopic.h"
#include "xCrownBridgeReconstruction.h"
#include "xToothInfo.h"
#include "xVisualObject.h"
#include "xWaxupBridgeReconstruction.h"

bool HasTelescopicAbutment(const xWaxupBridgeReconstruction& reconstruction) {
  // An entry without an object casts to null and is passed over like another type.
  for (const auto& entry : reconstruction.Abutments)
    if (dynamic_cast<const xAbutmentTelescopic*>(entry.second.get())) return true;
  return false;
}

void AddToothObject(xCrownBridgeReconstruction& reconstruction,
                    std::vector<std::shared_ptr<xVisualObject>>& list,
                    const std::shared_ptr<xVisualObject>& object, const xToothInfo& tooth) {
  if (!object) return;
  object->SetName(tooth.GetFDIName());
  reconstruction.ToothObjectIds[tooth.GetId()] = object->GetId();
  list.push_back(object);
}
