#pragma once
// AttachOrientationCube: puts the planner's orientation cube (TCubeIndicator) over the CAD 3D view
// of `frame`, as a child of the view in the bottom-left corner of the part of the view that the
// panels over it leave free (where the planner's 3D panes keep theirs; the whole view until
// SetOrientationCubeArea says otherwise), keeps it there when the view is resized and turns it
// with the view's camera (the frame's NotifyCameraChange).  The cube starts turned to the camera
// as it is.  A click on the cube turns the view to look at the side of the head clicked
// (OrientationCubePresetAt).  The view owns the cube: it goes with the view.  Null without a view.
//
// @warning GUI thread only.

#include <QPoint>
#include <QRect>

class TCubeIndicator;
class xFrameWidget;

TCubeIndicator* AttachOrientationCube(xFrameWidget* frame);
// The free part of the CAD views' host, in the coordinates of the widget the frames lie on (the
// frame's parent; the frame itself when it stands alone), clipped to the view; an empty rectangle
// or one beside the view gives the whole view.  The cube moves to its bottom-left corner at once,
// and again whenever the view is resized (a layout change moves the 3D view within the host).
void SetOrientationCubeArea(TCubeIndicator* cube, const QRect& area);
// The view orientation preset (TViewOrientation, 0 to 5) whose direction looks straight at the
// side of the head under the point (cube coordinates): the preset nearest against the surface's
// normal there.  -1 when the point misses the head.
int OrientationCubePresetAt(TCubeIndicator* cube, const QPoint& at);
