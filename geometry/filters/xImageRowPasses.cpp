/*
 * Rewrites the x rows of a one-component double volume in place. ForEachRow checks the image,
 * hands its rows to a pass in parallel and marks the scalars modified, so a pass must stay within
 * its own row and keep its running state local.
 */
#include "xImageRowPasses.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSMPTools.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Runs pass(row start, nx) over every row of a one-component double image.
template <class Pass>
void ForEachRow(vtkImageData* image, Pass pass) {
  if (!image) return;
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  if (!scalars || scalars->GetDataType() != VTK_DOUBLE || scalars->GetNumberOfComponents() != 1) return;
  const int* dims = image->GetDimensions();
  const vtkIdType nx = dims[0];
  const vtkIdType rows = static_cast<vtkIdType>(dims[1]) * dims[2];
  // Guarantees the passes at least one voxel, as they read row[0] or write row[nx - 1] unchecked.
  if (nx < 1 || rows < 1) return;
  double* values = static_cast<double*>(scalars->GetVoidPointer(0));
  vtkSMPTools::For(0, rows, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType r = b; r < e; ++r) pass(values + r * nx, nx);
  });
  scalars->Modified();
}

}  // namespace

void LimitDistanceSlopeAlongRows(vtkImageData* image, double step) {
  // Written as a negation so that a NaN step is refused too.
  if (!(step >= 0.0)) return;
  ForEachRow(image, [step](double* row, vtkIdType nx) {
    double m = row[0];
    for (vtkIdType x = 1; x < nx; ++x) {
      double& v = row[x];
      if (v < m) {
        m = v;
      } else if (v - step > m) {
        // m stays as it is, so the ceiling does not climb with distance: with step 1, the row 5,
        // 1, 4, 0.5, 3 becomes 5, 1, 2, 0.5, 1.5.
        v = m + step;
      }
    }
  });
}

void LimitDistanceSlopeAlongRowsBetweenSamples(vtkImageData* image, double step, double level) {
  if (!image || !(step >= 0.0)) return;
  const double h = image->GetSpacing()[0];
  ForEachRow(image, [step, level, h](double* row, vtkIdType nx) {
    // The samples as they were: the pass lowers the row behind the minimum as it goes.
    const std::vector<double> was(row, row + nx);
    double m = was[0];
    for (vtkIdType x = 1; x < nx; ++x) {
      // Example with level 0.2, h 1 and samples 1.5, 0.5, 0.5, 1.5: between the middle two, k is 1
      // and the estimate (0.5 + 0.5 - 1) / 2 = 0, so m drops to 0 and the second 0.5 is limited to
      // step.
      if (m > level && h > 0.0) {
        const double a = was[static_cast<size_t>(x - 1)], b = was[static_cast<size_t>(x)];
        double k = std::abs(a - b) / h;
        if (x >= 2) k = std::max(k, (was[static_cast<size_t>(x - 2)] - a) / h);
        if (x + 1 < nx) k = std::max(k, (was[static_cast<size_t>(x + 1)] - b) / h);
        const double between = std::max(0.0, 0.5 * (a + b - std::min(k, 1.0) * h));
        if (between <= level) m = std::min(m, between);
      }
      double& v = row[x];
      if (v < m) {
        m = v;
      } else if (v - step > m) {
        v = m + step;
      }
    }
  });
}

void FixDistanceSignAlongRows(vtkImageData* image, double cap) {
  ForEachRow(image, [cap](double* row, vtkIdType nx) {
    bool inside = false;
    double previous = row[0];  // the value voxel x - 1 held before this pass
    for (vtkIdType x = 1; x < nx; ++x) {
      const double v = row[x];
      if (!(v == cap) && previous == cap) inside = false;
      if (v == cap && previous < 0.0) inside = true;
      if (inside && v == cap) row[x] = -cap;
      // Keeps the value read, not the -cap just written. In -1, C, 2, C a stored -C would hide the
      // end of the run at 2, and the last C would wrongly turn negative.
      previous = v;
    }
  });
}

void SetLastVoxelAlongRows(vtkImageData* image, double value) {
  ForEachRow(image, [value](double* row, vtkIdType nx) { row[nx - 1] = value; });
}
