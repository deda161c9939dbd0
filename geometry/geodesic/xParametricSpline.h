#pragma once
// xParametricSpline: a vtkParametricSpline whose three 1D splines can be chosen by kind: 0
// S-curve, 1 cardinal, 3 cubic (vtkCubicSpline), any other value Kochanek.  Through fewer than two
// points it stays quiet: every parameter gives the one point (the origin without points), where
// vtkParametricSpline reports errors; nothing else differs from vtkParametricSpline.

#include <vtkParametricSpline.h>

class xParametricSpline : public vtkParametricSpline {
 public:
  static xParametricSpline* New();
  vtkTypeMacro(xParametricSpline, vtkParametricSpline)

  xParametricSpline(const xParametricSpline&) = delete;
  void operator=(const xParametricSpline&) = delete;

  void SetSplineType(int kind);
  int GetSplineType() const { return splineType; }

  void Evaluate(double u[3], double Pt[3], double Du[9]) override;

 protected:
  xParametricSpline() = default;
  ~xParametricSpline() override = default;

 private:
  int splineType = 1;
};
