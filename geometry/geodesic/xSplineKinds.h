#pragma once
// The 1D spline of a kind, shared by the parametric curves: 0 S-curve, 1 cardinal, 3 cubic, any
// other value Kochanek.

#include <vtkSmartPointer.h>

class vtkSpline;

vtkSmartPointer<vtkSpline> MakeSplineOfKind(int kind);
