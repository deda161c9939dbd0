#pragma once
// The screw channel's protective tube laid onto an abutment body: the body split along the curve
// where the tube's surface crosses it, its shape and its rims unchanged, so the points on and
// within the tube can be held by the protection mask.  The split of every piece of both (the
// boolean's "all pieces") would leave the tube's faces inside the body, four faces on each crossing
// edge, which no later boolean (notch, channel cut) takes as an operand; and an abutment top that
// is not yet joined to its bottom is open along its rim, which the boolean takes only closed.  So
// an open body is closed for the split by a fan over each rim, and of the pieces only those on the
// body's own surface are kept.

#include <string>

class vtkPolyData;

// body split along its crossing with tube (both in world coordinates), into out; curve (may be
// null) the crossing on the body.  The boolean runs in the progress dialog titled title.  False
// with message when the boolean refused the operands or failed; out is then a copy of body.
bool ImprintTube(vtkPolyData* body, vtkPolyData* tube, vtkPolyData* out, vtkPolyData* curve,
                 const std::string& title, std::string& message);
