#include "TKochanekSpline.h"

#include <vtkKochanekSpline.h>

#include <cmath>

TKochanekSpline::TKochanekSpline() {
  for (auto& spline : splines) {
    spline = vtkSmartPointer<vtkKochanekSpline>::New();
    spline->SetDefaultTension(0);
    spline->SetDefaultBias(0);
    spline->SetDefaultContinuity(0);
    spline->ClosedOff();
  }
}

TKochanekSpline::~TKochanekSpline() = default;

void TKochanekSpline::SetInputPoints(int n, const double* points, const double* /*directions*/) {
  if (n < 0 || !points) n = 0;
  bool finite = true;
  for (int k = 0; k < 3 * n; ++k) finite = finite && std::isfinite(points[k]);
  if (!finite) n = 0;

  inputCount = n;
  inputPoints.assign(points, points + 3 * n);
  for (auto& spline : splines) spline->RemoveAllPoints();
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) splines[k]->AddPoint(i, inputPoints[3 * i + k]);
  }

  // Control-polygon length, summed in single precision as the sample count always was.
  float length = 0;
  for (int i = 1; i < n; ++i) {
    const double* a = &inputPoints[3 * (i - 1)];
    const double* b = &inputPoints[3 * i];
    length += static_cast<float>(std::sqrt((b[0] - a[0]) * (b[0] - a[0]) +
                                           (b[1] - a[1]) * (b[1] - a[1]) +
                                           (b[2] - a[2]) * (b[2] - a[2])));
  }
  const double wanted = static_cast<double>(length) * 0.5;
  int count = 0;
  if (n >= 2 && std::isfinite(wanted)) {
    count = wanted >= kMaxSamples ? kMaxSamples : static_cast<int>(wanted);
  }
  // One sample has no parameter step (its spacing divides by count - 1): such a short curve is
  // treated as empty, like one shorter than two units.
  if (count < 2) count = 0;
  AllocateSamples(count);
  ComputeSamplesAndFrames();
}

bool TKochanekSpline::Evaluate(double t, double out[3]) const {
  if (inputCount < 2 || !out) return false;
  for (int k = 0; k < 3; ++k) out[k] = splines[k]->Evaluate(t);
  return true;
}

void TKochanekSpline::ComputeSample(int i, Vec3& out) {
  // SetInputPoints never makes a single sample; should one exist, it sits on the first point.
  const double step =
      sampleCount > 1 ? static_cast<double>(inputCount - 1) / (sampleCount - 1) : 0.0;
  Evaluate(step * i, out.data());
}
