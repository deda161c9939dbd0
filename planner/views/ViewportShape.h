#pragma once
// The width-to-height ratio of a renderer that was just made, set from its window's size before
// the camera is framed on it.
//
// VTK's viewport skips recomputing that ratio when the window size, viewport and pixel ratio equal
// the ones it saw last; a new renderer does not start that record afresh, so a renderer made in the
// memory of an earlier one of the same size keeps the square default.  ResetCamera then frames a
// tall or wide picture as if it were square (too close for a tall one).  Setting the ratio first
// makes the framing the same whether the record is stale or not.

class vtkViewport;

// Sets the viewport's width-to-height ratio from its window's size, viewport and pixel ratio;
// without a window or with an empty viewport nothing changes.
void RefreshViewportShape(vtkViewport* viewport);
