/*
 * Runs flying edges over a volume and copies the triangles into the caller's mesh, and separately
 * pushes volume values off a level, in parallel and in place. Neither function calls the other, so
 * values must be moved before the surface is extracted for the move to shape it.
 */
#include "xIsoSurface.h"

#include "xMeshCleaning.h"

#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <atomic>
#include <cmath>

bool ExtractIsoSurface(vtkImageData* image, float isoValue, vtkPolyData* target) {
  if (!image || !target || image->GetNumberOfPoints() == 0) return false;
  vtkNew<vtkFlyingEdges3D> contour;
  contour->SetInputData(image);
  contour->SetValue(0, static_cast<double>(isoValue));
  contour->ComputeNormalsOff();
  contour->ComputeGradientsOff();
  contour->ComputeScalarsOff();
  contour->Update();
  vtkPolyData* surface = contour->GetOutput();
  // Replacing the caller's mesh by nothing would lose it for a value the volume never reaches.
  if (surface->GetNumberOfPolys() == 0) return false;
  CopyMesh(surface, target, false, false);
  return true;
}

long long KeepValuesOffLevel(double* values, long long count, double level, double gap) {
  if (!values || count <= 0 || !(gap > 0)) return 0;
  std::atomic<long long> moved{0};
  vtkSMPTools::For(0, count, [&](long long begin, long long end) {
    long long here = 0;
    for (long long i = begin; i < end; ++i) {
      const double offset = values[i] - level;
      if (std::abs(offset) >= gap) continue;
      values[i] = offset > 0 ? level + gap : level - gap;
      ++here;
    }
    // Each range counts locally and adds to the shared atomic once, so threads do not contend for
    // every moved value.
    moved += here;
  });
  return moved;
}
