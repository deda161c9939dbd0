/*
 * Samples a space curve by scaling u from [0, 1] to a distance or node index and asking one
 * Hermite spline per coordinate for its value there. Initialize checks the input, measures the
 * curve, refills the three splines and records the modification time; both Evaluate overloads and
 * EvaluateScalar go through Ready, which repeats Initialize only when that record is out of date.
 */
#include "vtkParametricHermiteSpline.h"

#include "vtkHermiteSpline.h"

#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkParametricHermiteSpline);

vtkParametricHermiteSpline::vtkParametricHermiteSpline() {
  SetMinimumU(0);
  SetMaximumU(1);
  JoinUOff();
  for (auto& s : splines) s = vtkSmartPointer<vtkHermiteSpline>::New();
}

vtkParametricHermiteSpline::~vtkParametricHermiteSpline() = default;

void vtkParametricHermiteSpline::SetPoints(vtkPoints* value) {
  // Compares pointers only: setting the same object again does not mark the curve modified, even
  // if its coordinates have changed.
  if (points == value) return;
  points = value;
  Modified();
}

void vtkParametricHermiteSpline::SetTangents(vtkPoints* value) {
  if (tangents == value) return;
  tangents = value;
  Modified();
}

int vtkParametricHermiteSpline::Initialize() {
  if (!splines[0] || !splines[1] || !splines[2]) {
    vtkErrorMacro("Please specify splines");
    return 0;
  }
  if (!points) {
    vtkErrorMacro("Please specify points");
    return 0;
  }
  if (!tangents) {
    vtkErrorMacro("Please specify tangents");
    return 0;
  }
  for (auto& s : splines) {
    // Changing a setting raises the spline's modification time, so this has to come before
    // Compute; done afterwards, the next sample would rebuild the arrays.
    s->SetClosed(Closed);
    s->SetLeftConstraint(LeftConstraint);
    s->SetRightConstraint(RightConstraint);
    s->SetLeftValue(LeftValue);
    s->SetRightValue(RightValue);
  }
  const vtkIdType n = points->GetNumberOfPoints();
  if (n < 2) {
    vtkErrorMacro("Please specify at least two points");
    return 0;
  }
  if (tangents->GetNumberOfPoints() != n) {
    vtkErrorMacro("Number of points/tangents do not match: ");
    return 0;
  }
  double first[3], previous[3];
  points->GetPoint(0, first);
  // A first walk over the points, because the total has to be known before any node is added.
  // Points at x = 0, 3 and 7 give a length of 7; by index the same points give 2.
  if (ParameterizeByLength) {
    double sum = 0;
    std::copy(first, first + 3, previous);
    for (vtkIdType i = 1; i < n; ++i) {
      double p[3];
      points->GetPoint(i, p);
      const double d = std::sqrt(vtkMath::Distance2BetweenPoints(previous, p));
      if (d <= 0) {
        vtkErrorMacro("Spline must have non-coincident points");
        return 0;
      }
      sum += d;
      std::copy(p, p + 3, previous);
    }
    if (sum <= 0) {
      vtkErrorMacro("Spline must have non-zero length");
      return 0;
    }
    length = sum;
    // The closed length adds the chord from the last point, now in previous, back to the first.
    if (Closed) closedLength = length + std::sqrt(vtkMath::Distance2BetweenPoints(previous, first));
  } else {
    length = double(n - 1);
    if (Closed) closedLength = double(n);
  }
  const double range = Closed ? closedLength : length;
  for (auto& s : splines) {
    s->RemoveAllPoints();
    // Must precede AddPoint, which clamps t into this range: a range left from a shorter curve
    // would press the far nodes together.
    s->SetParametricRange(0, range);
  }
  double t = 0;
  std::copy(first, first + 3, previous);
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3], m[3];
    points->GetPoint(i, p);
    tangents->GetPoint(i, m);
    // Adds the same distances in the same order as the first walk, so the last node falls on
    // length. The tangent is therefore a derivative per unit of length (or per index step), not
    // per unit of u.
    if (i > 0)
      t += ParameterizeByLength ? std::sqrt(vtkMath::Distance2BetweenPoints(previous, p)) : 1.0;
    for (int c = 0; c < 3; ++c) splines[c]->AddPoint(t, p[c], m[c]);
    std::copy(p, p + 3, previous);
  }
  // Computed here so that later samples find the arrays ready; otherwise the first Evaluate would
  // build them, possibly on several threads at once.
  for (auto& s : splines) s->Compute();
  initializeTime = GetMTime();
  return 1;
}

bool vtkParametricHermiteSpline::Ready() {
  // A failed Initialize does not update the recorded time, so a curve modified since then tries
  // again, and reports its error again, at each evaluation.
  return (initializeTime != 0 && initializeTime >= GetMTime()) || Initialize() == 1;
}

void vtkParametricHermiteSpline::Evaluate(double u[3], double point[3], double*) {
  if (!Ready()) return;
  const double s = std::clamp(u[0], 0.0, 1.0) * (Closed ? closedLength : length);
  for (int c = 0; c < 3; ++c) point[c] = splines[c]->Evaluate(s);
}

void vtkParametricHermiteSpline::Evaluate(float t, float point[3]) {
  if (!Ready()) return;
  const double s = std::clamp(double(t), 0.0, 1.0) * (Closed ? closedLength : length);
  // Evaluated in double and narrowed to float only at the end.
  for (int c = 0; c < 3; ++c) point[c] = float(splines[c]->Evaluate(s));
}

double vtkParametricHermiteSpline::EvaluateScalar(double u[3], double*, double*) {
  // Not clamped, unlike the position: u[0] = 1.5 comes back as 1.5.
  return Ready() ? u[0] : 0.0;
}

void vtkParametricHermiteSpline::PrintSelf(ostream& os, vtkIndent indent) {
  vtkParametricFunction::PrintSelf(os, indent);
  auto object = [&](const char* name, vtkObject* o) {
    os << indent << name;
    if (o)
      os << o << "\n";
    else
      os << "(none)\n";
  };
  object("Points: ", points);
  object("Tangents: ", tangents);
  object("X Spline: ", splines[0]);
  object("Y Spline: ", splines[1]);
  object("Z Spline: ", splines[2]);
  os << indent << "Closed: " << (Closed ? "On" : "Off") << "\n";
  os << indent << "Left Constraint: " << LeftConstraint << "\n";
  os << indent << "Right Constraint: " << RightConstraint << "\n";
  os << indent << "Left Value: " << LeftValue << "\n";
  os << indent << "Right Value: " << RightValue << "\n";
  os << indent << "Parameterize by length: " << (ParameterizeByLength ? "On" : "Off") << "\n";
}
