#pragma once
// xRoundInterpolation: from the start along A for |A| - r, a quarter circle of radius r towards B,
// then along B to the end.  The radius is limited so that the corner stays 0.05 short of both
// legs.  The first quarter of t covers the first leg, the middle half the corner and the last
// quarter the second leg.

#include "xInterpolation.h"

class xRoundInterpolation : public xInterpolation {
 public:
  xRoundInterpolation(const float start[3], const float end[3], const float direction[3],
                      float radius);

  float GetRadius() const { return r; }

 protected:
  void ApplyProfile(float t) override;

 private:
  float r;
  float alpha1;
  float alpha2;
};
