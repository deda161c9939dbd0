#pragma once
// The nearest mesh point of every query point.

#include <vtkType.h>

#include <vector>

class vtkIdList;
class vtkPoints;
class vtkPolyData;

// out gets one id per query point; absent or empty queries leave it unchanged.
void FindClosestPointIds(vtkPolyData* mesh, vtkPoints* queries, vtkIdList* out);
void FindClosestPointIdsToVector(vtkPolyData* mesh, vtkPoints* queries,
                                 std::vector<vtkIdType>& out);
