/*
 * Keeps the node values in the base's PiecewiseFunction and the node slopes in a second function
 * keyed by the same t, and evaluates the cubic between two neighbouring nodes. AddPoint fills
 * both; Compute packs them into Intervals and Coefficients, and Evaluate runs Compute again once
 * the spline or either function has changed.
 */
#include "vtkHermiteSpline.h"

#include <vtkObjectFactory.h>
#include <vtkPiecewiseFunction.h>

#include <algorithm>

vtkStandardNewMacro(vtkHermiteSpline);

vtkHermiteSpline::vtkHermiteSpline() : tangents(vtkSmartPointer<vtkPiecewiseFunction>::New()) {}

vtkHermiteSpline::~vtkHermiteSpline() = default;

void vtkHermiteSpline::AddPoint(double t, double y, double m) {
  // Clamped before both insertions, so that a node and its slope share one t and entry i of one
  // function matches entry i of the other.
  if (ParametricRange[0] != ParametricRange[1])
    t = std::clamp(t, ParametricRange[0], ParametricRange[1]);
  PiecewiseFunction->AddPoint(t, y);
  tangents->AddPoint(t, m);
}

void vtkHermiteSpline::RemoveAllPoints() {
  PiecewiseFunction->RemoveAllPoints();
  tangents->RemoveAllPoints();
}

// Without the tangents' time, a change of slopes alone would leave Evaluate on the old arrays.
vtkMTimeType vtkHermiteSpline::GetMTime() {
  return std::max(vtkSpline::GetMTime(), tangents->GetMTime());
}

void vtkHermiteSpline::Compute() {
  const int n = PiecewiseFunction->GetSize();
  if (n < 2) {
    vtkErrorMacro("Hermite spline requires at least 2 points.  # of point is: " << n);
    computed = false;
    return;
  }
  const int m = tangents->GetSize();
  if (m != n) {
    vtkErrorMacro("Number of control point is not equal to the number of      tangents.  The "
                  "number of point is: "
                  << n << " and the number of tanget      is: " << m);
    computed = false;
    return;
  }
  const double* nodes = PiecewiseFunction->GetDataPointer();
  const double* slopes = tangents->GetDataPointer();
  delete[] Intervals;
  delete[] Coefficients;
  Intervals = new double[n];
  Coefficients = new double[2 * n];
  // Both sources hold (t, value) pairs; node i leaves its value at 2i and its slope at 2i + 1.
  for (int i = 0; i < n; ++i) {
    Intervals[i] = nodes[2 * i];
    Coefficients[2 * i] = nodes[2 * i + 1];
    Coefficients[2 * i + 1] = slopes[2 * i + 1];
  }
  computed = true;
  ComputeTime = GetMTime();
}

double vtkHermiteSpline::Evaluate(double t) {
  if (ComputeTime < GetMTime()) Compute();
  const int n = PiecewiseFunction->GetSize();
  if (n < 2 || !computed) return 0.0;
  t = std::clamp(t, Intervals[0], Intervals[n - 1]);
  // Keeps i + 1 a valid node when t is the last one: with 3 nodes, i is at most 1.
  const int i = std::min(FindIndex(n, t), n - 2);
  const double dt = Intervals[i + 1] - Intervals[i];
  if (dt == 0.0) return Coefficients[2 * i];
  // Slopes are per unit of t, hence the factor dt below. Nodes at 0 and 2 with values 0 and 4 and
  // slopes 2: t = 1 gives s = 0.5 and 0 + 0.5 + 2 - 0.5 = 2.
  const double s = (t - Intervals[i]) / dt, r = 1 - s;
  return r * r * (1 + 2 * s) * Coefficients[2 * i] + s * r * r * dt * Coefficients[2 * i + 1] +
         s * s * (3 - 2 * s) * Coefficients[2 * i + 2] +
         s * s * (s - 1) * dt * Coefficients[2 * i + 3];
}

void vtkHermiteSpline::DeepCopy(vtkSpline* s) {
  if (auto* other = vtkHermiteSpline::SafeDownCast(s)) tangents->DeepCopy(other->tangents);
  vtkSpline::DeepCopy(s);
}

void vtkHermiteSpline::PrintSelf(ostream& os, vtkIndent indent) {
  vtkSpline::PrintSelf(os, indent);
  tangents->PrintSelf(os, indent.GetNextIndent());
}
