#pragma once
// What the indicator controls (clipping planes, MIP and cross-section indicators) ask of the
// panes they are registered with: in which views they act, each pane's current (middle) view,
// and the layout type, which comes from the main window.

#include <vector>

class TControl3D;
class TControl3DCollection;
class TPresenterWindow;
class TWidget2D;

namespace indicators {

// The main window's current layout type (0 without a layout manager).
int CurrentLayoutType();
// The pane's middle 2D view; null for a pane without 2D views.
TWidget2D* CurrentView(const TPresenterWindow* pane);
// The pane the view sits in; null.
TPresenterWindow* PaneOf(const TWidget2D* view);
// Whether the control acts in the view: the control is enabled, the view shows an image, is no
// 3D view and is the middle view of its pane; in the plane layouts (3D, MPR, cephalometry, the
// trim, panoramic and registration wizard steps) always, in the TMJ layout and for the second
// layout group's controls (sub kind 28) only in their registered panes.
bool IsActiveIn(TControl3D& control, TWidget2D* view);
// After a render-mode change: the plane views' slab indicator is on exactly while the current
// view of some plane pane is a slab, the panoramic one while the panoramic pane's is.
void SyncSlabIndicators(TControl3DCollection& controls, const std::vector<TPresenterWindow*>& panes);

}  // namespace indicators
