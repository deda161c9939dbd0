#pragma once
// AttachOrientationCube: puts the planner's orientation cube (TCubeIndicator) over the CAD 3D view
// of `frame`, as a child of the view in its bottom-left corner (where the planner's 3D panes keep
// theirs), keeps it in that corner when the view is resized and turns it with the view's camera
// (the frame's NotifyCameraChange).  The cube starts turned to the camera as it is.  The view owns
// the cube: it goes with the view.  Null without a view.
//
// @warning GUI thread only.

class TCubeIndicator;
class xFrameWidget;

TCubeIndicator* AttachOrientationCube(xFrameWidget* frame);
