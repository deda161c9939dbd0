#include "xVolumeLabelSurface.h"

#include "xMeshAccess.h"
#include "xVolumeLabel.h"

#include <vtkFlyingEdges3D.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

bool VolumeLabelSurface(const xVolumeLabel& label, vtkPolyData* out) {
  if (!out) return false;
  out->Initialize();
  int dims[3];
  double spacing[3], origin[3];
  label.GetDimensions(dims);
  label.GetSpacing(spacing);
  label.GetOrigin(origin);
  const std::vector<float>& voxels = label.Voxels();
  const size_t count = size_t(std::max(dims[0], 0)) * size_t(std::max(dims[1], 0)) * size_t(std::max(dims[2], 0));
  if (count == 0 || voxels.size() != count) return false;

  vtkNew<vtkImageData> image;
  image->SetDimensions(dims);
  image->SetSpacing(spacing);
  image->SetOrigin(origin);
  vtkNew<vtkFloatArray> values;
  values->SetNumberOfTuples(vtkIdType(count));
  std::copy(voxels.begin(), voxels.end(), values->GetPointer(0));
  image->GetPointData()->SetScalars(values);

  vtkNew<vtkFlyingEdges3D> surface;
  surface->SetInputData(image);
  surface->SetValue(0, label.GetOffset(0));
  surface->ComputeNormalsOff();
  surface->ComputeGradientsOff();
  surface->ComputeScalarsOff();
  surface->Update();
  vtkPolyData* mesh = surface->GetOutput();
  if (mesh->GetNumberOfPoints() == 0 || mesh->GetNumberOfCells() == 0) return false;
  out->DeepCopy(mesh);
  if (label.IsInverted()) FlipTriangles(out);

  vtkNew<vtkMatrix4x4> matrix;
  matrix->DeepCopy(label.GetTransform().data());
  vtkNew<vtkTransform> placement;
  placement->SetMatrix(matrix);
  TransformMesh(out, placement, false);
  return true;
}
