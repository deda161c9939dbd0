/*
 * Exchanges saved and current bar state, then notifies, so the hook sees restored geometry.
 */
#include "xBarUndo.h"

xBarUndo::xBarUndo(xIBar& bar) : bar(bar), controlPoints(bar.ControlPoints), crossSections(bar.GetCrossSections()) {}

void xBarUndo::Undo() {
  bar.SwapState(controlPoints, crossSections);
  if (bar.OnRestored) bar.OnRestored();
}
