#include "xIsoSurface.h"

#include "xMeshCleaning.h"

#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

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
