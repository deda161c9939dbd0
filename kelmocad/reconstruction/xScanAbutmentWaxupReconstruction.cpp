/*
 * Makes the waxup, when one is found, the crown of the support bottoms by storing its id in their
 * CrownId.
 */
#include "xScanAbutmentWaxupReconstruction.h"

#include "xMeshLabel.h"

void xScanAbutmentWaxupReconstruction::AssignWaxupToSupportBottoms() {
  constexpr int kWaxupKind = 12;
  const xMeshLabel* waxup = FindObjectByType(kWaxupKind, -1);
  if (!waxup) return;
  for (const auto& entry : SupportBottoms)
    if (entry.second) entry.second->CrownId = waxup->GetId();
}
