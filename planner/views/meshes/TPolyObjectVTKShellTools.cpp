// Fusing a handle mesh into a tray shell's voxels: the handle's implicit distance lowers the
// folded shell values inside and around it, so the re-contoured surface takes the handle in.

#include "TPolyObjectVTK.h"
#include "TShellVoxelGrid.h"
#include "TViewServices.h"

#include <vtkActor.h>
#include <vtkCleanPolyData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>

void TPolyObjectVTK::MergeHandleIntoShell(TPolyObjectVTK* handle, int invert) {
  TShellVoxelGrid grid(shellVolume);
  if (!handle || handle == this || !grid.Valid()) return;
  vtkPolyData* mesh = handle->GetPolyData();
  if (!mesh || mesh->GetNumberOfCells() == 0) return;

  // Into this object's space: the handle's placement, then the inverse of ours.
  vtkNew<vtkMatrix4x4> inverse;
  const double determinant = actor->GetMatrix()->Determinant();
  if (!(std::fabs(determinant) > 1e-12) || !std::isfinite(determinant)) return;
  vtkMatrix4x4::Invert(actor->GetMatrix(), inverse);
  vtkNew<vtkTransform> toShell;
  toShell->PostMultiply();
  toShell->SetMatrix(handle->GetActor()->GetMatrix());
  toShell->Concatenate(inverse);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(mesh);
  // Faces that share corners only by position (as read from STL) would give the implicit
  // distance a wrong sign around the edges: material would appear beside the handle.
  vtkNew<vtkCleanPolyData> merge;
  merge->SetInputConnection(triangles->GetOutputPort());
  merge->PointMergingOn();
  merge->SetTolerance(0);
  vtkNew<vtkTransformPolyDataFilter> transform;
  transform->SetInputConnection(merge->GetOutputPort());
  transform->SetTransform(toShell);
  transform->Update();
  vtkPolyData* placed = transform->GetOutput();
  if (placed->GetNumberOfPolys() == 0) return;
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(placed);
  distance->SetNoValue(-1);

  double b[6];
  placed->GetBounds(b);
  int lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    const double low = std::trunc((b[2 * a] - grid.min[a]) / grid.size[a]) - 2;
    const double high = std::trunc((b[2 * a + 1] - grid.min[a]) / grid.size[a]) + 2;
    if (!std::isfinite(low) || !std::isfinite(high)) return;
    lo[a] = static_cast<int>(std::clamp(low, 0.0, grid.n[a] - 1.0));
    hi[a] = static_cast<int>(std::clamp(high, 0.0, grid.n[a] - 1.0));
  }
  TPolyObjectVTK* shell = ViewServices().GetShellVolumeObject();
  if (!shell) shell = this;
  const double O = shell->outerOffset, I = shell->innerOffset;
  const double h = (O + I) / 2;
  const double m = grid.Smallest();
  const bool markGenerated = invert && static_cast<vtkIdType>(generatedDistances.size()) == grid.Count();
  for (int k = lo[2]; k <= hi[2]; ++k)
    for (int j = lo[1]; j <= hi[1]; ++j)
      for (int i = lo[0]; i <= hi[0]; ++i) {
        double e[3];
        grid.Centre(i, j, k, e);
        const vtkIdType index = grid.Index(i, j, k);
        double d = distance->EvaluateFunction(e);
        if (invert) {
          d = -d;
          if (markGenerated && d <= 2 * m)
            generatedDistances[static_cast<size_t>(index)] = capDistance - outerOffset + innerOffset + 0.5;
        }
        double& value = grid.values[index];
        if (d <= 0)
          value = std::min(value, std::max(d + O, h));
        else if (d <= capDistance - outerOffset)
          value = std::min(value, d + O);
      }
  grid.Touch(shellVolume);
}
