#pragma once
// xInterpolation: a profile curve from a start point to an end point that first leaves the start
// along a direction d and then turns towards the end.  end - start is split into A, its part along
// d, and B, the rest; a shape (xRoundInterpolation, xGammaInterpolation) rescales both for a
// parameter t and the curve point is start + A' + B'.  Single precision throughout.

class xInterpolation {
 public:
  xInterpolation(const float start[3], const float end[3], const float direction[3]);
  virtual ~xInterpolation() = default;

  xInterpolation(const xInterpolation&) = delete;
  xInterpolation& operator=(const xInterpolation&) = delete;

  // The curve point at t; t = 0 and t = 1 give start and end exactly.
  virtual void Evaluate(float t, float out[3]);
  void GetStart(float out[3]) const;
  void GetEnd(float out[3]) const;

 protected:
  // Rescales W1 (holding A) and W2 (holding B) for the parameter t.
  virtual void ApplyProfile(float t) = 0;

  float start[3];
  float end[3];
  float A[3];
  float B[3];
  float W1[3] = {0, 0, 0};
  float W2[3] = {0, 0, 0};
};
