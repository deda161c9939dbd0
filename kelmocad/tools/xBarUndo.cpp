/*
 * Looks the bar up through its reconstruction at construction and again at each undo, keeping only
 * copies of its state between calls, not a bar pointer.
 */
#include "xBarUndo.h"

#include "xILProvisionalReconstruction.h"

#include <utility>

namespace {

xBar<xPillar>* BarOf(xIBarReconstruction* owner) { return owner ? owner->GetBar() : nullptr; }

}  // namespace

xBarUndo::xBarUndo(xIBarReconstruction* owner, Callback callback) : owner(owner), callback(std::move(callback)) {
  if (xBar<xPillar>* bar = BarOf(owner)) {
    controlPoints = bar->ControlPoints;
    crossSections = bar->GetCrossSections();
  }
}

void xBarUndo::Undo() {
  xBar<xPillar>* bar = BarOf(owner);
  if (!bar) return;
  bar->SwapState(controlPoints, crossSections);
  // The swap comes first, so the bar's own hook, then the callback, run with the restored state in
  // place.
  if (bar->OnRestored) bar->OnRestored();
  if (callback) callback();
}
