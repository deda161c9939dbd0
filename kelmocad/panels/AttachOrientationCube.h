#pragma once
// AttachOrientationCube: puts the planner's orientation cube (TCubeIndicator) over the CAD 3D view
// of `frame`, as a child of the view in the bottom-left corner of the part of the view that the
// panels over it leave free (where the planner's 3D panes keep theirs; the whole view until
// SetOrientationCubeArea says otherwise), keeps it there when the view is resized and turns it
// with the view's camera (the frame's NotifyCameraChange).  The cube starts turned to the camera
// as it is.  The view owns the cube: it goes with the view.  Null without a view.
//
// @warning GUI thread only.

#include <QRect>

class TCubeIndicator;
class xFrameWidget;

TCubeIndicator* AttachOrientationCube(xFrameWidget* frame);
// The free part of the view, in the view's coordinates (clipped to the view); an empty rectangle
// gives the whole view.  The cube moves to its bottom-left corner at once.
void SetOrientationCubeArea(TCubeIndicator* cube, const QRect& area);
