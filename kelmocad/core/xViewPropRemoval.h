#pragma once
// The CAD views' side of the display props that geometry objects keep for themselves: a
// polyline interpolation's curve actor leaves every view of the document's layout (and the pick
// list) when the interpolation goes.  Geometry knows only the function it is handed; without a
// document or layout at that moment the removal is skipped.

class vtkProp;

// Removes the prop from every view of the current layout; false when there is no layout or no
// view held it.
bool RemovePropFromDocumentViews(vtkProp* prop);
// Hands RemovePropFromDocumentViews to the geometry objects that keep display props; the
// document's Create calls it, and calling it again changes nothing.
void InstallViewPropRemoval();
