/*
 * Keeps one distance modifier per thread and adapts it to the signature the distance filter calls.
 * The adapter turns the closest point into three sub-triangle areas, whose shares of their sum are
 * the barycentric weights of the corners. The returned function owns its copy of the callback.
 */
#include "xDistanceMapCallback.h"

#include <vtkIdList.h>
#include <vtkPoints.h>
#include <vtkTriangle.h>

#include <cmath>

namespace {

// The calling thread's slot, read by the processor filter and by the GPU job alike.
DistanceMapCallback& CpuSlot() {
  thread_local DistanceMapCallback slot;
  return slot;
}

float Area(const float a[3], const float b[3], const float c[3]) {
  const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const float w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  return 0.5f * std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
}

}  // namespace

void SetDistanceMapCallback(DistanceMapCallback callback) { CpuSlot() = std::move(callback); }

void ClearDistanceMapCallback() { CpuSlot() = nullptr; }

DistanceMapCallback InstalledDistanceMapCallback() { return CpuSlot(); }

std::function<double(vtkTriangle*, const double[3], double)> DistanceMapFilterCallback() {
  if (!CpuSlot()) return {};
  // A copy: the filter's threads call it after this thread may have cleared its slot.
  DistanceMapCallback callback = CpuSlot();
  return [callback](vtkTriangle* triangle, const double closest[3], double distance) {
    float p[3][3];
    for (int k = 0; k < 3; ++k) {
      double q[3];
      triangle->GetPoints()->GetPoint(k, q);
      for (int c = 0; c < 3; ++c) p[k][c] = static_cast<float>(q[c]);
    }
    const float x[3] = {static_cast<float>(closest[0]), static_cast<float>(closest[1]),
                        static_cast<float>(closest[2])};
    // Each area belongs to the corner it leaves out. With corners (0,0,0), (2,0,0), (0,2,0) and X
    // at (1,0,0), the areas are 1, 1 and 0: half P0, half P1. A collapsed triangle gives a sum of
    // 0.
    const float a0 = Area(x, p[1], p[2]);
    const float a1 = Area(x, p[2], p[0]);
    const float a2 = Area(x, p[0], p[1]);
    const vtkIdType ids[3] = {triangle->GetPointId(0), triangle->GetPointId(1), triangle->GetPointId(2)};
    // Fresh for each sample, so nothing carries over between calls.
    float scratch = 0.0f;
    return callback(a0, a1, a2, a0 + a1 + a2, ids, distance, scratch);
  };
}
