#pragma once
// TKochanekSpline: a curve source that interpolates control points with one Kochanek spline per
// coordinate (VTK's vtkKochanekSpline), the spline parameter being the point index.  Tension,
// bias and continuity are 0 (a Catmull-Rom-like curve), the splines are open and both ends keep
// VTK's end condition (zero first derivative at the first and last point).
//
// SetInputPoints resamples: one sample per two model units of control-polygon length
// ((int)(length * 0.5)), spaced evenly in the parameter (not in arc length), first sample on the
// first control point, last on the last; then the frames are computed (TCurveSource::
// ComputeSamplesAndFrames).  A polygon shorter than 4 units (which would give fewer than two
// samples, one sample having no parameter step), or fewer than 2 points, gives no samples.
//
// @warning Non-finite control points give no samples; the sample count is capped at kMaxSamples.
// @sa TCurveSource

#include "TCurveSource.h"

#include <vtkSmartPointer.h>

#include <array>
#include <vector>

class vtkKochanekSpline;

class TKochanekSpline : public TCurveSource {
 public:
  // Upper bound of the sample count (a control polygon of 200000 model units).
  static constexpr int kMaxSamples = 100000;

  TKochanekSpline();
  ~TKochanekSpline() override;

  // Takes n control points (3 * n doubles; directions are not used) and resamples.
  void SetInputPoints(int n, const double* points, const double* directions) override;

  int GetInputCount() const { return inputCount; }
  const double* GetInputPoints() const { return inputPoints.data(); }
  // The interpolated point at spline parameter t (0 = first control point, n - 1 = last);
  // returns false without at least two control points.
  bool Evaluate(double t, double out[3]) const;

 protected:
  void ComputeSample(int i, Vec3& out) override;

 private:
  int inputCount = 0;
  std::vector<double> inputPoints;
  std::array<vtkSmartPointer<vtkKochanekSpline>, 3> splines;
};
