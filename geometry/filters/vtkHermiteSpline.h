#pragma once
// vtkHermiteSpline: a cubic Hermite spline through nodes that carry a value and a tangent (the
// derivative per unit of t).  Evaluate clamps t into the node range.  With fewer than two nodes,
// or when the tangents do not match the nodes, there is no spline and Evaluate returns 0.  The
// base's Closed flag, clamping, end constraints and end values are ignored.

#include <vtkSmartPointer.h>
#include <vtkSpline.h>

class vtkPiecewiseFunction;

class vtkHermiteSpline : public vtkSpline {
 public:
  static vtkHermiteSpline* New();
  vtkTypeMacro(vtkHermiteSpline, vtkSpline)

  vtkHermiteSpline(const vtkHermiteSpline&) = delete;
  void operator=(const vtkHermiteSpline&) = delete;

  void PrintSelf(ostream& os, vtkIndent indent) override;

  // t is clamped into the parametric range when one is set.
  void AddPoint(double t, double y, double m);
  void RemoveAllPoints();

  void Compute() override;
  double Evaluate(double t) override;
  void DeepCopy(vtkSpline* s) override;
  vtkMTimeType GetMTime() override;

 protected:
  vtkHermiteSpline();
  ~vtkHermiteSpline() override;

 private:
  vtkSmartPointer<vtkPiecewiseFunction> tangents;
  // Whether the arrays describe the current nodes.
  bool computed = false;
};
