/*
 * Opens the sleeve channels twice, once in the guide's surface and once in its voxels. The surface
 * path chains two mesh booleans per pin, each pin working on the result of the one before. The
 * voxel path visits only the grid box around each extrusion, tests voxel centres in world space
 * and writes distances back in the grid's own unit. Both skip a pin that lacks either extrusion,
 * which keeps surface and voxels in agreement.
 */
#include "xSleeveExtrusionCut.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSelectEnclosedPoints.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <limits>

int CutSleeveExtrusions(vtkPolyData* guide, const std::vector<xSleeveExtrusion>& pins, const xMeshBooleanRunner& run) {
  if (!guide || !run) return 0;
  int cut = 0;
  for (const xSleeveExtrusion& pin : pins) {
    if (!pin.lower || !pin.upper) continue;
    vtkNew<vtkPolyData> channel;
    if (!run(pin.lower, pin.upper, channel, 0)) continue;
    vtkNew<vtkPolyData> rest;
    if (!run(guide, channel, rest, 2)) continue;
    // The guide is replaced only once both booleans have succeeded, so a failure leaves it whole.
    // Copying in place keeps the caller's pointer valid.
    guide->DeepCopy(rest);
    ++cut;
  }
  return cut;
}

namespace {

// The voxel index box (x min, x max, y min, y max, z min, z max) holding the world bounds; false
// when it misses the grid.
bool VoxelBoxOf(vtkImageData* volume, vtkLinearTransform* toLocal, const double bounds[6], int box[6]) {
  int dims[3];
  double origin[3], spacing[3];
  volume->GetDimensions(dims);
  volume->GetOrigin(origin);
  volume->GetSpacing(spacing);
  double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                  std::numeric_limits<double>::max()};
  // Starts as an inverted box, so the first corner sets both ends.
  double hi[3] = {-lo[0], -lo[1], -lo[2]};
  for (int corner = 0; corner < 8; ++corner) {
    // All eight corners are needed because a rotation can make any of them the extreme one. The
    // bits of the index choose min or max per axis: corner 5 is x max, y min, z max.
    const double world[3] = {bounds[corner & 1], bounds[2 + ((corner >> 1) & 1)], bounds[4 + ((corner >> 2) & 1)]};
    double local[3];
    toLocal->TransformPoint(world, local);
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], local[i]);
      hi[i] = std::max(hi[i], local[i]);
    }
  }
  for (int i = 0; i < 3; ++i) {
    // Rounded outwards, then cut to the grid: 3.2 to 7.4 becomes 3 to 8. A box lying wholly beyond
    // the grid ends with its low index above its high one.
    box[2 * i] = std::max(0, int(std::floor((lo[i] - origin[i]) / spacing[i])));
    box[2 * i + 1] = std::min(dims[i] - 1, int(std::ceil((hi[i] - origin[i]) / spacing[i])));
    if (box[2 * i] > box[2 * i + 1]) return false;
  }
  return true;
}

}  // namespace

int ClearSleeveExtrusionVoxels(vtkImageData* volume, vtkLinearTransform* localToWorld, bool flipped,
                               const std::vector<xSleeveExtrusion>& pins) {
  vtkDataArray* values = volume && volume->GetPointData() ? volume->GetPointData()->GetScalars() : nullptr;
  if (!values || !localToWorld || volume->GetNumberOfPoints() == 0) return 0;
  vtkNew<vtkTransform> toLocal;
  // The matrix is copied, so inverting here leaves the caller's transform as it was.
  toLocal->SetMatrix(localToWorld->GetMatrix());
  toLocal->Inverse();
  // World distances become the volume's own unit through the transform's mean scale.
  const double det = std::abs(localToWorld->GetMatrix()->Determinant());
  if (!(det > 0)) return 0;
  // The determinant is the volume scale, its cube root the mean length scale: a determinant of
  // 0.125 means 0.5 world units per local unit, so a world distance counts double in the grid.
  const double toLocalLength = 1.0 / std::cbrt(det);
  const double sign = flipped ? -1.0 : 1.0;

  // A voxel in both extrusions of a pin (or in two pins) counts once.
  std::vector<bool> emptied(std::size_t(volume->GetNumberOfPoints()), false);
  for (const xSleeveExtrusion& pin : pins) {
    // As for the surface: a pin without both extrusions keeps its voxels.
    if (!pin.lower || !pin.upper) continue;
    for (vtkPolyData* extrusion : {pin.lower, pin.upper}) {
      if (!extrusion || extrusion->GetNumberOfCells() == 0) continue;
      int box[6];
      if (!VoxelBoxOf(volume, toLocal, extrusion->GetBounds(), box)) continue;
      vtkNew<vtkSelectEnclosedPoints> inside;
      inside->SetTolerance(1e-6);
      inside->Initialize(extrusion);
      vtkNew<vtkImplicitPolyDataDistance> wall;
      wall->SetInput(extrusion);
      for (int z = box[4]; z <= box[5]; ++z)
        for (int y = box[2]; y <= box[3]; ++y)
          for (int x = box[0]; x <= box[1]; ++x) {
            int ijk[3] = {x, y, z};
            const vtkIdType id = volume->ComputePointId(ijk);
            double local[3], world[3];
            volume->GetPoint(id, local);
            localToWorld->TransformPoint(local, world);
            if (!inside->IsInsideSurface(world)) continue;
            const double depth = std::abs(wall->EvaluateFunction(world)) * toLocalLength;
            const double v = values->GetComponent(id, 0);
            // Keeps whichever is further outside. At depth 0.5 an unflipped voxel of 2 becomes
            // -0.5 and one of -3 stays; a flipped voxel of -2 becomes 0.5. Where channels overlap,
            // the greater depth wins whatever the order.
            if (sign * v > -depth) {
              values->SetComponent(id, 0, -sign * depth);
              emptied[std::size_t(id)] = true;
            }
          }
      // Releases the search structures that Initialize built for this extrusion.
      inside->Complete();
    }
  }
  const int count = int(std::count(emptied.begin(), emptied.end(), true));
  if (count > 0) values->Modified();
  return count;
}
