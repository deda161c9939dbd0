#pragma once
// PickSeedPointAlongDirection: the point of a projected region that marks the side a cut keeps,
// as a loop cut seeds itself from the region of the mesh under the loop seen along a direction.
//
// The points are taken in a frame centred on their centroid whose z axis is the direction (its
// reverse with reverse set).  Among the points lying well inside the projected outline (scalars
// of at least half their largest value; every point without scalars) the one lowest along that z
// wins, the first of equal ones: with reverse, the point farthest out along the direction, so the
// part facing the direction is kept.  The search runs in parallel over the points.
//
// Threads: no shared state.

class vtkDataArray;
class vtkPoints;

// seed gets the chosen point; the first point when none qualifies (scalars of another length,
// a zero direction), nothing for no points.
void PickSeedPointAlongDirection(vtkPoints* points, const float direction[3], float seed[3], bool reverse,
                                 vtkDataArray* scalars);
