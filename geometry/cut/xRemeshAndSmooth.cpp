/*
 * Sends a patch through a chain of private meshes (copy or triangulation, remeshing, smoothing)
 * and writes the caller's output only at the end, which lets output be the input. Closing a loop
 * relies on this by passing its disk as both.
 */
#include "xRemeshAndSmooth.h"

#include "xIsotropicRemeshing.h"
#include "xLoopSurfaces.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshMeasures.h"
#include "xPolyData.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <vector>

void RemeshAndSmooth(vtkPolyData* input, double targetEdgeLength, std::uint64_t smoothPasses,
                     vtkPolyData* output, bool lockBoundary) {
  if (!input || !output || input->GetNumberOfPoints() == 0) {
    return;
  }
  vtkNew<xPolyData> work;
  if (input->GetNumberOfPolys() > 0) {
    CopyMesh(input, work, false, false);
  } else {
    TriangulateLoopsInBestPlane(input, work);
  }
  vtkNew<xPolyData> remeshed;
  if (lockBoundary) {
    // One flag per point of work rather than of input, since triangulating loops may give a
    // different point count.
    std::vector<std::uint8_t> locked(static_cast<size_t>(work->GetNumberOfPoints()), 0);
    MarkBoundaryPoints(work, locked);
    ConvertToOpenMesh(work, targetEdgeLength, locked, remeshed);
  } else {
    RemeshWithOpenMesh(work, targetEdgeLength, remeshed);
  }
  vtkNew<xPolyData> smoothed;
  SmoothBoundaryOpenMesh(remeshed, smoothPasses, smoothed);
  CopyMesh(smoothed, output, false, false);
}

void CloseLoopWithDisk(vtkPoints* loop, vtkPolyData* mesh, unsigned diskRings,
                       std::uint64_t smoothingPasses) {
  if (!loop || !mesh || loop->GetNumberOfPoints() < 3) {
    return;
  }
  vtkNew<xPolyData> disk;
  FillLoopToCentroid(loop, disk, diskRings);
  // Measured before the disk is appended, so the mesh alone sets the length. A mean of 0 gives no
  // target, and the disk is joined unremeshed.
  const float edge = ComputeAverageEdgeLength(mesh, false);
  if (edge > 0.f) {
    RemeshAndSmooth(disk, edge, smoothingPasses, disk, true);
  }
  std::vector<vtkPolyData*> parts{mesh, disk};
  AppendMeshes(parts, mesh, false, false, false);
  // Nothing above ties the disk's winding to that of the mesh.
  MakeOrientationConsistent(mesh, mesh, false);
}
