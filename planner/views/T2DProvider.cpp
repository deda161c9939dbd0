#include "T2DProvider.h"

#include "PlannerGlobals.h"

#include <cmath>

namespace {

void Copy(const double* from, double* to) {
  for (int i = 0; i < 3; ++i) to[i] = from[i];
}

// Normalises in place; a zero (or not finite) vector keeps the fallback instead.
void NormalizeOr(double v[3], const double fallback[3]) {
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(n > 1e-12) || !std::isfinite(n)) {
    Copy(fallback, v);
    return;
  }
  for (int i = 0; i < 3; ++i) v[i] /= n;
}

}  // namespace

T2DProvider::T2DProvider(int imageType) : imageType(imageType) {}

T2DProvider::~T2DProvider() = default;

void T2DProvider::SetPlane(const double newOrigin[3], const double newNormal[3],
                           const double newXAxis[3], const double newYAxis[3]) {
  double o[3], n[3], x[3], y[3];
  Copy(newOrigin, o);
  Copy(newNormal, n);
  Copy(newXAxis, x);
  Copy(newYAxis, y);
  // A degenerate frame keeps the old axis rather than making every mapping NaN.
  NormalizeOr(n, normal);
  NormalizeOr(x, xAxis);
  NormalizeOr(y, yAxis);
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(o[i])) o[i] = origin[i];
  Copy(o, origin);
  Copy(n, normal);
  Copy(x, xAxis);
  Copy(y, yAxis);
  modified = true;
}

void T2DProvider::SetOrigin(const double newOrigin[3]) {
  for (int i = 0; i < 3; ++i)
    if (std::isfinite(newOrigin[i])) origin[i] = newOrigin[i];
  modified = true;
}

void T2DProvider::GetOrigin(double out[3]) const { Copy(origin, out); }
void T2DProvider::GetNormal(double out[3]) const { Copy(normal, out); }
void T2DProvider::GetXAxis(double out[3]) const { Copy(xAxis, out); }
void T2DProvider::GetYAxis(double out[3]) const { Copy(yAxis, out); }

TRawData* T2DProvider::GetVolume() const { return xRawDataGlobal; }

int T2DProvider::SelectNearestSample(const double* /*point*/) { return -1; }

void T2DProvider::SelectSampleAtImage(const double* /*image*/) {}
