// The shell voxel tools of the 3D view: where the pointer's ray meets the shell surface, smoothing
// around a tool point, the working copy of the voxels for tool previews, and fusing a handle mesh
// into a tray shell.

#include "TPolyObjectVTK.h"
#include "TRenderWindow.h"
#include "TShellVoxelGrid.h"
#include "TViewServices.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCleanPolyData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kUndercutLayout = 27;
// In the undercut layout smoothing keeps the block-out surface within this band around the
// clearance.
constexpr double kUndercutBand = 1.505;

// The gradient (half the central difference per axis) at a voxel; a voxel on the volume's border
// gives none.
void Gradient(const TShellVoxelGrid& grid, const double* values, const int ijk[3], double g[3]) {
  g[0] = g[1] = g[2] = 0;
  for (int a = 0; a < 3; ++a)
    if (ijk[a] < 1 || ijk[a] > grid.n[a] - 2) return;
  const vtkIdType index = grid.Index(ijk[0], ijk[1], ijk[2]);
  const vtkIdType step[3] = {1, grid.n[0], static_cast<vtkIdType>(grid.n[0]) * grid.n[1]};
  for (int a = 0; a < 3; ++a) g[a] = (values[index + step[a]] - values[index - step[a]]) / 2;
}

}  // namespace

int TPolyObjectVTK::PickShellSurface(int x, int y, double hit[3], const double* values, double* normal) {
  TRenderWindow* window = ViewServices().GetRenderWindow();
  TShellVoxelGrid grid(shellVolume);
  if (!window || !window->GetRenderer() || !hit || !grid.Valid() || !BuildModelTransforms()) return 0;
  if (!values) values = grid.values;

  const double display[3] = {static_cast<double>(x), static_cast<double>(y), 0};
  double worldStart[3], worldDirection[3];
  window->DisplayPointToWorld(display, worldStart);
  window->GetRenderer()->GetActiveCamera()->GetViewPlaneNormal(worldDirection);
  for (double& c : worldDirection) c = -c;
  double start[3], direction[3];
  worldToModel->TransformPoint(worldStart, start);
  worldToModel->TransformVector(worldDirection, direction);
  if (normal)
    for (int a = 0; a < 3; ++a) normal[a] = direction[a];

  double s[3], t[3];
  for (int a = 0; a < 3; ++a) {
    s[a] = (start[a] - grid.min[a]) / grid.size[a];
    t[a] = direction[a] / grid.size[a];
  }
  if (vtkMath::Normalize(t) <= 0 || !std::isfinite(vtkMath::Norm(s))) return 0;

  auto voxelOf = [&](const double p[3], int ijk[3]) {
    for (int a = 0; a < 3; ++a) {
      const double c = std::trunc(p[a]);
      if (!(c >= 0) || c > grid.n[a] - 1) return false;
      ijk[a] = static_cast<int>(c);
    }
    return true;
  };
  // Enough steps to reach the volume from the start and to cross it, however far the camera is.
  const double voxelsAcross = static_cast<double>(grid.n[0]) + grid.n[1] + grid.n[2];
  const double limit = 2 * (vtkMath::Norm(s) + voxelsAcross);
  int current[3];
  double steps = 0;
  while (!voxelOf(s, current)) {
    if (++steps > limit) return 0;
    for (int a = 0; a < 3; ++a) s[a] += t[a];
  }

  const double T = outerOffset;
  int previous[3] = {current[0], current[1], current[2]};
  double w = values[grid.Index(current[0], current[1], current[2])];
  for (;;) {
    const double v = values[grid.Index(current[0], current[1], current[2])];
    if ((T >= v && w >= T) || (T <= v && w <= T)) {
      const double K = std::fabs(w - v) <= 1e-5 ? 0.0 : std::fabs(v - T) / std::fabs(w - v);
      double a[3], b[3];
      grid.Centre(current[0], current[1], current[2], a);
      grid.Centre(previous[0], previous[1], previous[2], b);
      double local[3];
      for (int c = 0; c < 3; ++c) local[c] = a[c] + K * (b[c] - a[c]);
      modelToWorld->TransformPoint(local, hit);
      if (normal) {
        double gp[3], gc[3], n[3];
        Gradient(grid, values, previous, gp);
        Gradient(grid, values, current, gc);
        for (int c = 0; c < 3; ++c) n[c] = -((1 - K) * gp[c] + K * gc[c]) * grid.size[c];
        if (vtkMath::Norm(n) > 1e-6)
          for (int c = 0; c < 3; ++c) normal[c] = n[c];
        vtkMath::Normalize(normal);
      }
      return 1;
    }
    w = v;
    for (int c = 0; c < 3; ++c) {
      previous[c] = current[c];
      s[c] += t[c];
    }
    if (!voxelOf(s, current)) return 0;
  }
}

void TPolyObjectVTK::SmoothShellRegion(const double centre[3], double radius, int strength) {
  TShellVoxelGrid grid(shellVolume);
  if (!grid.Valid() || !centre || !std::isfinite(radius) || radius < 0) return;
  int lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    const double c = std::trunc((centre[a] - grid.min[a]) / grid.size[a]);
    const double h = std::ceil(1.2 * radius / grid.size[a]);
    if (!std::isfinite(c) || c + h < 0 || c - h > grid.n[a] - 1) return;  // wholly outside
    lo[a] = static_cast<int>(std::clamp(c - h, 0.0, grid.n[a] - 1.0));
    hi[a] = static_cast<int>(std::clamp(c + h, 0.0, grid.n[a] - 1.0));
  }
  for (int a = 0; a < 3; ++a) {
    editedRegion.bounds[2 * a] = grid.min[a] + lo[a] * grid.size[a];
    editedRegion.bounds[2 * a + 1] = grid.min[a] + hi[a] * grid.size[a];
    editedRegion.indexBounds[2 * a] = lo[a];
    editedRegion.indexBounds[2 * a + 1] = hi[a];
  }

  const bool clampToBand = ViewServices().GetLayoutType() == kUndercutLayout;
  const int passes = std::max(strength / 10, 1);
  const int bx = hi[0] - lo[0], by = hi[1] - lo[1], bz = hi[2] - lo[2];
  if (bx < 1 || by < 1 || bz < 1) return;
  std::vector<double> S(static_cast<size_t>(bx) * by * bz);
  auto scratch = [&](int i, int j, int k) -> double& {
    return S[static_cast<size_t>(i - lo[0]) + static_cast<size_t>(bx) * ((j - lo[1]) + static_cast<size_t>(by) * (k - lo[2]))];
  };
  double* v = grid.values;
  const vtkIdType nx = grid.n[0], nxy = static_cast<vtkIdType>(grid.n[0]) * grid.n[1];

  for (int p = 0; p < passes; ++p) {
    for (int k = lo[2]; k < hi[2]; ++k)
      for (int j = lo[1]; j < hi[1]; ++j)
        for (int i = lo[0]; i < hi[0]; ++i) scratch(i, j, k) = v[grid.Index(i, j, k)];
    for (int k = lo[2] + 1; k <= hi[2] - 2; ++k)
      for (int j = lo[1] + 1; j <= hi[1] - 2; ++j)
        for (int i = lo[0] + 1; i <= hi[0] - 2; ++i) {
          const double* c = v + grid.Index(i, j, k);
          double value = (6 * c[0] + c[-1] + c[1] + c[-nx] + c[nx] + c[-nxy] + c[nxy]) / 12;
          if (clampToBand) value = std::clamp(value, innerOffset - kUndercutBand, innerOffset + kUndercutBand);
          scratch(i, j, k) = value;
        }
    const double W = radius - 1 + 0.3 * radius * p / passes;
    for (int k = lo[2]; k < hi[2]; ++k)
      for (int j = lo[1]; j < hi[1]; ++j)
        for (int i = lo[0]; i < hi[0]; ++i) {
          double e[3];
          grid.Centre(i, j, k, e);
          if (std::sqrt(vtkMath::Distance2BetweenPoints(e, centre)) <= W) v[grid.Index(i, j, k)] = scratch(i, j, k);
        }
  }
  grid.Touch(shellVolume);
}

void TPolyObjectVTK::SaveWorkingDistances() {
  TShellVoxelGrid grid(shellVolume);
  if (!grid.Valid()) {
    workingDistances.clear();
    return;
  }
  workingDistances.assign(grid.values, grid.values + grid.Count());
}

void TPolyObjectVTK::RestoreWorkingDistances() {
  TShellVoxelGrid grid(shellVolume);
  // A copy of a volume of another size (generated again since) cannot go back.
  if (!grid.Valid() || static_cast<vtkIdType>(workingDistances.size()) != grid.Count()) return;
  std::copy(workingDistances.begin(), workingDistances.end(), grid.values);
  grid.Touch(shellVolume);
}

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
  for (int a = 0; a < 3; ++a) {
    editedRegion.indexBounds[2 * a] = lo[a];
    editedRegion.indexBounds[2 * a + 1] = hi[a];
    editedRegion.bounds[2 * a] = grid.min[a] + lo[a] * grid.size[a];
    editedRegion.bounds[2 * a + 1] = grid.min[a] + hi[a] * grid.size[a];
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
