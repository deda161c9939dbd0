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
// The same; when it crosses, `where` gets a place on the loop where it does.
bool LoopCrossesItself(vtkPoints* loop, double where[3]);

// Cuts the small folds out of a closed loop: a stretch that runs out from a place and comes
// back across itself (seen as above), such as a trace that goes down a cavity's wall and up again
// beside its own way down, encloses next to nothing a margin could mean, and seen from across
// the plane it is too thin to find.  Every crossing whose smaller side (by points, less than half
// of them) encloses at most `largestShare` of the area the rest encloses loses that side,
// smallest first; the loop then runs through the crossing.  Larger crossings, such as a figure
// eight's, stay for LoopCrossesItself to report.  Returns the number of folds cut; the loop is
// untouched when none.
int RemoveSmallLoopFolds(vtkPoints* loop, double largestShare);
