/*
 * Offsets a closed outline in the plane normal to a direction with Clipper, then lays out the
 * result's points to suit the source's. OffsetLoopInPlane takes the points into a frame whose z
 * axis is the direction, offsets their x and y as integers and maps the outline back. OffsetLoop
 * runs it on one of two open copies, orients both together, closes them to measure and resample,
 * and writes source and target only once the offset has succeeded.
 */
#include "xLoopOffsets.h"

#include "xMeshGeometry.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"

#include <polyclipping/clipper.hpp>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace xLoopOffsets {

namespace {

// Clipper's integer range (its "hi range", beyond which it refuses the coordinates).
constexpr double kClipperRange = 4.6e18;

void ReadPoint(vtkPoints* points, vtkIdType i, float p[3]) {
  double q[3];
  points->GetPoint(i, q);
  for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(q[k]);
}

void CloseUnlessClosed(vtkPoints* points) {
  if (!IsPointLoopClosed(points)) ClosePointLoop(points);
}

}  // namespace

bool OffsetLoopInPlane(vtkPoints* loop, const float direction[3], float d, float scale) {
  if (!loop || !direction) return false;
  const vtkIdType n = loop->GetNumberOfPoints();
  const float m2 = direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2];
  // Written as !(x > 0), the tests on m2 and scale also refuse NaN, for which x <= 0 would be
  // false.
  if (n < 3 || !(m2 > 0) || !std::isfinite(m2) || !std::isfinite(d) || !std::isfinite(scale) ||
      !(scale > 0))
    return false;

  float c[3];
  ComputePointsCentroid(loop, c);
  vtkNew<vtkTransform> frame;
  frame->PostMultiply();
  frame->Translate(-c[0], -c[1], -c[2]);
  const float up[3] = {0, 0, 1};
  RotateOntoVectorF(direction, up, frame);
  float zmin = 1e38f;
  for (vtkIdType i = 0; i < n; ++i) {
    float p[3];
    ReadPoint(loop, i, p);
    frame->TransformPoint(p, p);
    zmin = std::min(zmin, p[2]);
  }
  // Puts the lowest point at z = 0, so that the outline, given z = 0 after Clipper, maps back into
  // the plane through that point. The shift precedes the scaling because zmin is in unscaled
  // units.
  frame->Translate(0, 0, -zmin);
  frame->Scale(scale, scale, scale);

  ClipperLib::Path path;
  path.reserve(static_cast<std::size_t>(n) + 1);
  for (vtkIdType i = 0; i < n; ++i) {
    float p[3];
    ReadPoint(loop, i, p);
    frame->TransformPoint(p, p);
    // A float beyond the integer type's range has no defined conversion, so this check comes
    // before the casts; loop is still unwritten and keeps its points on failure.
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || std::fabs(p[0]) > kClipperRange ||
        std::fabs(p[1]) > kClipperRange)
      return false;
    path.emplace_back(static_cast<ClipperLib::cInt>(p[0]), static_cast<ClipperLib::cInt>(p[1]));
  }
  path.push_back(path.front());
  // The cleaning distance is 0.001 model units, which at a scale of 10,000 is 10 integer units. A
  // path reduced to fewer than 3 points skips the offset, and loop ends up empty with true
  // returned.
  ClipperLib::CleanPolygon(path, scale * 0.001);

  ClipperLib::Paths solution;
  if (path.size() >= 3) {
    auto offset = std::make_shared<ClipperLib::ClipperOffset>(2.0, 0.25);
    offset->AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    offset->Execute(solution, static_cast<double>(scale * d));
  }

  frame->Inverse();
  loop->Reset();
  if (!solution.empty()) {
    const ClipperLib::Path& first = solution.front();
    loop->SetNumberOfPoints(static_cast<vtkIdType>(first.size()));
    for (std::size_t i = 0; i < first.size(); ++i) {
      float p[3] = {static_cast<float>(first[i].X), static_cast<float>(first[i].Y), 0.0f};
      frame->TransformPoint(p, p);
      loop->SetPoint(static_cast<vtkIdType>(i), p);
    }
  }
  loop->Modified();
  return true;
}

bool OffsetLoop(vtkPoints* source, vtkPoints* target, float d, const float direction[3],
                bool keepOwnSpacing, int /*smoothingHalfWidth*/, int /*smoothingIterations*/) {
  if (!source || !target || !direction) return false;
  const bool closedSource = IsPointLoopClosed(source);
  vtkNew<vtkPoints> a;
  a->SetDataTypeToFloat();
  CopyPoints(source, a);
  if (closedSource) OpenPointLoop(a);
  if (a->GetNumberOfPoints() < 3 || !(PolylineLength(a, true) > 0)) return false;

  vtkNew<vtkPoints> w;
  w->SetDataTypeToFloat();
  CopyPoints(a, w);
  // An offset that vanishes comes back as true with no points, hence the separate count.
  if (!OffsetLoopInPlane(w, direction, d, 10000.0f) || w->GetNumberOfPoints() < 3) return false;

  std::vector<vtkPoints*> loops = {a, w};
  OrientLoopsInPlane(loops, nullptr, direction, nullptr, false, true);
  // Closed before measuring so that the last edge counts in the perimeter.
  CloseUnlessClosed(a);
  const float La = PolylineLength(a, false);
  const vtkIdType na = a->GetNumberOfPoints();
  CloseUnlessClosed(w);
  const float Lw = PolylineLength(w, false);
  vtkNew<vtkPoints> b;
  b->SetDataTypeToFloat();
  // For example, La = 40 over na = 41 points and Lw = 46 give 46 / (40 / 41) = 47.15, so N = 47.
  if (keepOwnSpacing) {
    // The source's mean spacing (its perimeter over its point count, closing point included);
    // a closed loop needs at least three distinct points.
    const int N = std::max(4, static_cast<int>(Lw / (La / static_cast<float>(na))));
    ResamplePolyline(w, N, b, false);
    CloseUnlessClosed(b);
  } else {
    // Straight from the offset outline: an evenly spaced pass first would cut the corners of a
    // coarse loop (four corners resampled to three points lose the shape).
    CopyPoints(w, b);
    ResampleLikeSequence(a, b, false, direction, nullptr);
  }
  if (!closedSource) {
    OpenPointLoop(a);
    OpenPointLoop(b);
  }
  CopyPoints(a, source);
  CopyPoints(b, target);
  return true;
}

}  // namespace xLoopOffsets
