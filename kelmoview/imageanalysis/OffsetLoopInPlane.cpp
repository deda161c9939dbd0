/*
 * Offsets a closed 3D outline in a plane by passing a flattened integer copy to Clipper. A single
 * transform gathers the centring, the turn to +z, the drop to z = 0 and the scaling, and its
 * inverse brings the result back. The caller's points are edited in place, but only after the
 * offset has been computed, so rejected input leaves them untouched.
 */
#include "OffsetLoopInPlane.h"

#include <clipper.hpp>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Appends to t the rotation that turns `from` onto `to` (both unit vectors); nearly opposite
// vectors turn by pi about an axis perpendicular to `from`.
void RotateOnto(const double from[3], const double to[3], vtkTransform* t) {
  double cross[3];
  vtkMath::Cross(from, to, cross);
  // Using atan2 on sine and cosine keeps the angle accurate near 0 and pi, where an arc cosine
  // loses digits.
  const double angle = std::atan2(vtkMath::Norm(cross), vtkMath::Dot(from, to));
  if (angle > vtkMath::Pi() - 1e-5) {
    // For nearly opposite vectors the cross product is too short to give an axis. Changing one
    // component of `from` yields a vector not parallel to it: (0, 0, -1) becomes (0.5, 0, -1), and
    // the axis lies along y.
    double helper[3] = {from[0], from[1], from[2]};
    if (from[0] == 0) helper[0] = 0.5;
    else if (from[1] == 0) helper[1] = 0.5;
    else if (from[2] == 0) helper[2] = 0.5;
    else helper[0] = from[0] - 0.5;
    vtkMath::Normalize(helper);
    double axis[3];
    vtkMath::Cross(from, helper, axis);
    vtkMath::Normalize(axis);
    t->RotateWXYZ(vtkMath::DegreesFromRadians(angle), axis);
  } else if (angle > 1e-5) {
    vtkMath::Normalize(cross);
    t->RotateWXYZ(vtkMath::DegreesFromRadians(angle), cross);
  }
}

}  // namespace

void OffsetLoopInPlane(vtkPoints* points, const double direction[3], double distance, double scale) {
  if (!points || !direction || !(scale > 0) || !std::isfinite(distance)) return;
  const vtkIdType n = points->GetNumberOfPoints();
  if (n < 3) return;
  double d[3] = {direction[0], direction[1], direction[2]};
  if (!(vtkMath::Normalize(d) > 0)) return;

  double centroid[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) centroid[k] += p[k] / static_cast<double>(n);
  }
  vtkNew<vtkTransform> toPlane;
  // Each step added later acts after the earlier ones, so the order of the calls below is the
  // order in which a point is moved.
  toPlane->PostMultiply();
  toPlane->Translate(-centroid[0], -centroid[1], -centroid[2]);
  const double z[3] = {0, 0, 1};
  RotateOnto(d, z, toPlane);
  // The lowest height is measured after the turn but before scaling, so the shift by it has to be
  // added before Scale.
  double zmin = std::numeric_limits<double>::infinity();
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    toPlane->TransformPoint(points->GetPoint(i), p);
    zmin = std::min(zmin, p[2]);
  }
  toPlane->Translate(0, 0, -zmin);
  toPlane->Scale(scale, scale, scale);

  ClipperLib::Path path;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    toPlane->TransformPoint(points->GetPoint(i), p);
    // The cast cuts toward zero: at scale 100, 1.239 becomes 123 and returns as 1.23.
    path.emplace_back(static_cast<ClipperLib::cInt>(p[0]), static_cast<ClipperLib::cInt>(p[1]));
  }
  path.push_back(path.front());
  // The tolerance is in scaled units, 0.1 at scale 100; coincident vertices, such as the repeated
  // closing point, are dropped.
  ClipperLib::CleanPolygon(path, scale * 0.001);
  ClipperLib::ClipperOffset offset(2.0, 0.25);
  offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  ClipperLib::Paths solution;
  offset.Execute(solution, scale * distance);

  vtkNew<vtkTransform> back;
  back->DeepCopy(toPlane);
  back->Inverse();
  points->Reset();
  if (solution.empty()) {
    points->Modified();
    return;
  }
  for (const ClipperLib::IntPoint& q : solution.front()) {
    const double p[3] = {static_cast<double>(q.X), static_cast<double>(q.Y), 0.0};
    double w[3];
    back->TransformPoint(p, w);
    points->InsertNextPoint(w);
  }
  points->Modified();
}
