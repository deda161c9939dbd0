/*
 * Edits, measures and orients point sequences, chiefly through the raw float array that Raw
 * yields. Changes of length copy the coordinates aside, resize and write them back, since resizing
 * leaves the contents undefined; a raw pointer taken before such a call must not be used after it.
 * The orientation test in a plane moves a loop into a frame where that plane is xy, counts turning
 * votes there and moves it back with the inverse. OrientLoopsInPlane adds a rotation to the start
 * point and a reversal.
 */
#include "xPointSequences.h"

#include "xMeshGeometry.h"
#include "xMeshRotations.h"

#include <vtkFloatArray.h>
#include <vtkHomogeneousTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSMPTools.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The raw coordinates of a float sequence; null for another data type (left alone then).
float* Raw(vtkPoints* points) {
  if (!points || points->GetDataType() != VTK_FLOAT) return nullptr;
  return static_cast<float*>(points->GetData()->GetVoidPointer(0));
}

vtkIdType Count(vtkPoints* points) { return points ? points->GetData()->GetNumberOfTuples() : 0; }

std::vector<float> CopyAside(vtkPoints* points) {
  const float* p = Raw(points);
  return p ? std::vector<float>(p, p + 3 * Count(points)) : std::vector<float>();
}

// Resizes the data array to n tuples of three components (contents undefined).
float* Resize(vtkPoints* points, vtkIdType n) {
  vtkDataArray* data = points->GetData();
  data->Reset();
  data->SetNumberOfComponents(3);
  data->SetNumberOfTuples(n);
  points->Modified();
  return Raw(points);
}

// The frame taking centre to the origin, normal onto +z and reference onto +x.
void BuildPlaneFrame(vtkTransform* frame, const float centre[3], const float* normal,
                     const float* reference) {
  // In post-multiply mode the steps act on a point in the order written, so the rotations turn
  // about centre, which the translation has put at the origin.
  frame->PostMultiply();
  frame->Identity();
  frame->Translate(-centre[0], -centre[1], -centre[2]);
  const float z[3] = {0, 0, 1};
  if (normal) RotationBetweenVectorsF(normal, z, frame);
  if (reference) {
    double r[3] = {reference[0], reference[1], reference[2]};
    // The reference has to pass through the first rotation before its angle to +x can be taken in
    // the new frame. The second rotation is about z and so leaves the normal in place.
    frame->TransformNormal(r, r);
    NormalizeVector3(r);
    const float rf[3] = {float(r[0]), float(r[1]), float(r[2])};
    const float x[3] = {1, 0, 0};
    RotationBetweenVectorsAboutAxis(rf, x, z, frame);
  }
}

}  // namespace

void CopyPoints(vtkPoints* source, vtkPoints* target) {
  if (!source || !target || source == target) return;
  const vtkIdType n = Count(source);
  // With equal counts the storage is kept, so raw pointers into target stay valid.
  if (Count(target) != n) {
    target->Reset();
    target->SetNumberOfPoints(n);
  }
  const float* from = Raw(source);
  float* to = Raw(target);
  if (from && to && n > 0) std::memcpy(to, from, sizeof(float) * 3 * n);
  target->Modified();
}

void SwapPoints(vtkPoints* a, vtkPoints* b) {
  if (!a || !b || a == b) return;
  vtkNew<vtkPoints> temporary;
  temporary->SetDataTypeToFloat();
  // b is saved before the second copy overwrites it. Only coordinates move, so holders of either
  // object see the new contents.
  CopyPoints(b, temporary);
  CopyPoints(a, b);
  CopyPoints(temporary, a);
}

// Appends a copy of the first point without testing whether the loop is closed already: 4 points
// become 5, and a second call makes 6.
void ClosePointLoop(vtkPoints* points) {
  const vtkIdType n = Count(points);
  if (n == 0 || !Raw(points)) return;
  const std::vector<float> aside = CopyAside(points);
  float* p = Resize(points, n + 1);
  std::copy(aside.begin(), aside.end(), p);
  std::copy(aside.begin(), aside.begin() + 3, p + 3 * n);
}

// Drops the last point wherever it lies, which undoes ClosePointLoop but shortens a loop that was
// never closed. A single point leaves an empty sequence.
void OpenPointLoop(vtkPoints* points) {
  const vtkIdType n = Count(points);
  if (n == 0 || !Raw(points)) return;
  const std::vector<float> aside = CopyAside(points);
  float* p = Resize(points, n - 1);
  std::copy(aside.begin(), aside.end() - 3, p);
}

bool IsPointLoopClosed(vtkPoints* points) {
  const vtkIdType n = Count(points);
  const float* p = Raw(points);
  // A single point does not count as closed, though it coincides with itself.
  return p && n >= 2 && PointsCoincideF(p, p + 3 * (n - 1));
}

void InsertPointAt(vtkPoints* points, vtkIdType index, const float point[3]) {
  const vtkIdType n = Count(points);
  // A filled sequence of another type is left alone, while an empty one is switched to float
  // below.
  if (!Raw(points) && n > 0) return;
  const std::vector<float> aside = CopyAside(points);
  if (!Raw(points)) points->SetDataTypeToFloat();
  float* p = Resize(points, n + 1);
  // index may run from 0 to n; at n the last copy is empty and the point is appended.
  std::copy(aside.begin(), aside.begin() + 3 * index, p);
  std::copy(point, point + 3, p + 3 * index);
  std::copy(aside.begin() + 3 * index, aside.end(), p + 3 * (index + 1));
  points->Modified();
}

void InsertPointAtD(vtkPoints* points, vtkIdType index, const double point[3]) {
  const float f[3] = {float(point[0]), float(point[1]), float(point[2])};
  InsertPointAt(points, index, f);
}

void RemovePointAt(vtkPoints* points, vtkIdType index) {
  const vtkIdType n = Count(points);
  if (n == 0 || !Raw(points)) return;
  const std::vector<float> aside = CopyAside(points);
  float* p = Resize(points, n - 1);
  std::copy(aside.begin(), aside.begin() + 3 * index, p);
  // index must lie in 0 to n - 1. Removing index 1 of 4 moves points 2 and 3 to places 1 and 2.
  std::copy(aside.begin() + 3 * (index + 1), aside.end(), p + 3 * index);
  points->Modified();
}

void ReversePoints(vtkPoints* points, bool keepFirst) {
  const vtkIdType k = keepFirst ? 1 : 0;
  const vtkIdType n = Count(points);
  float* p = Raw(points);
  if (!p || n < 2 + k) return;
  const vtkIdType first = k, last = n - 1;
  // The pairs are disjoint, so ranges never touch the same point. For 5 points with keepFirst they
  // are (1, 4) and (2, 3), giving the order 0, 4, 3, 2, 1; an unpaired middle point stays.
  vtkSMPTools::For(0, (n - k) / 2, 1, [=](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      std::swap_ranges(p + 3 * (first + i), p + 3 * (first + i) + 3, p + 3 * (last - i));
    }
  });
  points->Modified();
}

void RotatePointOrder(vtkPoints* points, vtkIdType k) {
  const vtkIdType n = Count(points);
  float* p = Raw(points);
  if (!p || n < 2 || k < 1 || k >= n) return;
  // Point k comes first and the cyclic order is kept: 0, 1, 2, 3 with k = 2 becomes 2, 3, 0, 1.
  std::rotate(p, p + 3 * k, p + 3 * n);
}

void TransformPoints(vtkPoints* points, vtkHomogeneousTransform* transform, bool invert) {
  const vtkIdType n = Count(points);
  float* p = Raw(points);
  if (!p || n == 0 || !transform) return;
  // The caller's transform is itself inverted for the call and turned back below. The early return
  // lies above, so it cannot leave the transform inverted.
  if (invert) transform->Inverse();
  transform->Update();
  double m[4][4];
  vtkMatrix4x4* matrix = transform->GetMatrix();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m[r][c] = matrix->GetElement(r, c);
  }
  vtkSMPTools::For(0, n, 1, [p, &m](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      float* q = p + 3 * i;
      // The old coordinates are saved because q is overwritten row by row. The bottom matrix row
      // is not applied, which fits affine transforms such as the plane frame.
      const double x = q[0], y = q[1], z = q[2];
      for (int r = 0; r < 3; ++r) q[r] = float(m[r][0] * x + m[r][1] * y + m[r][2] * z + m[r][3]);
    }
  });
  if (invert) transform->Inverse();
  points->Modified();
}

vtkIdType ComputePointsCentroid(vtkPoints* points, float out[3]) {
  // An empty or non-float sequence yields the origin, told apart from a real centroid there by the
  // returned count of 0.
  out[0] = out[1] = out[2] = 0.f;
  const vtkIdType n = Count(points);
  const float* p = Raw(points);
  if (!p || n == 0) return 0;
  float sum[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) sum[c] += p[3 * i + c];
  }
  const float reciprocal = 1.f / float(n);
  for (int c = 0; c < 3; ++c) out[c] = sum[c] * reciprocal;
  return n;
}

namespace {
float Distance(const float* a, const float* b) {
  const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}
}  // namespace

float PolylineLength(vtkPoints* points, bool closed) {
  const vtkIdType n = Count(points);
  const float* p = Raw(points);
  if (!p || n == 0) return 0.f;
  // The closing segment from last to first point adds 0 when the last point already repeats the
  // first.
  float length = closed ? Distance(p, p + 3 * (n - 1)) : 0.f;
  for (vtkIdType i = 1; i < n; ++i) length += Distance(p + 3 * (i - 1), p + 3 * i);
  return length;
}

float MeanDistanceToCentroid(vtkPoints* points) {
  const vtkIdType n = Count(points);
  if (n < 3 || !Raw(points)) return 0.f;
  float c[3];
  ComputePointsCentroid(points, c);
  const float* p = Raw(points);
  float sum = 0.f;
  for (vtkIdType i = 0; i < n; ++i) sum += Distance(p + 3 * i, c);
  return sum / float(n);
}

double ComputeMeanAndBounds(vtkPoints* points, double mean[3], double bounds[6]) {
  for (int c = 0; c < 3; ++c) {
    mean[c] = 0;
    bounds[2 * c] = 1e299;
    bounds[2 * c + 1] = -1e299;
  }
  // Reading through GetPoint works for any data type. At least one point is needed, as the mean is
  // divided by n.
  const vtkIdType n = points->GetNumberOfPoints();
  for (vtkIdType i = 0; i < n; ++i) {
    double q[3];
    points->GetPoint(i, q);
    for (int c = 0; c < 3; ++c) {
      mean[c] += q[c];
      bounds[2 * c] = std::min(bounds[2 * c], q[c]);
      bounds[2 * c + 1] = std::max(bounds[2 * c + 1], q[c]);
    }
  }
  double result = 0;
  for (int c = 0; c < 3; ++c) {
    mean[c] *= 1.0 / double(n);
    // The result is the squared distance from the mean to the upper corner of the bounds. Points
    // (0, 0, 0) and (2, 0, 0) have mean 1 and maximum 2 in x, giving 1.
    const double d = mean[c] - bounds[2 * c + 1];
    result += d * d;
  }
  return result;
}

void ComputeLoopAxis(vtkPoints* points, const float centre[3], float axis[3]) {
  const vtkIdType n = Count(points);
  const float* p = Raw(points);
  if (!p || n < 2) return;
  float sum[3] = {0, 0, 0};
  for (vtkIdType i = 1; i < n; ++i) {
    float a[3], b[3];
    for (int c = 0; c < 3; ++c) {
      a[c] = p[3 * (i - 1) + c] - centre[c];
      b[c] = p[3 * i + c] - centre[c];
    }
    // Unit rays and unit cross products give each step the same say, whatever its length or
    // distance from centre. A step from (1, 0, 0) to (0, 1, 0) about the origin adds +z, so the
    // axis points to the side from which the loop runs counterclockwise. The step from the last
    // point back to the first is not taken.
    NormalizeVectorF(a);
    NormalizeVectorF(b);
    float cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    NormalizeVectorF(cross);
    for (int c = 0; c < 3; ++c) sum[c] += cross[c];
  }
  NormalizeVectorF(sum);
  std::copy(sum, sum + 3, axis);
}

void MakeCirclePoints(vtkPoints* points, const float centre[3], float radius, bool withCentre,
                      int count) {
  if (points->GetDataType() != VTK_FLOAT) points->SetDataTypeToFloat();
  float* p = Resize(points, count + (withCentre ? 1 : 0));
  if (withCentre) {
    std::copy(centre, centre + 3, p);
    p += 3;
  }
  // The full turn is divided by count, so the last point does not repeat the first: count = 4
  // gives 0, 90, 180 and 270 degrees.
  const float step = float(2.0 * M_PI / count);
  for (int i = 0; i < count; ++i) {
    const float angle = float(i) * step;
    p[3 * i] = centre[0] + radius * std::cos(angle);
    p[3 * i + 1] = centre[1] + radius * std::sin(angle);
    p[3 * i + 2] = centre[2];
  }
}

void ConcatenatePointSets(const std::vector<vtkPoints*>& sequences, vtkPoints* target) {
  vtkIdType total = 0;
  for (vtkPoints* s : sequences) total += Raw(s) ? Count(s) : 0;
  if (total == 0) return;
  if (target->GetDataType() != VTK_FLOAT) target->SetDataTypeToFloat();
  // Resizing discards target's points before the sequences are read, so target must not be one of
  // them.
  float* out = Resize(target, total);
  for (vtkPoints* s : sequences) {
    const float* in = Raw(s);
    const vtkIdType n = in ? Count(s) : 0;
    if (n == 0) continue;
    vtkSMPTools::For(0, 3 * n, 1, [in, out](vtkIdType begin, vtkIdType end) {
      std::copy(in + begin, in + end, out + begin);
    });
    out += 3 * n;
  }
}

bool IsLoopCounterClockwise(vtkPoints* points, vtkIdType* start) {
  if (!points) return false;
  *start = 0;
  const vtkIdType n = Count(points);
  const float* p = Raw(points);
  if (!p || n < 2) return false;
  const float x[3] = {1, 0, 0};
  const float z[3] = {0, 0, 1};
  auto flat = [p](vtkIdType i, float q[3]) {
    q[0] = p[3 * i];
    q[1] = p[3 * i + 1];
    q[2] = 0.f;
  };
  float previous[3];
  flat(0, previous);
  float smallest = AngleBetweenVectorsF(previous, x);
  int votes = 0;
  for (vtkIdType i = 1; i < n; ++i) {
    float q[3];
    flat(i, q);
    const float cross[3] = {previous[1] * q[2] - previous[2] * q[1],
                            previous[2] * q[0] - previous[0] * q[2],
                            previous[0] * q[1] - previous[1] * q[0]};
    // Each pair of successive position vectors votes by the side its cross product points to: (1,
    // 0), (0, 1), (-1, 0), (0, -1) give three votes of +1. The vectors start at the origin, so the
    // loop is expected to run around it.
    votes += double(AngleBetweenVectorsF(cross, z)) <= 1.5707963267948966 ? 1 : -1;
    const float d = AngleBetweenVectorsF(q, x);
    // The start is the point whose direction is nearest to +x; the first of equal ones stays.
    if (smallest > d) {
      smallest = d;
      *start = i;
    }
    std::copy(q, q + 3, previous);
  }
  // A tie in the votes gives false.
  return votes > 0;
}

bool IsLoopCounterClockwiseInPlane(vtkPoints* points, const float centre[3], const float normal[3],
                                   const float reference[3], vtkIdType* start) {
  *start = 0;
  if (Count(points) < 2) return false;
  vtkNew<vtkTransform> frame;
  BuildPlaneFrame(frame, centre, normal, reference);
  // The points themselves are moved and come back with float rounding, so no other thread may read
  // them meanwhile.
  TransformPoints(points, frame, false);
  const bool counterClockwise = IsLoopCounterClockwise(points, start);
  TransformPoints(points, frame, true);
  return counterClockwise;
}

std::vector<LoopOrientation> OrientLoopsInPlane(std::vector<vtkPoints*>& loops,
                                                const float* centre, const float* normal,
                                                const float* reference, bool invert,
                                                bool rotateStart) {
  std::vector<vtkPoints*> taken;
  // The caller's vector is left empty.
  taken.swap(loops);
  std::vector<LoopOrientation> result;
  if (taken.empty()) return result;
  float c[3] = {0, 0, 0};
  if (centre) {
    std::copy(centre, centre + 3, c);
  } else {
    // Without a given centre the first loop's centroid serves all loops, so they share one frame.
    ComputePointsCentroid(taken.front(), c);
  }
  vtkNew<vtkTransform> frame;
  BuildPlaneFrame(frame, c, normal, reference);
  for (vtkPoints* loop : taken) TransformPoints(loop, frame, false);
  for (vtkPoints* loop : taken) {
    LoopOrientation orientation;
    bool turn = IsLoopCounterClockwise(loop, &orientation.start);
    const bool enough = Count(loop) >= 2;
    // The rotation has to come before the reversal, which keeps index 0 in place. A
    // counterclockwise loop 0, 1, 2, 3 with start 2 becomes 2, 3, 0, 1 and then 2, 1, 0, 3.
    if (rotateStart) RotatePointOrder(loop, orientation.start);
    // Counterclockwise loops are the ones turned unless invert swaps the choice. A loop of fewer
    // than two points has no direction and is never turned.
    if (invert && enough) turn = !turn;
    if (turn) ReversePoints(loop, true);
    orientation.reversed = turn;
    result.push_back(orientation);
  }
  for (vtkPoints* loop : taken) TransformPoints(loop, frame, true);
  return result;
}
