#pragma once
// xFlatSurfaceInterpolation: the straight column from a point S of one curve to a point E of
// another, for the emergence-profile builders that join two curves sample by sample.  E - S is
// kept split into v, its part along the surface normal N, and u, the part in the surface plane
// (u + v = E - S), so that shapes built on it (xMillingToolInterpolation) can bend the column.
//
// S, E and N are read through pointers into the caller's float arrays: the arrays and the normal
// must outlive the interpolation.  An index beyond its curve's count wraps round the curve (the
// counts are those of closed curves sampled once per point).

class xFlatSurfaceInterpolation {
 public:
  // first / second: xyz triples of the two curves; normal: one xyz triple.
  xFlatSurfaceInterpolation(const float* first, int startIndex, int firstCount, const float* second, int endIndex,
                            int secondCount, const float* normal);
  virtual ~xFlatSurfaceInterpolation() = default;
  xFlatSurfaceInterpolation(const xFlatSurfaceInterpolation&) = delete;
  xFlatSurfaceInterpolation& operator=(const xFlatSurfaceInterpolation&) = delete;

  // t = 0 gives S, t = 1 gives E, otherwise S + t u + t v.
  virtual void Evaluate(float t, float out[3]) const;

 protected:
  const float* S;
  const float* E;
  const float* N;
  float v[3];
  float u[3];
};
