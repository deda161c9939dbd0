/*
 * Decides which object types count as scans and counts such items in a collection, skipping null
 * and deleted entries; a null collection gives 0.
 */
#include "PlanScans.h"

#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"

namespace vl::scans {

bool IsScanType(int type) { return type == _MODEL || type == _PROSTHESIS || type == _MESH_OBJECT; }

int CountScans(TItem3DCollection* items) {
  int count = 0;
  for (int i = 0; items && i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (item && !item->IsDeleted() && IsScanType(item->GetType())) ++count;
  }
  return count;
}

}  // namespace vl::scans
