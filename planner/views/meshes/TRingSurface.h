#pragma once
// TRingSurface: a surface of revolution about the z axis, made of rings stacked along z.
//
// Each ring is a circle (z, radius) of `segments` points, or a single point on the axis when its
// radius is 0 (a cone's apex).  Consecutive rings are joined by triangles that share their points,
// and the first and last ring can be closed by a flat cap, so a capped stack is a closed surface
// (what the closed-surface test and the 2D fills expect).  Normals point outwards for rings given
// in increasing z.

#include <vtkSmartPointer.h>

#include <vector>

class vtkPolyData;

class TRingSurface {
 public:
  struct Ring {
    double z;
    double radius;
  };
  // segments below 3 are taken as 3.
  static vtkSmartPointer<vtkPolyData> Build(const std::vector<Ring>& rings, int segments,
                                            bool capFirst, bool capLast);
};
