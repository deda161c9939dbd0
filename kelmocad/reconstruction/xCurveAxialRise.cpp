/*
 * Projects each point on a unit copy of the axis and keeps the spread of the heights: 2, 5 and -1
 * give 6. Shifting the whole curve changes nothing, so no origin is needed.
 */
#include "xCurveAxialRise.h"

#include <vtkMath.h>
#include <vtkPoints.h>

#include <algorithm>
#include <limits>

double CurveAxialRise(vtkPoints* curve, const double axis[3]) {
  if (!curve || !axis || curve->GetNumberOfPoints() == 0) return 0.0;
  double a[3] = {axis[0], axis[1], axis[2]};
  if (vtkMath::Normalize(a) == 0.0) return 0.0;
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  for (vtkIdType i = 0; i < curve->GetNumberOfPoints(); ++i) {
    double p[3];
    curve->GetPoint(i, p);
    const double height = vtkMath::Dot(p, a);
    lowest = std::min(lowest, height);
    highest = std::max(highest, height);
  }
  return highest - lowest;
}
