#pragma once
// xRoundConnect: the band of xConnect whose columns are rounded curves (xRoundInterpolation):
// each leaves the first loop along the direction and turns towards the second loop through a
// rounding of the given radius.  The abutment shrink joins its shrunk body's rim to the stored
// lower boundary with it.

#include "xConnect.h"

class xRoundConnect : public xConnect {
 public:
  xRoundConnect(vtkPolyData* output, vtkPoints* first, vtkPoints* second, const float direction[3], float radius,
                int segments);

  std::shared_ptr<xInterpolation> CreateInterpolation(const float start[3], const float end[3]) override;
  float GetRadius() const { return radius; }

 private:
  float radius;
};
