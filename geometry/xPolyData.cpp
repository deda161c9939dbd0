/*
 * Computes bounds and centroid directly from the raw coordinate array. ComputeBounds rescans only
 * when the mesh is newer than the last scan and is not frozen, whereas GetCentroid sums the points
 * anew on each call.
 */
#include "xPolyData.h"

#include <vtkDataArray.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>

#include <tbb/parallel_invoke.h>

vtkStandardNewMacro(xPolyData);

namespace {

// One bound over all points: axis 0..2, strict comparison so NaN never replaces it.
template <typename T>
double ScanBound(const T* values, vtkIdType n, int axis, bool wantMax) {
  // Starts at the opposite extreme so that the first ordinary number replaces it; if all values
  // are NaN, the extreme itself is returned.
  double bound = wantMax ? -VTK_DOUBLE_MAX : VTK_DOUBLE_MAX;
  for (vtkIdType i = 0; i < n; ++i) {
    const double v = static_cast<double>(values[3 * i + axis]);
    if (wantMax ? (v > bound) : (v < bound)) {
      bound = v;
    }
  }
  return bound;
}

template <typename T>
void ScanBounds(const T* values, vtkIdType n, double bounds[6]) {
  // Each task only reads the coordinates and writes its own element of bounds, so no lock is
  // needed. parallel_invoke returns after all six have finished, which keeps the captured
  // references valid.
  tbb::parallel_invoke([&] { bounds[0] = ScanBound(values, n, 0, false); },
                       [&] { bounds[1] = ScanBound(values, n, 0, true); },
                       [&] { bounds[2] = ScanBound(values, n, 1, false); },
                       [&] { bounds[3] = ScanBound(values, n, 1, true); },
                       [&] { bounds[4] = ScanBound(values, n, 2, false); },
                       [&] { bounds[5] = ScanBound(values, n, 2, true); });
}

}  // namespace

void xPolyData::ComputeBounds() {
  // Query the bounds once before freezing, since a frozen mesh keeps whatever was stored.
  if (BoundsFrozen) {
    return;
  }
  // Coordinates edited in place are noticed only after the change has been marked with Modified.
  if (GetMTime() <= ComputeTime.GetMTime()) {
    return;
  }
  vtkPoints* points = GetPoints();
  vtkIdType n = 0;
  vtkDataArray* data = points ? points->GetData() : nullptr;
  // The component test also guards the division below; a missing array leaves n at 0 and takes the
  // empty branch.
  if (data && data->GetNumberOfComponents() > 0) {
    n = data->GetNumberOfValues() / data->GetNumberOfComponents();
  }
  if (n > 0) {
    if (data->GetDataType() == VTK_FLOAT) {
      ScanBounds(static_cast<const float*>(data->GetVoidPointer(0)), n, Bounds);
    } else {
      ScanBounds(static_cast<const double*>(data->GetVoidPointer(0)), n, Bounds);
    }
  } else {
    const double empty[6] = {1, -1, 1, -1, 1, -1};
    for (int i = 0; i < 6; ++i) {
      Bounds[i] = empty[i];
    }
  }
  ComputeTime.Modified();
}

void xPolyData::GetCentroid(double centroid[3]) {
  float sum[3] = {0.f, 0.f, 0.f};
  vtkPoints* points = GetPoints();
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  if (n > 0) {
    const float* p = static_cast<const float*>(points->GetData()->GetVoidPointer(0));
    for (vtkIdType i = 0; i < n; ++i) {
      sum[0] += p[3 * i];
      sum[1] += p[3 * i + 1];
      sum[2] += p[3 * i + 2];
    }
    // Three points with x = 0, 0 and 3 sum to 3 and give a mean x of 1.
    const float inv = 1.f / static_cast<float>(n);
    for (float& s : sum) {
      s *= inv;
    }
  }
  // Runs without points too, so an old stored centroid is replaced by zeros.
  for (int k = 0; k < 3; ++k) {
    Centroid[k] = static_cast<double>(sum[k]);
    centroid[k] = Centroid[k];
  }
}
