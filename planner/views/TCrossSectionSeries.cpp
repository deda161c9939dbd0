/*
 * Computes the plane of each section on request from the stored frame, count and spacing; no
 * section is cached, so a changed setting shows in the next query. The flag following chooses
 * between the straight strip and the copied curve. The origin matters in both modes, because along
 * a curve it picks the sample from which the sections are counted. GetPosition, GetNormal and
 * GetSectionFrame all go through GetSection, while GetSectionPoint does its own stepping.
 */
#include "TCrossSectionSeries.h"

#include "TCurveSource.h"

#include <cmath>

namespace {

// Skipping null targets lets callers of GetSectionFrame pass null for the outputs they do not
// need.
void Copy3(const double* from, double* to) {
  if (!from || !to) return;
  for (int a = 0; a < 3; ++a) to[a] = from[a];
}

bool Finite3(const double* v) {
  return v && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

}  // namespace

TCrossSectionSeries::TCrossSectionSeries() = default;

TCrossSectionSeries::~TCrossSectionSeries() = default;

void TCrossSectionSeries::SetCount(int value) {
  if (value > 0) count = value;
}

void TCrossSectionSeries::SetCurve(const TCurveSource* source) {
  if (!source) {
    following = false;
    return;
  }
  // Handing back the pointer from GetCurve() resumes following the held copy without copying it
  // again.
  if (source != curve.get()) {
    auto copy = std::make_unique<TCurveSource>();
    copy->CopyFrom(*source);
    curve = std::move(copy);
  }
  following = true;
}

void TCrossSectionSeries::ForgetCurve() {
  curve.reset();
  following = false;
}

bool TCrossSectionSeries::HasCurve() const { return curve && curve->GetSampleCount() > 0; }

void TCrossSectionSeries::SetFrame(const double newOrigin[3], const double newYAxis[3],
                                  const double newXAxis[3], const double newDirection[3]) {
  // Each vector is judged by itself: one that is null or not finite keeps its old value while the
  // others are still taken.
  if (Finite3(newOrigin)) Copy3(newOrigin, origin);
  if (Finite3(newYAxis)) Copy3(newYAxis, yAxis);
  if (Finite3(newXAxis)) Copy3(newXAxis, xAxis);
  if (Finite3(newDirection)) Copy3(newDirection, direction);
}

void TCrossSectionSeries::SetOrigin(const double newOrigin[3]) {
  if (Finite3(newOrigin)) Copy3(newOrigin, origin);
}

bool TCrossSectionSeries::SetSpacing(double mm) {
  if (!std::isfinite(mm) || mm <= 0) return false;
  spacing = mm;
  return true;
}

void TCrossSectionSeries::SetModelUnitsPerMm(double factor) {
  if (std::isfinite(factor) && factor > 0) unitsPerMm = factor;
}

// Dereferences the curve unchecked, so callers must test HasCurve() first.
int TCrossSectionSeries::CurveIndexOf(int i) const {
  const int start = curve->FindNearestSample(origin);
  // Integer division sets the middle: with count 4 it is index 2, so two sections lie before the
  // origin and one after. With count 5, spacing 2 and factor 1, section 0 lies 4 samples before
  // the start.
  const double step = (i - count / 2) * spacing * unitsPerMm;
  return curve->ClampSampleIndex(static_cast<int>(std::lround(start + step)));
}

bool TCrossSectionSeries::GetSection(int i, const double offset[3], TStripSection& out) const {
  if (following) {
    if (!HasCurve()) return false;
    double tangent[3];
    curve->GetSampleFrame(out.origin, out.xAxis, out.yAxis, tangent, CurveIndexOf(i));
    Copy3(tangent, out.normal);
  } else {
    const double along = (i - count / 2) * spacing * unitsPerMm;
    for (int a = 0; a < 3; ++a) out.origin[a] = origin[a] + along * direction[a];
    Copy3(direction, out.normal);
    Copy3(yAxis, out.yAxis);
    Copy3(xAxis, out.xAxis);
  }
  if (offset)
    for (int a = 0; a < 3; ++a) out.origin[a] += offset[a];
  return true;
}

bool TCrossSectionSeries::GetSectionPoint(int i, const double alongDirection[3], double out[3]) const {
  if (following) {
    if (!HasCurve()) return false;
    return curve->GetSampleFrame(out, nullptr, nullptr, nullptr, CurveIndexOf(i));
  }
  // The vector is used at its given length, so one of length 2 doubles the distance between
  // points.
  const double* d = Finite3(alongDirection) ? alongDirection : direction;
  const double along = (i - count / 2) * spacing * unitsPerMm;
  for (int a = 0; a < 3; ++a) out[a] = origin[a] + along * d[a];
  return true;
}

bool TCrossSectionSeries::GetPosition(int i, double out[3]) const {
  TStripSection section;
  if (!out || !GetSection(i, nullptr, section)) return false;
  for (int k = 0; k < 3; ++k) out[k] = section.origin[k];
  return true;
}

bool TCrossSectionSeries::GetNormal(int i, double out[3]) const {
  TStripSection section;
  if (!out || !GetSection(i, nullptr, section)) return false;
  for (int k = 0; k < 3; ++k) out[k] = section.normal[k];
  return true;
}

bool TCrossSectionSeries::GetSectionFrame(int i, const double offset[3], double position[3], double sectionY[3],
                                          double sectionX[3], double normal[3]) const {
  TStripSection section;
  if (!GetSection(i, offset, section)) return false;
  Copy3(section.origin, position);
  Copy3(section.yAxis, sectionY);
  Copy3(section.xAxis, sectionX);
  Copy3(section.normal, normal);
  return true;
}
