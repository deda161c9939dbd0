#pragma once
// The scans of a plan as the guide, tray and registration steps count them: the planning items
// of kind model, prosthesis scan or placed mesh that are not deleted.

class TItem3DCollection;

namespace vl::scans {

// A model (29), prosthesis scan (30) or placed mesh (33) kind.
bool IsScanType(int type);

// The scans of the collection that are not deleted; 0 without a collection.
int CountScans(TItem3DCollection* items);

}  // namespace vl::scans
