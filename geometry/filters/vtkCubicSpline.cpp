/*
 * Fits an interpolating cubic spline through the nodes of PiecewiseFunction and evaluates it.
 * Compute solves a tridiagonal system for one coefficient per node, and Evaluate refits when the
 * spline has changed since the last fit, then finds the interval and applies its cubic. The
 * coefficients are slopes when Uniform is set and second derivatives otherwise, so both methods
 * must branch on Uniform in the same way.
 */
#include "vtkCubicSpline.h"

#include <vtkObjectFactory.h>
#include <vtkPiecewiseFunction.h>

#include <algorithm>
#include <vector>

vtkStandardNewMacro(vtkCubicSpline);

namespace {

// Solves the tridiagonal system with sub-diagonal a, diagonal b, super-diagonal c and right side
// r into u (a[0] and c[n-1] unused).  Returns false when a pivot is zero.
bool SolveTridiagonal(const std::vector<double>& a, const std::vector<double>& b,
                      const std::vector<double>& c, const std::vector<double>& r,
                      std::vector<double>& u) {
  // Elimination runs forward, keeping the scaled super-diagonal in gam, then back substitution
  // runs from the end. The caller must size u to n beforehand, and n must be at least 1.
  const std::size_t n = b.size();
  std::vector<double> gam(n, 0.0);
  bool ok = b[0] != 0.0;
  double bet = b[0];
  u[0] = r[0] / bet;
  for (std::size_t j = 1; j < n; ++j) {
    gam[j] = c[j - 1] / bet;
    bet = b[j] - a[j] * gam[j];
    if (bet == 0.0) ok = false;
    u[j] = (r[j] - a[j] * u[j - 1]) / bet;
  }
  // The index is unsigned, so it is tested before it is decremented: the body sees n - 2 down to
  // 0.
  for (std::size_t j = n - 1; j-- > 0;) u[j] -= gam[j + 1] * u[j + 1];
  return ok;
}

}  // namespace

void vtkCubicSpline::Compute() {
  const int n = PiecewiseFunction->GetSize();
  if (n < 3) {
    if (Uniform)
      vtkErrorMacro("Cubic spline requires at least 3 points,  # of points is: " << n);
    else
      vtkErrorMacro("Cubic spline requires at least 3 points.  # of points is: " << n);
    computed = false;
    return;
  }
  const double* nodes = PiecewiseFunction->GetDataPointer();
  // The nodes lie interleaved as position, value pairs.
  std::vector<double> t(n), y(n), coefficient(n, 0.0);
  for (int i = 0; i < n; ++i) {
    t[i] = nodes[2 * i];
    y[i] = nodes[2 * i + 1];
  }
  if (Uniform) {
    // The unknowns are slopes per interval. The end rows 2, 1 make the second derivative zero
    // there. For values 0, 1, 2 the right side is 3, 6, 3 and every slope comes out as 1.
    std::vector<double> sub(n, 1.0), diag(n, 4.0), super(n, 1.0), rhs(n);
    diag[0] = diag[n - 1] = 2.0;
    rhs[0] = 3 * (y[1] - y[0]);
    for (int i = 1; i < n - 1; ++i) rhs[i] = 3 * (y[i + 1] - y[i - 1]);
    rhs[n - 1] = 3 * (y[n - 1] - y[n - 2]);
    if (!SolveTridiagonal(sub, diag, super, rhs, coefficient)) vtkErrorMacro("Error 2 in tridag");
    // Replaces the last two slopes after the solve; the other slopes are not solved again to
    // match.
    if (UseUserSlopes) {
      coefficient[n - 1] = uypn;
      coefficient[n - 2] = uypnn;
    }
  } else {
    std::vector<double> u(n, 0.0);
    // An end slope above 9.9e29 means none is given: the second derivative is then zero at that
    // end. Otherwise the curve starts with slope yp1. The last node treats ypn likewise.
    if (yp1 > 9.9e29) {
      coefficient[0] = u[0] = 0.0;
    } else {
      coefficient[0] = -0.5;
      u[0] = (3.0 / (t[1] - t[0])) * ((y[1] - y[0]) / (t[1] - t[0]) - yp1);
    }
    // Divides by node distances, so positions must strictly increase.
    for (int i = 1; i < n - 1; ++i) {
      const double sig = (t[i] - t[i - 1]) / (t[i + 1] - t[i - 1]);
      const double p = sig * coefficient[i - 1] + 2.0;
      coefficient[i] = (sig - 1.0) / p;
      u[i] = (y[i + 1] - y[i]) / (t[i + 1] - t[i]) - (y[i] - y[i - 1]) / (t[i] - t[i - 1]);
      u[i] = (6.0 * u[i] / (t[i + 1] - t[i - 1]) - sig * u[i - 1]) / p;
    }
    double qn = 0.0, un = 0.0;
    if (!(ypn > 9.9e29)) {
      qn = 0.5;
      const double h = t[n - 1] - t[n - 2];
      un = (3.0 / h) * (ypn - (y[n - 1] - y[n - 2]) / h);
    }
    coefficient[n - 1] = (un - qn * u[n - 2]) / (qn * coefficient[n - 2] + 1.0);
    // Turns the factors into second derivatives in place, last node first. Values 0, 1, 0 at 0, 1,
    // 2 with free ends give 0, -3, 0.
    for (int k = n - 2; k >= 0; --k) coefficient[k] = coefficient[k] * coefficient[k + 1] + u[k];
  }
  delete[] Intervals;
  delete[] Coefficients;
  Intervals = new double[n];
  Coefficients = new double[n];
  std::copy(t.begin(), t.end(), Intervals);
  std::copy(coefficient.begin(), coefficient.end(), Coefficients);
  computed = true;
  ComputeTime = GetMTime();
}

double vtkCubicSpline::Evaluate(double t) {
  if (ComputeTime < GetMTime()) Compute();
  const int n = PiecewiseFunction->GetSize();
  if (n < 3 || !computed) return 0.0;
  int lo = 0, hi = n - 1;
  // Positions outside the nodes end in the first or last interval, whose cubic is extended.
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (Intervals[mid] <= t)
      lo = mid;
    else
      hi = mid;
  }
  const double* nodes = PiecewiseFunction->GetDataPointer();
  const double a = nodes[2 * lo + 1], b = nodes[2 * hi + 1];
  const double h = Intervals[hi] - Intervals[lo];
  if (Uniform) {
    const double u = (t - Intervals[lo]) / h, k = Coefficients[lo], l = Coefficients[hi];
    // Hermite form with u from 0 to 1 across the interval: it gives a at 0 and b at 1.
    return a + k * u + (3 * (b - a) - 2 * k - l) * u * u + (2 * (a - b) + k + l) * u * u * u;
  }
  if (h == 0.0) {
    vtkErrorMacro("Bad xa input to routine vtkCubicSpline::Compute");
    return 0.0;
  }
  // The cubic terms vanish where A or B is 1, so the curve meets the nodes. In the 0, 1, 0
  // example, t = 0.5 gives 0.5 + 0.1875 = 0.6875.
  const double A = (Intervals[hi] - t) / h, B = (t - Intervals[lo]) / h;
  return A * a + B * b +
         ((A * A * A - A) * Coefficients[lo] + (B * B * B - B) * Coefficients[hi]) * h * h / 6.0;
}

void vtkCubicSpline::DeepCopy(vtkSpline* s) {
  // A spline of another type passes on only what the base class copies.
  if (auto* other = vtkCubicSpline::SafeDownCast(s)) {
    yp1 = other->yp1;
    ypn = other->ypn;
    uypn = other->uypn;
    uypnn = other->uypnn;
    Uniform = other->Uniform;
    UseUserSlopes = other->UseUserSlopes;
  }
  vtkSpline::DeepCopy(s);
}

void vtkCubicSpline::PrintSelf(ostream& os, vtkIndent indent) {
  vtkSpline::PrintSelf(os, indent);
  os << indent << "yp1: " << yp1 << "\n";
  os << indent << "ypn: " << ypn << "\n";
  os << indent << "uypn: " << uypn << "\n";
  os << indent << "uypnn: " << uypnn << "\n";
}
