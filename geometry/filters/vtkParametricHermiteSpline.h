#pragma once
// vtkParametricHermiteSpline: a space curve through points with a prescribed tangent at each,
// made of three vtkHermiteSpline (one per coordinate) over the chord length (or the point index).
// Callers set points and tangents, call Initialize and then sample; once initialised, evaluation
// only reads and may run on several threads.  The curve initialises again when it is modified
// (a new point or tangent set, a setting), not when coordinates inside the current sets change.

#include "vtkHermiteSpline.h"

#include <vtkParametricFunction.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>


class vtkParametricHermiteSpline : public vtkParametricFunction {
 public:
  static vtkParametricHermiteSpline* New();
  vtkTypeMacro(vtkParametricHermiteSpline, vtkParametricFunction)

  vtkParametricHermiteSpline(const vtkParametricHermiteSpline&) = delete;
  void operator=(const vtkParametricHermiteSpline&) = delete;

  void PrintSelf(ostream& os, vtkIndent indent) override;

  int GetDimension() override { return 1; }
  // The point at u[0], clamped into [0, 1]; left untouched when the curve cannot be initialised.
  void Evaluate(double u[3], double point[3], double derivatives[9]) override;
  void Evaluate(float t, float point[3]);
  // u[0], or 0 when the curve cannot be initialised.
  double EvaluateScalar(double u[3], double point[3], double derivatives[9]) override;
  // 1 on success; 0 with an error when points or tangents are missing, fewer than two, of
  // different counts or (by length) coincident.
  int Initialize();

  virtual vtkHermiteSpline* GetXSpline() { return splines[0]; }
  virtual vtkHermiteSpline* GetYSpline() { return splines[1]; }
  virtual vtkHermiteSpline* GetZSpline() { return splines[2]; }
  virtual vtkPoints* GetPoints() { return points; }
  virtual vtkPoints* GetTangents() { return tangents; }
  void SetPoints(vtkPoints* points);
  void SetTangents(vtkPoints* tangents);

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
  vtkParametricHermiteSpline();
  ~vtkParametricHermiteSpline() override;

  int Closed = 0;
  int ParameterizeByLength = 1;
  int LeftConstraint = 1;
  int RightConstraint = 1;
  double LeftValue = 0.0;
  double RightValue = 0.0;

 private:
  // Initialises when modified since the last success.
  bool Ready();

  vtkSmartPointer<vtkPoints> points;
  vtkSmartPointer<vtkPoints> tangents;
  vtkSmartPointer<vtkHermiteSpline> splines[3];
  double length = 0;
  double closedLength = 0;
  vtkMTimeType initializeTime = 0;
};
