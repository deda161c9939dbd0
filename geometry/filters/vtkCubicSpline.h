#pragma once
// vtkCubicSpline: an interpolating cubic spline through the nodes, in one of two formulations.
// The uniform one (the default) solves for node slopes as if the nodes were one unit apart and
// joins them by cubic Hermite pieces; the non-uniform one solves for second derivatives on the
// node parameters, with end slopes yp1 and ypn (above 9.9e29: a natural end).  Fewer than three
// nodes give no spline and Evaluate returns 0.  The base's Closed flag, clamping, end constraints
// and end values are ignored.

#include <vtkSpline.h>

class vtkCubicSpline : public vtkSpline {
 public:
  static vtkCubicSpline* New();
  vtkTypeMacro(vtkCubicSpline, vtkSpline)

  vtkCubicSpline(const vtkCubicSpline&) = delete;
  void operator=(const vtkCubicSpline&) = delete;

  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkSetMacro(yp1, double)
  vtkGetMacro(yp1, double)
  vtkSetMacro(ypn, double)
  vtkGetMacro(ypn, double)
  vtkSetMacro(uypn, double)
  vtkGetMacro(uypn, double)
  vtkSetMacro(uypnn, double)
  vtkGetMacro(uypnn, double)
  vtkSetMacro(Uniform, bool)
  vtkGetMacro(Uniform, bool)
  // Uniform formulation only: overwrite the last two slopes with uypn and uypnn.
  vtkSetMacro(UseUserSlopes, bool)
  vtkGetMacro(UseUserSlopes, bool)

  void Compute() override;
  // Extrapolates the end cubics outside the node range.
  double Evaluate(double t) override;
  void DeepCopy(vtkSpline* s) override;

 protected:
  vtkCubicSpline() = default;
  ~vtkCubicSpline() override = default;

  double yp1 = 0.0;
  double ypn = 0.0;
  double uypn = 0.0;
  double uypnn = 0.0;
  bool Uniform = true;
  bool UseUserSlopes = false;

 private:
  // Whether the arrays describe the current nodes.
  bool computed = false;
};
