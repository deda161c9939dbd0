#pragma once
// xGammaInterpolation: the profile t A + t^gamma B.  gamma = 1 is the straight line; gamma > 1
// leaves the start along the direction and bends towards the end late, gamma < 1 the opposite.

#include "xInterpolation.h"

class xGammaInterpolation : public xInterpolation {
 public:
  xGammaInterpolation(const float start[3], const float end[3], const float direction[3],
                      float gamma);

 protected:
  void ApplyProfile(float t) override;

 private:
  float gamma;
};
