/*
 * Cuts the surface with upright planes and turns each section into at most one corner point.
 * Section delivers an ordered polyline, which is given a common direction, resampled and
 * flattened; the bends along it are then measured, and the first group of sharp ones picks a
 * sample. The direction must be settled before the search, because only part of the first half of
 * the samples is looked at. The planes share the centre, the locator and the height limit but no
 * results, so one that fails is simply skipped.
 */
#include "xProfileCorners.h"

#include "xPointSequenceResampling.h"
#include "xPointSequences.h"

#include <vtkCleanPolyData.h>
#include <vtkCutter.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>
#include <vtkStripper.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kSamples = 200;
constexpr int kFirst = 12;
// The search covers samples 12 to 99. The chords reach two samples either way, so indices 10 to
// 101 are read, well within the 200.
constexpr int kLast = kSamples / 2 - 1;
constexpr double kLowBand = 0.15;

// The longest polyline of the plane's section, as points in order; false without one.
bool Section(vtkPolyData* surface, const double centre[3], const double normal[3], vtkPoints* out) {
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(centre);
  plane->SetNormal(normal);
  vtkNew<vtkCutter> cutter;
  cutter->SetInputData(surface);
  cutter->SetCutFunction(plane);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(cutter->GetOutputPort());
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(clean->GetOutputPort());
  stripper->JoinContiguousSegmentsOn();
  stripper->Update();
  vtkPolyData* lines = stripper->GetOutput();
  // Starting at 1 means a line needs at least two points to count. The choice goes by number of
  // points, not by length, and the first wins a tie.
  vtkIdType bestCell = -1, bestCount = 1;
  for (vtkIdType c = 0; c < lines->GetNumberOfCells(); ++c)
    if (lines->GetCellType(c) == VTK_POLY_LINE || lines->GetCellType(c) == VTK_LINE) {
      const vtkIdType n = lines->GetCell(c)->GetNumberOfPoints();
      if (n > bestCount) {
        bestCount = n;
        bestCell = c;
      }
    }
  if (bestCell < 0) return false;
  const vtkIdType* ids = nullptr;
  vtkIdType n = 0;
  lines->GetCellPoints(bestCell, n, ids);
  out->SetDataTypeToFloat();
  out->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) out->SetPoint(i, lines->GetPoint(ids[i]));
  return true;
}

}  // namespace

void FindProfileCorners(vtkPolyData* surface, vtkPolyData* reference, bool maxilla, vtkPoints* out) {
  out->Reset();
  if (!surface || surface->GetNumberOfPolys() == 0) return;
  double zRef = std::numeric_limits<float>::min();
  if (reference && reference->GetNumberOfPoints() > 0) {
    double b[6];
    reference->GetBounds(b);
    zRef = maxilla ? b[4] : b[5];
  }
  double bounds[6], m[3];
  surface->GetBounds(bounds);
  for (int k = 0; k < 3; ++k) m[k] = 0.5 * (bounds[2 * k] + bounds[2 * k + 1]);
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  const double z[3] = {0, 0, 1};
  for (int step = 0; step < 12; ++step) {
    const double a = vtkMath::RadiansFromDegrees(30.0 * step);
    const double n[3] = {std::cos(a), std::sin(a), 0};
    vtkNew<vtkPoints> section;
    if (!Section(surface, m, n, section)) continue;
    // One way round for every plane: the section starts on the side n x d turns towards +Z.
    double d[3];
    section->GetPoint(0, d);
    for (int k = 0; k < 3; ++k) d[k] -= m[k];
    d[2] = 0;
    double turn[3];
    vtkMath::Cross(n, d, turn);
    // For n = (1, 0, 0), a start at d = (0, -2, 0) gives a turn of (0, 0, -2), and the section is
    // reversed; d = (0, 2, 0) is kept.
    if (vtkMath::Norm(turn) > 0 && vtkMath::AngleBetweenVectors(turn, z) > vtkMath::Pi() / 2)
      ReversePoints(section, false);
    vtkNew<vtkPoints> samples;
    ResamplePolyline(section, kSamples, samples, false);
    // In-plane coordinates: the plane's normal turned onto +Z about n x Z.
    vtkNew<vtkTransform> flat;
    double axis[3];
    vtkMath::Cross(n, z, axis);
    flat->RotateWXYZ(vtkMath::DegreesFromRadians(vtkMath::AngleBetweenVectors(n, z)), axis);
    std::vector<std::array<double, 3>> local(kSamples);
    std::vector<bool> low(kSamples);
    for (int i = 0; i < kSamples; ++i) {
      double p[3];
      samples->GetPoint(i, p);
      // Compared before the centre is subtracted, as zRef is a height in the surface's own frame.
      low[size_t(i)] = p[2] < zRef + kLowBand;
      for (int k = 0; k < 3; ++k) p[k] -= m[k];
      flat->TransformPoint(p, local[size_t(i)].data());
    }
    std::vector<double> angles;
    for (int i = kFirst; i <= kLast; ++i) {
      double u[3], v[3];
      for (int k = 0; k < 3; ++k) {
        u[k] = local[size_t(i + 2)][size_t(k)] - local[size_t(i)][size_t(k)];
        v[k] = local[size_t(i - 2)][size_t(k)] - local[size_t(i)][size_t(k)];
      }
      const double nu = vtkMath::Norm(u), nv = vtkMath::Norm(v);
      double angle = 180.0;
      if (!low[size_t(i)] && nu > 0 && nv > 0) {
        const double c = vtkMath::Dot(u, v) / (nu * nv);
        // Rounding can push the cosine slightly past -1 or 1, where acos would return NaN.
        angle = c < -1 ? 180.0 : vtkMath::DegreesFromRadians(std::acos(std::min(1.0, c)));
      }
      angles.push_back(angle);
    }
    const auto [lo, hi] = std::minmax_element(angles.begin(), angles.end());
    // Angles from 100 to 180 give a threshold of 140. Low samples hold 180 and so can never fall
    // below it.
    const double threshold = *lo + (*hi - *lo) / 2;
    std::vector<int> candidates;
    for (size_t j = 0; j < angles.size(); ++j)
      if (angles[j] < threshold) candidates.push_back(kFirst + int(j));
    // All angles equal: this plane has no corner.
    if (candidates.empty()) continue;
    // Only candidates within 10 samples of the first are averaged. For 30, 31, 33 and 60 the last
    // is left out, and 94 / 3 gives sample 31.
    long sum = 0, count = 0;
    for (int c : candidates)
      if (c - candidates.front() <= 10) {
        sum += c;
        ++count;
      }
    const int q1 = int(sum / count);
    double p[3];
    samples->GetPoint(q1, p);
    // Snaps to the nearest vertex, not to a point within a face, so two planes may add the same
    // point.
    out->InsertNextPoint(surface->GetPoint(locator->FindClosestPoint(p)));
  }
}
