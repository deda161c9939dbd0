#pragma once
// The placement of an abutment notch on a surface point: the notch's z axis goes onto a target
// direction and its y axis along a reference, it is sunk by 30 percent of its height along its
// own z axis, and it stands on the point.
//   aligned: target = the insertion direction d, reference = the part of the surface normal
//            perpendicular to d;
//   not aligned: target = d projected into the surface's tangent plane, reference = the normal.
// Where d and the normal are parallel the perpendicular part is zero; any unit direction
// perpendicular to the other axis takes its place, so the matrix is always a finite rigid motion.

class vtkTransform;

// Resets `out` (post-multiplied) to the placement; the vectors need not be unit length.
void PlaceAbutmentNotch(const double position[3], const double normal[3], const double insertion[3], bool aligned,
                        double height, vtkTransform* out);
