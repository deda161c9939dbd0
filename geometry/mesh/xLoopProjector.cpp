#include "xLoopProjector.h"

#include "xMeshGeometry.h"
#include "xMeshRotations.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"

#include <polyclipping/clipper.hpp>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSMPTools.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Clipper's integer range (its "hi range", beyond which it refuses the coordinates).
constexpr double kProjectorClipperRange = 4.6e18;

vtkIdType DistinctPointCount(vtkPoints* points) {
  const vtkIdType n = points->GetNumberOfPoints();
  if (n == 0) return 0;
  double first[3];
  points->GetPoint(0, first);
  for (vtkIdType i = 1; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2]) return 2;
  }
  return 1;
}

// A float copy of points of any precision (the toolkit's float copies read float storage only).
// Read through the caller's buffer: other records may read the same loop at the same time, and
// the pointer-returning read shares one buffer per array.
void CopyToFloat(vtkPoints* source, vtkPoints* target) {
  const vtkIdType n = source->GetNumberOfPoints();
  target->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    source->GetPoint(i, p);
    target->SetPoint(i, p);
  }
}

// n points evenly spaced along the closed loop through source, the closing point dropped.
void ResampleClosed(vtkPoints* source, int n, vtkPoints* target) {
  ResamplePolyline(source, n + 1, target, true);
  OpenPointLoop(target);
}

void ReadFloatPoint(vtkPoints* points, vtkIdType i, float p[3]) {
  double q[3];
  points->GetPoint(i, q);
  for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(q[k]);
}

// The height (frame z) of the input loop R (in the working frame) above the flattened sample f:
// the nearest edge of R to the vertical line through f, within the edge's extended range.  The
// closing edge counts like every other one.  No edge qualifying: the height of the loop point
// nearest to f in the plane.
float HeightAbove(const std::vector<float>& r, const float f[3], float reach) {
  const std::size_t n = r.size() / 3;
  const float q0[3] = {f[0], f[1], -reach};
  const float q1[3] = {f[0], f[1], reach};
  float best = 1e38f;
  float height = 0.0f;
  bool found = false;
  for (std::size_t j = 0; j < n; ++j) {
    const float* a = &r[3 * ((j + n - 1) % n)];
    const float* b = &r[3 * j];
    float c0[3], c1[3], s = 0.0f, t = 0.0f;
    const float d2 = SegmentSegmentClosestPoints(a, b, q0, q1, c0, c1, &s, &t);
    if (!(s >= -0.5f && s <= 1.5f && t >= 0.0f && t <= 1.0f)) continue;
    if (d2 < best) {
      best = d2;
      height = c1[2];
      found = true;
    }
  }
  if (found) return height;
  float nearest = 1e38f;
  for (std::size_t j = 0; j < n; ++j) {
    const float dx = r[3 * j] - f[0], dy = r[3 * j + 1] - f[1];
    if (dx * dx + dy * dy < nearest) {
      nearest = dx * dx + dy * dy;
      height = r[3 * j + 2];
    }
  }
  return height;
}

// The height at the point of the closed polyline F (in the plane z = 0) nearest to p, read
// between the heights of that segment's ends.
float HeightNearestInPlane(vtkPoints* F, const std::vector<float>& heights, const float p[3]) {
  const vtkIdType n = F->GetNumberOfPoints();
  double best = 1e300;
  float height = heights.empty() ? 0.0f : heights[0];
  for (vtkIdType j = 0; j < n; ++j) {
    const vtkIdType k = (j + 1) % n;
    double a[3], b[3];
    F->GetPoint(j, a);
    F->GetPoint(k, b);
    const double ex = b[0] - a[0], ey = b[1] - a[1];
    const double l2 = ex * ex + ey * ey;
    double t = l2 > 0.0 ? ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = a[0] + t * ex - p[0], dy = a[1] + t * ey - p[1];
    const double d2 = dx * dx + dy * dy;
    if (d2 < best) {
      best = d2;
      height = static_cast<float>((1.0 - t) * heights[static_cast<std::size_t>(j)] +
                                  t * heights[static_cast<std::size_t>(k)]);
    }
  }
  return height;
}

}  // namespace

xLoopProjector::xLoopProjector(vtkPoints* loop_, float offset_, const float direction_[3],
                               int sampleCount_)
    : loop(loop_), offset(offset_), sampleCount(sampleCount_) {
  std::copy(direction_, direction_ + 3, direction);
  const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                 direction[2] * direction[2]);
  if (length > 0 && std::isfinite(length)) {
    for (float& c : direction) c /= length;
  } else {
    std::fill(direction, direction + 3, 0.0f);
  }
}

bool xLoopProjector::Run(vtkPoints* output) const {
  if (!output) return false;
  output->Reset();
  output->Modified();
  const int n = sampleCount;
  if (!loop || n < 3 || DistinctPointCount(loop) < 2) return false;
  if (direction[0] == 0 && direction[1] == 0 && direction[2] == 0) return false;

  // 1. The samples R, on a copy: resampling closes its source for a moment, and other records
  // may read the same loop at the same time.
  vtkNew<vtkPoints> source;
  source->SetDataTypeToFloat();
  CopyToFloat(loop, source);
  vtkNew<vtkPoints> R;
  R->SetDataTypeToFloat();
  ResampleClosed(source, n, R);
  if (offset == 0.0f) {
    output->SetNumberOfPoints(n);
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3];
      R->GetPoint(i, p);
      output->SetPoint(i, p);
    }
    output->Modified();
    return true;
  }

  // 2. The working frame T about R's centroid, and its inverse.
  float c[3];
  ComputePointsCentroid(R, c);
  vtkNew<vtkTransform> T;
  T->PostMultiply();
  T->Translate(-c[0], -c[1], -c[2]);
  RotationBetweenVectorsF(direction, planeNormal, T);
  vtkNew<vtkTransform> Tinv;
  Tinv->DeepCopy(T);
  Tinv->Inverse();

  // 3. R in the frame (for the heights) and flattened onto z = 0, resampled again: F.
  std::vector<float> rFrame(3 * static_cast<std::size_t>(n));
  vtkNew<vtkPoints> flat;
  flat->SetDataTypeToFloat();
  flat->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) {
    float p[3];
    ReadFloatPoint(R, i, p);
    T->TransformPoint(p, &rFrame[3 * i]);
    float q[3];
    ProjectPointOnPlaneF(&rFrame[3 * i], planeOrigin, planeNormal, q);
    flat->SetPoint(i, q[0], q[1], q[2]);
  }
  vtkNew<vtkPoints> F;
  F->SetDataTypeToFloat();
  ResampleClosed(flat, n, F);

  // 4. Every flattened sample's height, in parallel (each writes its own entry).
  std::vector<float> heights(static_cast<std::size_t>(n), 0.0f);
  const float reach = castHalfLength;
  vtkSMPTools::For(0, n, 1, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      float f[3];
      ReadFloatPoint(F, i, f);
      heights[static_cast<std::size_t>(i)] = HeightAbove(rFrame, f, reach);
    }
  });

  // 5. The outline offset in the plane, about F's centroid.
  float fc[3];
  ComputePointsCentroid(F, fc);
  ClipperLib::Path path;
  path.reserve(static_cast<std::size_t>(n) + 1);
  for (vtkIdType i = 0; i < n; ++i) {
    float f[3];
    ReadFloatPoint(F, i, f);
    const double x = (static_cast<double>(f[0]) - fc[0]) * integerScale;
    const double y = (static_cast<double>(f[1]) - fc[1]) * integerScale;
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kProjectorClipperRange ||
        std::fabs(y) > kProjectorClipperRange)
      return false;
    path.emplace_back(static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(y));
  }
  path.push_back(path.front());
  ClipperLib::CleanPolygon(path, integerScale * 0.001);
  ClipperLib::Paths solution;
  if (path.size() >= 3 && std::isfinite(offset)) {
    ClipperLib::ClipperOffset clipperOffset(2.0, 0.25);
    clipperOffset.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    clipperOffset.Execute(solution, static_cast<double>(offset) * integerScale);
  }
  if (solution.empty() || solution.front().size() < 3) return false;

  // The offset outline and F, centred (unscaled: the orientation test only reads angles).
  vtkNew<vtkPoints> outline;
  outline->SetDataTypeToFloat();
  outline->SetNumberOfPoints(static_cast<vtkIdType>(solution.front().size()));
  for (std::size_t i = 0; i < solution.front().size(); ++i) {
    const ClipperLib::IntPoint& q = solution.front()[i];
    outline->SetPoint(static_cast<vtkIdType>(i), static_cast<double>(q.X) / integerScale,
                      static_cast<double>(q.Y) / integerScale, 0.0);
  }
  for (vtkIdType i = 0; i < n; ++i) {
    float f[3];
    ReadFloatPoint(F, i, f);
    F->SetPoint(i, f[0] - fc[0], f[1] - fc[1], 0.0);
  }

  // 6. F starts at its sample nearest +X; the heights follow it.
  vtkIdType fStart = 0;
  const bool fCounterClockwise = IsLoopCounterClockwise(F, &fStart);
  RotatePointOrder(F, fStart);
  std::rotate(heights.begin(), heights.begin() + fStart, heights.end());

  // 7. The outline: n samples, started and turned like F.
  vtkNew<vtkPoints> result;
  result->SetDataTypeToFloat();
  ResampleClosed(outline, n, result);
  vtkIdType start = 0;
  const bool counterClockwise = IsLoopCounterClockwise(result, &start);
  RotatePointOrder(result, start);
  if (counterClockwise != fCounterClockwise) ReversePoints(result, true);

  // 8. Back into world space on the plane through the centroid, then lifted to the heights: F's
  // sample of the same number, or the loop where it passes nearest in the plane.  The outline is
  // longer than F on its convex side and shorter on its concave side, so its j-th sample drifts
  // away from F's j-th: on a margin that climbs steeply, the drifted height tilts the ring up or
  // down against the loop and a band lofted between the two folds through the surface the loop
  // lies on.
  output->SetNumberOfPoints(n);
  for (vtkIdType j = 0; j < n; ++j) {
    float p[3];
    ReadFloatPoint(result, j, p);
    const float h = heightsFromNearestPlace ? HeightNearestInPlane(F, heights, p)
                                            : heights[static_cast<std::size_t>(j)];
    p[0] += fc[0];
    p[1] += fc[1];
    p[2] = 0.0f;
    Tinv->TransformPoint(p, p);
    output->SetPoint(j, p[0] + h * direction[0], p[1] + h * direction[1],
                     p[2] + h * direction[2]);
  }
  output->Modified();
  return true;
}
