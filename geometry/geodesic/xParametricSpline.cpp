#include "xParametricSpline.h"

#include "xSplineKinds.h"

#include <vtkObjectFactory.h>
#include <vtkSpline.h>

vtkStandardNewMacro(xParametricSpline);

void xParametricSpline::SetSplineType(int kind) {
  splineType = kind;
  SetXSpline(MakeSplineOfKind(kind));
  SetYSpline(MakeSplineOfKind(kind));
  SetZSpline(MakeSplineOfKind(kind));
}
