#pragma once
// The circle of a mesh's cross-section round a feature: the mesh is cut by the plane through a
// point across an axis, the cut curve nearest the point is followed both ways for as long as it
// bends round the feature (it stops at a corner turning the other way, where the feature's
// outline meets a neighbour's), and a circle is fitted to that arc in the plane.  The fit circle
// tool takes it where its edge chain gives no ring round the feature: on a height-field scan no
// edges run round a stump, and the chain climbs its wall instead.

#include "xPointFits.h"

#include <optional>

class vtkPolyData;

// None when the plane misses the mesh near the point, or the arc round the point turns by less
// than a quarter turn (a wall or a slope, not a feature's outline).  The circle's normal is the
// axis, its centre lies in the plane.
std::optional<xFittedCircle> FitCrossSectionRing(vtkPolyData* mesh, const double point[3], const double axis[3]);
