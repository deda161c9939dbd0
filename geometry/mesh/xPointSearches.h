#pragma once
// Searches over point sequences (float vtkPoints): nearest point, highest point along a
// direction, forward matching of one curve's points onto another.  The parallel reductions
// break exact ties towards the lower index, so the answer never depends on the thread split.

#include <vtkType.h>

class vtkCellLocator2;
class vtkGenericCell;
class vtkPoints;

// Index of the point nearest to position and its distance; -1 (distance untouched) when empty.
vtkIdType FindClosestPointIndex(vtkPoints* points, const float position[3], float* distance);
vtkIdType FindClosestPointIndexD(vtkPoints* points, const double position[3], double* distance);
// The point lying highest above the centroid along direction (or its opposite), heights
// optionally weighted; point 0 when none lies above the centroid's level.
void FindExtremePointAlongDirection(vtkPoints* points, const float direction[3], float out[3],
                                    bool opposite, const float* weights);
// Replaces b by one point of b per point of a, searching forward along b from the last match, up
// to 25 points beyond the best found so far.
void MatchPointsForward(vtkPoints* a, vtkPoints* b);

// The closest point of the located surface and its cell id (the locator's -1 when it holds no
// triangle); cell may be null (a temporary one is used).  slot is the caller's thread slot.
vtkIdType FindClosestCellPoint(vtkCellLocator2* locator, const double position[3],
                               double closest[3], vtkGenericCell* cell, int slot);
vtkIdType FindClosestCellPointF(vtkCellLocator2* locator, const float position[3], float closest[3],
                                vtkGenericCell* cell, int slot);
