#pragma once
// The panels' way to the main window's views: the 3D render window and a redraw of the layout's
// views, both answering quietly where no main window or layout exists yet (a panel made in a
// test, or before the window's first show).

class TRenderWindow;

namespace vl::panels {

// The main window's 3D render window; null without a main window or 3D view.
TRenderWindow* RenderWindow();

// Draws every view of the main window's layout again.
void RedrawAllViews();

}  // namespace vl::panels
