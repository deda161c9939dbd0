#include "xVolumeLabelSurface.h"

#include "xMeshAccess.h"
#include "xVolumeLabel.h"

#include <vtkFlyingEdges3D.h>
#include <vtkImageConstantPad.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>

namespace {

// The largest material value on the grid's six faces (material lies above 0, with flipped
// intensities too: the flag turns only how the label's mask works); 0 when no material reaches
// the border.
double MaterialOnBorder(vtkImageData* image, const double* values) {
  int e[6];
  image->GetExtent(e);
  const vtkIdType nx = e[1] - e[0] + 1, ny = e[3] - e[2] + 1, nz = e[5] - e[4] + 1;
  double most = 0.0;
  const auto look = [&](vtkIdType i, vtkIdType j, vtkIdType k) { most = std::max(most, values[(k * ny + j) * nx + i]); };
  for (const vtkIdType k : {vtkIdType(0), nz - 1})
    for (vtkIdType j = 0; j < ny; ++j)
      for (vtkIdType i = 0; i < nx; ++i) look(i, j, k);
  for (vtkIdType k = 0; k < nz; ++k) {
    for (const vtkIdType j : {vtkIdType(0), ny - 1})
      for (vtkIdType i = 0; i < nx; ++i) look(i, j, k);
    for (vtkIdType j = 0; j < ny; ++j)
      for (const vtkIdType i : {vtkIdType(0), nx - 1}) look(i, j, k);
  }
  return most;
}

// The zero level of the volume inside a frame of one voxel lying far outside the material: the
// material on the border is capped on the border's plane.
void CappedSurface(vtkImageData* volume, double border, vtkPolyData* out) {
  int e[6];
  volume->GetExtent(e);
  vtkNew<vtkImageConstantPad> frame;
  frame->SetInputData(volume);
  frame->SetOutputWholeExtent(e[0] - 1, e[1] + 1, e[2] - 1, e[3] + 1, e[4] - 1, e[5] + 1);
  frame->SetConstant(-1e3 * border);
  // As the label contours its own surface.
  vtkNew<vtkFlyingEdges3D> surface;
  surface->SetInputConnection(frame->GetOutputPort());
  surface->SetNumberOfContours(1);
  surface->SetValue(0, 0.0);
  surface->ComputeNormalsOn();
  surface->ComputeGradientsOff();
  surface->ComputeScalarsOff();
  surface->Update();
  out->DeepCopy(surface->GetOutput());
}

}  // namespace

bool VolumeLabelSurface(xVolumeLabel& label, vtkPolyData* out, bool capped) {
  if (!out) return false;
  out->Initialize();
  if (label.GetVoxelCount() == 0) return false;
  // The label's own surface, brought up to its voxels, is what the views show.
  label.UpdatePipeline();
  vtkPolyData* mesh = label.GetMesh();
  if (!mesh || mesh->GetNumberOfPoints() == 0 || mesh->GetNumberOfCells() == 0) return false;
  const double border = capped ? MaterialOnBorder(label.GetVolume(), label.GetVolumeValues()) : 0.0;
  if (border > 0) {
    CappedSurface(label.GetVolume(), border, out);
    TransformMesh(out, label.GetTransform(), false);
    return out->GetNumberOfCells() > 0;
  }
  label.GetWorldMesh(out);
  return true;
}
