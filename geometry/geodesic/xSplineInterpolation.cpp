#include "xSplineInterpolation.h"

#include "xSplineKinds.h"

#include <vtkCardinalSpline.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(xSplineInterpolation);

xSplineInterpolation::xSplineInterpolation() {
  SetMinimumU(0);
  SetMaximumU(1);
  JoinUOff();
  for (auto& s : splines) {
    auto cardinal = vtkSmartPointer<vtkCardinalSpline>::New();
    cardinal->SetLeftConstraint(1);
    cardinal->SetRightConstraint(1);
    s = cardinal;
  }
}

xSplineInterpolation::~xSplineInterpolation() = default;

void xSplineInterpolation::SetPoints(vtkPoints* value) {
  points = value;
  builtTime = 0;
  Modified();
}

vtkPoints* xSplineInterpolation::GetPoints() const { return points; }

void xSplineInterpolation::SetSplineType(int kind) {
  for (auto& s : splines) s = MakeSplineOfKind(kind);
  builtTime = 0;
  Modified();
}

void xSplineInterpolation::SetClosed(bool on) {
  closed = on;
  builtTime = 0;
  Modified();
}

void xSplineInterpolation::SetParameterizeByLength(bool on) {
  byLength = on;
  builtTime = 0;
  Modified();
}

bool xSplineInterpolation::Initialize() {
  if (!points || points->GetNumberOfPoints() < 1) return false;
  if (builtTime != 0 && builtTime >= points->GetMTime() && builtTime >= GetMTime()) return true;
  const vtkIdType n = points->GetNumberOfPoints();
  for (auto& s : splines) s->RemoveAllPoints();
  double t = 0, previous[3];
  points->GetPoint(0, previous);
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    if (i > 0) t += byLength ? std::sqrt(vtkMath::Distance2BetweenPoints(previous, p)) : 1.0;
    for (int c = 0; c < 3; ++c) splines[c]->AddPoint(t, p[c]);
    std::copy(p, p + 3, previous);
  }
  if (closed && n > 1) {
    double first[3];
    points->GetPoint(0, first);
    t += byLength ? std::sqrt(vtkMath::Distance2BetweenPoints(previous, first)) : 1.0;
  }
  totalLength = t;
  for (auto& s : splines) {
    s->SetClosed(closed && n > 1);
    s->SetParametricRange(0, totalLength);
    s->Compute();
  }
  builtTime = std::max(points->GetMTime(), GetMTime());
  return true;
}

void xSplineInterpolation::Evaluate(float u, float point[3]) {
  if (!Initialize()) return;
  const double t = std::clamp(double(u), 0.0, 1.0) * totalLength;
  for (int c = 0; c < 3; ++c) point[c] = float(splines[c]->Evaluate(t));
}

void xSplineInterpolation::Evaluate(double uvw[3], double point[3], double derivatives[9]) {
  float p[3] = {0, 0, 0};
  Evaluate(float(uvw[0]), p);
  for (int c = 0; c < 3; ++c) point[c] = p[c];
  if (derivatives) std::fill(derivatives, derivatives + 3, 0.0);
}

double xSplineInterpolation::EvaluateScalar(double*, double*, double*) { return 0.0; }
