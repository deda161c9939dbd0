/*
 * Maps an integer kind to a freshly created VTK 1D spline; 2, negative and other unlisted kinds
 * fall through to Kochanek.
 */
#include "xSplineKinds.h"

#include "vtkCubicSpline.h"

#include <vtkCardinalSpline.h>
#include <vtkKochanekSpline.h>
#include <vtkSCurveSpline.h>

vtkSmartPointer<vtkSpline> MakeSplineOfKind(int kind) {
  if (kind == 0) return vtkSmartPointer<vtkSCurveSpline>::New();
  if (kind == 1) return vtkSmartPointer<vtkCardinalSpline>::New();
  if (kind == 3) return vtkSmartPointer<vtkCubicSpline>::New();
  return vtkSmartPointer<vtkKochanekSpline>::New();
}
