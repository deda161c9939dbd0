#pragma once
// xPolyLineInterpolation: linear interpolation along a polyline by relative parameter.  The
// parameter of point i is its arc length from the start over the total length (chord mode), or,
// in angular mode, the summed unsigned angles between the directions from a centre to
// consecutive points (projected onto the plane through the centre normal to an axis) over the
// total angle.  A polyline of no length spreads its parameters evenly by index instead of
// dividing by zero.

#include <vector>

class vtkPoints;

class xPolyLineInterpolation {
 public:
  // centre may be null (the points' centroid); axis is read in angular mode only.
  xPolyLineInterpolation(vtkPoints* source, bool angular, const float axis[3], const float* centre,
                         int flag = 0);
  virtual ~xPolyLineInterpolation() = default;

  int GetNumberOfPoints() const { return static_cast<int>(points.size() / 3); }
  // t1 .. tn-1 (t0 = 0 implied).
  const std::vector<float>& GetParameters() const { return parameters; }

  // The point (and the segment's unit direction) at t in [0, 1]; returns t, or -1 with nothing
  // written when t lies outside [0, 1] or is not a number, or the polyline is empty.
  float Evaluate(float t, float point[3], float* tangent = nullptr) const;

 private:
  float ParameterOf(int i) const { return i == 0 ? 0.f : parameters[i - 1]; }

  std::vector<float> points;
  std::vector<float> parameters;
};
