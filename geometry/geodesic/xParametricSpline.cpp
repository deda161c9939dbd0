#include "xParametricSpline.h"

#include "xSplineKinds.h"

#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkSpline.h>

vtkStandardNewMacro(xParametricSpline);

void xParametricSpline::SetSplineType(int kind) {
  splineType = kind;
  SetXSpline(MakeSplineOfKind(kind));
  SetYSpline(MakeSplineOfKind(kind));
  SetZSpline(MakeSplineOfKind(kind));
}

void xParametricSpline::Evaluate(double u[3], double Pt[3], double Du[9]) {
  // The editors draw their spline before the user has placed two points: nothing to interpolate
  // yet, and VTK's errors would reach the user as a dialog.
  vtkPoints* points = GetPoints();
  const vtkIdType count = points ? points->GetNumberOfPoints() : 0;
  if (count < 2) {
    Pt[0] = Pt[1] = Pt[2] = 0.0;
    if (count == 1) points->GetPoint(0, Pt);
    // Du is left alone, as vtkParametricSpline does: callers pass buffers of different sizes.
    return;
  }
  vtkParametricSpline::Evaluate(u, Pt, Du);
}
