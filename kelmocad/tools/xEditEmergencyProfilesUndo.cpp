/*
 * Holds deep copies of one profile's rings, so later edits of the live points do not reach the
 * record, and passes them to the tool on each exchange.
 */
#include "xEditEmergencyProfilesUndo.h"

#include "xEditEmergencyProfilesWidget.h"
#include "xEmergencyProfile.h"

#include <vtkPoints.h>

xEditEmergencyProfilesUndo::xEditEmergencyProfilesUndo(xEditEmergencyProfilesWidget* owner, int index)
    : tool(owner), profileIndex(index) {
  const xEmergencyProfile* profile = tool->GetProfile(index);
  if (!profile) return;
  // The bound is inclusive because ring 0 is counted apart: 3 further rings give 4 copies.
  for (int r = 0; r <= profile->GetFurtherRingCount(); ++r) {
    auto copy = vtkSmartPointer<vtkPoints>::New();
    copy->DeepCopy(profile->GetRing(r));
    rings.push_back(copy);
  }
}

void xEditEmergencyProfilesUndo::Exchange() { tool->ExchangeRings(profileIndex, rings); }
