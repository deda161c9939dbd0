#pragma once
// xSplineInterpolation: a curve through control points made of three 1D splines (x, y, z) over a
// common internal parameter, by default cardinal splines with both end constraints 1,
// parameterised by chord length, open.  Evaluate takes a relative parameter u in [0, 1].  Unlike
// vtkParametricSpline a single point (or points that all coincide) is a valid curve: it evaluates
// to that point.  The curve initialises itself again when it, its point set or the points in it
// changed.  With Closed set the splines close the curve back to the first point.

#include <vtkParametricFunction.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkSpline.h>


class xSplineInterpolation : public vtkParametricFunction {
 public:
  static xSplineInterpolation* New();
  vtkTypeMacro(xSplineInterpolation, vtkParametricFunction)

  xSplineInterpolation(const xSplineInterpolation&) = delete;
  void operator=(const xSplineInterpolation&) = delete;

  void PrintSelf(ostream& os, vtkIndent indent) override;

  int GetDimension() override { return 1; }
  // The point at uvw[0], clamped into [0, 1]; the output is left untouched when the curve cannot
  // be initialised.  Derivatives are not written.
  void Evaluate(double uvw[3], double point[3], double derivatives[9]) override;
  // uvw[0], or 0 when the curve cannot be initialised.
  double EvaluateScalar(double uvw[3], double point[3], double derivatives[9]) override;
  // The point at u in single precision; u is not clamped, so the 1D splines decide what lies
  // beyond the ends.  The first point for a curve of zero length.
  void Evaluate(float u, float point[3]);

  virtual vtkSpline* GetXSpline() { return splines[0]; }
  virtual vtkSpline* GetYSpline() { return splines[1]; }
  virtual vtkSpline* GetZSpline() { return splines[2]; }
  virtual vtkPoints* GetPoints() { return points; }
  void SetPoints(vtkPoints* points);
  // 0 S-curve, 1 cardinal, any other value (3 included) Kochanek.
  void SetSplineType(int kind);

  vtkSetMacro(Closed, int)
  vtkGetMacro(Closed, int)
  vtkBooleanMacro(Closed, int)
  vtkSetMacro(ParameterizeByLength, int)
  vtkGetMacro(ParameterizeByLength, int)
  vtkBooleanMacro(ParameterizeByLength, int)
  vtkSetClampMacro(LeftConstraint, int, 0, 3)
  vtkGetMacro(LeftConstraint, int)
  vtkSetClampMacro(RightConstraint, int, 0, 3)
  vtkGetMacro(RightConstraint, int)
  vtkSetMacro(LeftValue, double)
  vtkGetMacro(LeftValue, double)
  vtkSetMacro(RightValue, double)
  vtkGetMacro(RightValue, double)

 protected:
  xSplineInterpolation();
  ~xSplineInterpolation() override;

  int Closed = 0;
  int ParameterizeByLength = 1;
  int LeftConstraint = 1;
  int RightConstraint = 1;
  double LeftValue = 0.0;
  double RightValue = 0.0;

 private:
  // False (with an error) when there is nothing to evaluate.
  bool Initialize();
  vtkMTimeType CurrentTime() const;

  vtkSmartPointer<vtkPoints> points;
  vtkSmartPointer<vtkSpline> splines[3];
  double length = 0;
  double closedLength = 0;
  vtkMTimeType initializeTime = 0;
};
