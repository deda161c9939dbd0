#pragma once
// TCurveSurfaceFunction: the signed distance of a point from the curved surface of a panoramic
// view, the surface swept by the sampled curve along each sample's binormal.  The value is taken
// across the surface at the nearest point of the curve's polyline (the sample frames are blended
// along each segment), so a vtkCutter with this function gives the section of a mesh with the
// panoramic surface.  The curve is copied; world/model coordinates.

#include <vtkImplicitFunction.h>

#include <array>
#include <vector>

class TCurveSource;

class TCurveSurfaceFunction : public vtkImplicitFunction {
 public:
  static TCurveSurfaceFunction* New();
  vtkTypeMacro(TCurveSurfaceFunction, vtkImplicitFunction)

  // Takes the samples and their surface normals (tangent x binormal).
  void SetCurve(const TCurveSource& curve);

  using vtkImplicitFunction::EvaluateFunction;
  double EvaluateFunction(double x[3]) override;
  void EvaluateGradient(double x[3], double gradient[3]) override;

 protected:
  TCurveSurfaceFunction() = default;
  ~TCurveSurfaceFunction() override = default;

 private:
  TCurveSurfaceFunction(const TCurveSurfaceFunction&) = delete;
  void operator=(const TCurveSurfaceFunction&) = delete;

  // The blended surface point and unit normal nearest to x.
  void Nearest(const double x[3], double point[3], double normal[3]) const;

  std::vector<std::array<double, 3>> points;
  std::vector<std::array<double, 3>> normals;
};
