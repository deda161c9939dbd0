#pragma once
// xMillingToolInterpolation: the column a milling tool leaves between two curves, a quarter
// ellipse that leaves S along the surface normal (the part v of E - S) and arrives at E moving in
// the surface plane (the part u): S + (1 - cos a) u + (sin a) v with a = t pi / 2.  Where the
// normal part vanishes the column is the straight segment.

#include "xFlatSurfaceInterpolation.h"

class xMillingToolInterpolation : public xFlatSurfaceInterpolation {
 public:
  xMillingToolInterpolation(const float* first, int startIndex, int firstCount, const float* second, int endIndex,
                            int secondCount, const float* normal);

  void Evaluate(float t, float out[3]) const override;
  float GetNormalLength() const { return normalLength; }
  float GetPlaneLength() const { return planeLength; }

 private:
  float normalLength;
  float planeLength;
};
