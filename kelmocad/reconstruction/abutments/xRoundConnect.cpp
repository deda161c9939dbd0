/*
 * Hands the loops, direction and segment count to xConnect and keeps the radius, which goes into
 * every interpolation created here.
 */
#include "xRoundConnect.h"

#include "xRoundInterpolation.h"

xRoundConnect::xRoundConnect(vtkPolyData* output, vtkPoints* first, vtkPoints* second, const float direction[3],
                             float r, int segments)
    : xConnect(output, first, second, direction, segments), radius(r) {}

std::shared_ptr<xInterpolation> xRoundConnect::CreateInterpolation(const float start[3], const float end[3]) {
  return std::make_shared<xRoundInterpolation>(start, end, direction, radius);
}
