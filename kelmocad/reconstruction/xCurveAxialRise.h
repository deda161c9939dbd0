#pragma once
// How far a curve rises along an axis: the highest of its points' heights along the axis less the
// lowest.  An emergence line drawn on the gum round an implant rises well under a millimetre; one
// whose points were put at a neighbouring tooth's foot can still go once round the implant, clear
// of its support, yet climb that tooth's side by several millimetres, and the crown merged down to
// it tears.

class vtkPoints;

// `axis` need not be of unit length; no points, or a zero axis, give 0.
double CurveAxialRise(vtkPoints* curve, const double axis[3]);
