#include "xAdaptiveSubdivisionFilter.h"

#include <vtkObjectFactory.h>

#include <algorithm>

vtkStandardNewMacro(xAdaptiveSubdivisionFilter);

xAdaptiveSubdivisionFilter::xAdaptiveSubdivisionFilter() {
  MaximumEdgeLength = 0.1;
  MaximumTriangleArea = 1.0;
  MaximumNumberOfTriangles = VTK_ID_MAX;
  MaximumNumberOfPasses = VTK_ID_MAX;
}

void xAdaptiveSubdivisionFilter::SetMaximumEdgeLength(double length) {
  const double clamped = std::clamp(length, 1e-6, 1e299);
  if (clamped != MaximumEdgeLength) {
    MaximumEdgeLength = clamped;
    Modified();
  }
}
