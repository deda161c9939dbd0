#pragma once
// xSplineInterpolation: a curve through control points made of three 1D splines (x, y, z), by
// default cardinal splines with both end constraints 1, parameterised by length, open.  Evaluate
// takes a relative parameter in [0, 1]; the curve rebuilds itself when its points changed.  With
// closed set the curve runs back to its first point.

#include <vtkParametricFunction.h>
#include <vtkSmartPointer.h>

class vtkPoints;
class vtkSpline;

class xSplineInterpolation : public vtkParametricFunction {
 public:
  static xSplineInterpolation* New();
  vtkTypeMacro(xSplineInterpolation, vtkParametricFunction)

  xSplineInterpolation(const xSplineInterpolation&) = delete;
  void operator=(const xSplineInterpolation&) = delete;

  int GetDimension() override { return 1; }
  // vtkParametricFunction's entry: uvw[0] is the relative parameter; no derivatives.
  void Evaluate(double uvw[3], double point[3], double derivatives[9]) override;
  double EvaluateScalar(double uvw[3], double point[3], double derivatives[9]) override;
  // The point at relative parameter u in [0, 1]; the first control point for a single one,
  // nothing written without points.
  void Evaluate(float u, float point[3]);

  void SetPoints(vtkPoints* points);
  vtkPoints* GetPoints() const;
  // 0 S-curve, 1 cardinal, any other value Kochanek.
  void SetSplineType(int kind);
  void SetClosed(bool on);
  void SetParameterizeByLength(bool on);

 protected:
  xSplineInterpolation();
  ~xSplineInterpolation() override;

 private:
  bool Initialize();

  vtkSmartPointer<vtkPoints> points;
  vtkSmartPointer<vtkSpline> splines[3];
  bool closed = false;
  bool byLength = true;
  double totalLength = 0;
  vtkMTimeType builtTime = 0;
};
