#pragma once
// The aspect of a renderer that was just made, set from its window's size before the camera is
// framed on it.
//
// vtkViewport::ComputeAspect skips its work when the window size, viewport and pixel aspect equal
// the ones it saw last; a new renderer does not start that record afresh, so a renderer made in the
// memory of an earlier one of the same size keeps the square default aspect.  ResetCamera then
// frames a tall or wide picture as if it were square (too close for a tall one).  Setting the
// aspect first makes the framing the same whether the record is stale or not.

class vtkViewport;

// Sets the viewport's aspect from its window's size, viewport and pixel aspect; without a window
// or with an empty viewport nothing changes.
void RefreshViewportAspect(vtkViewport* viewport);
