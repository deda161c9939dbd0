#include "xImageRowPasses.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSMPTools.h>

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
  if (nx < 1 || rows < 1) return;
  double* values = static_cast<double*>(scalars->GetVoidPointer(0));
  vtkSMPTools::For(0, rows, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType r = b; r < e; ++r) pass(values + r * nx, nx);
  });
  scalars->Modified();
}

}  // namespace

void LimitDistanceSlopeAlongRows(vtkImageData* image, double step) {
  if (!(step >= 0.0)) return;
  ForEachRow(image, [step](double* row, vtkIdType nx) {
    double m = row[0];
    for (vtkIdType x = 1; x < nx; ++x) {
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
      previous = v;
    }
  });
}

void SetLastVoxelAlongRows(vtkImageData* image, double value) {
  ForEachRow(image, [value](double* row, vtkIdType nx) { row[nx - 1] = value; });
}
