/*
 * Rebuilds a mesh from an iso-surface of a volume, and builds mesh offsetting on top of that. The
 * offset turns the mesh into its principal-axes frame, samples a distance volume there, has
 * MeshVolumeReconstruct overwrite the mesh with the surface at the wanted distance, and turns the
 * result back.
 */
#include "xVolumeLibrary.h"

#include "xDistanceMapOperations.h"
#include "xGeometryLog.h"
#include "xIsoSurface.h"
#include "xMeshAccess.h"
#include "xMeshDecimation.h"
#include "xMeshMerging.h"
#include "xMeshRegions.h"
#include "xMeshRotations.h"

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <QtGlobal>

#include <algorithm>
#include <cstdio>

bool xVolumeLibrary::MeshVolumeReconstruct(vtkPolyData* target, vtkImageData* volume, double isoValue, bool decimate,
                                           const double* seed) {
  if (!target || !volume) return false;
  vtkNew<vtkPolyData> surface;
  if (!ExtractIsoSurface(volume, static_cast<float>(isoValue), surface)) return false;
  // Read before the extraction overwrites target, because this count sets the decimation budget.
  const vtkIdType before = target->GetNumberOfPolys();
  if (seed) {
    const float at[3] = {static_cast<float>(seed[0]), static_cast<float>(seed[1]), static_cast<float>(seed[2])};
    ExtractRegionNearestPoint(surface, target, at);
  } else {
    ExtractLargestRegion(surface, target);
  }
  // Contours face into the region above the value; CAD meshes face out of the solid below it.
  FlipTriangles(target);
  CleanMeshStatic(target, target, false, false, false, "Mesh Clean");
  if (decimate) {
    const vtkIdType now = target->GetNumberOfPolys();
    // With 1000 triangles before and 4000 now the ratio is 1 - 1100 / 4000 = 0.725; with 10000
    // now, 0.89 is capped to 0.75. At or below 1.1 times the old count it is 0 and nothing is
    // decimated.
    float ratio = now > 0 ? 1.0f - std::min(1.1f * static_cast<float>(before) / static_cast<float>(now), 1.0f) : 0.0f;
    ratio = std::min(ratio, 0.75f);
    if (ratio > 0.0f) DecimateMesh(target, target, ratio, nullptr, true, "Mesh Simplify", 5.0f);
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(ratio));
    WriteGeometryLog(std::string("xVolumeLibrary::MeshVolumeReconstruct::QuadricDecimate::") + text);
  }
  target->Modified();
  return true;
}

bool OffsetMeshByDistanceMap(vtkPolyData* mesh, float d, bool signedDistance, float margin, bool decimate,
                             int sampleCount, const QString& title) {
  if (!mesh || mesh->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkTransform> frame;
  double ignored[6];
  AlignToPrincipalAxes(mesh, frame, ignored, 0.0, false);
  TransformMesh(mesh, frame, false);
  mesh->Modified();
  // Inverted once the mesh is aligned, so that the same frame leads back below.
  frame->Inverse();
  vtkNew<vtkImageData> image;
  const float margins[6] = {margin, margin, margin, margin, margin, margin};
  ComputeDistanceMap(mesh, image, d, signedDistance, margins, sampleCount, title);
  qDebug("%f", image->GetSpacing()[2]);
  const bool built = xVolumeLibrary::MeshVolumeReconstruct(mesh, image, d, decimate, nullptr);
  // Runs whether or not a surface was built, since a failed rebuild leaves the mesh in the aligned
  // frame.
  TransformMesh(mesh, frame, false);
  mesh->Modified();
  return built;
}
