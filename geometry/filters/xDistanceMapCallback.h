#pragma once
// The distance modifier of the distance maps: a callable that receives, for every computed
// voxel, the areas of the three sub-triangles that the closest point X cuts the closest
// triangle P0 P1 P2 into (areaOpposite0 = area of X P1 P2, areaOpposite1 = X P2 P0,
// areaOpposite2 = X P0 P1) and their sum, the triangle's three point ids, the (signed) distance
// and a scratch float, and returns the distance to store.  It runs on the distance map's worker
// threads at once, so it must be safe to call concurrently.
//
// Callers install it immediately before their distance maps and clear it after them.  The slot
// belongs to the calling thread: parallel per-tooth tasks each install and clear their own
// without meeting each other's, and a distance map uses the callback of the thread that starts
// it.  The GPU distance map job (xGpuDistanceMapRunner.h) takes the same callback as its voxel
// function when the GPU does the work.

#include <vtkType.h>

#include <functional>

class vtkTriangle;

using DistanceMapCallback = std::function<double(float areaOpposite0, float areaOpposite1, float areaOpposite2,
                                                 float areaSum, const vtkIdType* pointIds, double distance,
                                                 float& scratch)>;

// Installs callback for the following distance maps of this thread (an empty one clears).
void SetDistanceMapCallback(DistanceMapCallback callback);
// Empties this thread's slots.
void ClearDistanceMapCallback();

// A copy of this thread's callback (empty when none is installed).
DistanceMapCallback InstalledDistanceMapCallback();
// This thread's callback adapted to xDistanceMap's DistanceFunction (closest triangle, closest
// point, distance), or an empty function when none is installed.
std::function<double(vtkTriangle*, const double[3], double)> DistanceMapFilterCallback();
