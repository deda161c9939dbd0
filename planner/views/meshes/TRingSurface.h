#pragma once
// TRingSurface: a surface of revolution about the z axis, made of rings stacked along z.
//
// Each ring is a circle (z, radius) of `segments` points, or a single point on the axis when its
// radius is 0 (a cone's apex).  Consecutive rings are joined by triangles that share their points,
// and the first and last ring can be closed by a flat cap, so a capped stack is a closed surface
// (what the closed-surface test and the 2D fills expect).  Normals point outwards for rings given
// in increasing z.

#include <QString>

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

// BuildSleeveSolid: the closed triangle mesh of a guide sleeve: a bored cylinder along z from 0 to
// `length`, optionally with a head (a collar from z = 0 to `lipHeight`) and one flat on its side.
//
// Sleeve coordinates: a point at radius r, angle t and height z is (r sin t, r cos t, z), so t = 0
// points along +y and t = 90 degrees along +x.  The head is a hexagon of across-corners diameter
// `headDiameter` (corners at t = 30, 90, ... degrees) when that is not negative, else a circle of
// diameter -headDiameter with `segments` sides; `lipHeight` 0 means no head.  The flat lies at
// c/2 - `cutDepth` from the axis on the -y side (t = 180 degrees), spanning +-acos((c - 2f) / c);
// a cut depth of 0 or less gives none.  The rings have `segments` sides, reduced to a multiple of
// the head's side count.  Bore and body share their ring angles; the annuli, the shoulder under the
// head and the flat's ends are joined by walking both outlines in angle, each new edge to the
// nearer next vertex, so every inner vertex is fanned to the outline vertex nearest in angle.
//
// Plain (no head, no flat): 2g bore and 2g body points, 2g bore and 6g body triangles.  Points
// and triangles only, faces outwards, every edge shared by two triangles.
//
// Returns null, and the reason in *error when given, for sizes that are not finite or not
// positive (length, outer and inner diameter, head diameter when there is a head), a bore not
// inside the body, a flat that cuts into the bore, a head that does not hold the body or is not
// shorter than the sleeve, and fewer segments than the head has sides.
vtkSmartPointer<vtkPolyData> BuildSleeveSolid(double length, double headDiameter, double outerDiameter,
                                              double innerDiameter, double lipHeight, double cutDepth,
                                              int segments, QString* error = nullptr);
