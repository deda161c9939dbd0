#pragma once
// Whether a closed loop of points (a margin line, an outline) crosses itself when seen across
// its best-fitting plane.  A loop that folds over itself encloses no well-defined patch: cutting
// along it leaves pieces that later booleans refuse, far from where the line was drawn.

class vtkPoints;

// The loop runs through the points in order and back to the first (a repeated last point is
// ignored).  It is projected onto the plane of least spread of its points (so a wavy or saddle
// shaped ring still projects as a ring) and true is returned when two segments that are not
// neighbours along the loop meet there.  Fewer than four distinct points never cross.
bool LoopCrossesItself(vtkPoints* loop);
