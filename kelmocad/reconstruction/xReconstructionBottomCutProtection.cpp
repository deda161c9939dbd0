// xReconstructionBottom's cut-protection solid: a closed offset of the bottom surface that the
// reconstructions keep out of their cuts.
// tbb before Qt: Qt's emit macro breaks tbb's headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "xReconstructionBottom.h"

#include "xBoundaryStitcher.h"
#include "xDistanceMapAligned.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshMerging.h"
#include "xVolumeLibrary.h"

#include <QString>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <vector>

namespace {

// The CAD's default voxel size in mm.
constexpr double kVoxelSize = 0.08;

// Every voxel of the volume's last x-layer := value, row by row in parallel.
void CapLastLayer(vtkImageData* volume, double value) {
  vtkDataArray* scalars = volume->GetPointData()->GetScalars();
  int dims[3];
  volume->GetDimensions(dims);
  if (!scalars || dims[0] < 1) return;
  const vtkIdType rows = vtkIdType(dims[1]) * dims[2];
  tbb::parallel_for(tbb::blocked_range<vtkIdType>(0, rows), [&](const tbb::blocked_range<vtkIdType>& range) {
    for (vtkIdType row = range.begin(); row < range.end(); ++row)
      scalars->SetComponent(row * dims[0] + dims[0] - 1, 0, value);
  });
}

}  // namespace

void xReconstructionBottom::BuildOffsetCutProtection(vtkPolyData* out, bool removeBoundary) const {
  double dir[3];
  if (!out || !GetCreatedInsertDirection(dir)) return;
  vtkNew<vtkPolyData> surface;
  BuildSurface(surface);
  // An open merged crown: the band up to its rim belongs to what the cuts must leave alone.
  if (const xMeshLabel* merged = GetMergedMesh()) {
    vtkNew<vtkPolyData> crown;
    merged->GetWorldMesh(crown);
    if (HasBoundaryEdges(crown)) {
      if (removeBoundary) RemoveBoundaryTriangles(surface);
      vtkNew<vtkPoints> rim;
      xBoundaryStitcher::LongestRim(surface, rim);
      vtkNew<vtkPolyData> band;
      if (rim->GetNumberOfPoints() > 0) {
        double first[3];
        rim->GetPoint(0, first);
        const float start[3] = {float(first[0]), float(first[1]), float(first[2])};
        const float direction[3] = {float(dir[0]), float(dir[1]), float(dir[2])};
        xBoundaryStitcher(direction, 1.0f, 1).Stitch(crown, surface, band, false, start);
      }
      std::vector<vtkPolyData*> parts{surface, band};
      ::AppendMeshes(parts, surface, false, false, false);
    }
  }
  if (surface->GetNumberOfPolys() == 0) return;

  vtkNew<vtkImageData> volume;
  vtkNew<vtkTransform> back;
  const float margins[6] = {0, 0, 0, 0, 0, 0};
  const DistanceMapLimits limits =
      ComputeDistanceMapAlignedBySize(surface, volume, back, dir, StitchingOffset, margins, float(kVoxelSize), false,
                                      QStringLiteral("Offset Cut Protection"));
  if (limits.second <= 0.0) return;
  const double* spacing = volume->GetSpacing();
  const double level = std::max({double(StitchingOffset), spacing[0], spacing[1], spacing[2]});
  // The aligned frame turns the insertion direction onto -x: the last x-layer lies on the side
  // the bottom opens to, where the offset shell would otherwise stay open.  That layer is set
  // beyond the level, never to it: voxels exactly at the level put the contour's points on the
  // grid points themselves, and the cap's collapsed triangles left holes in the shell.
  CapLastLayer(volume, std::max(limits.second, 2.0 * level));
  vtkNew<vtkPolyData> solid;
  if (!xVolumeLibrary::MeshVolumeReconstruct(solid, volume, level, false, nullptr)) return;
  TransformMesh(solid, back, false);
  out->DeepCopy(solid);
}
