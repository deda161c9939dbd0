#include "xVolumeLabelSurface.h"

#include "xVolumeLabel.h"

#include <vtkPolyData.h>

bool VolumeLabelSurface(xVolumeLabel& label, vtkPolyData* out) {
  if (!out) return false;
  out->Initialize();
  if (label.GetVoxelCount() == 0) return false;
  // The label's own surface, brought up to its voxels, is what the views show.
  label.UpdatePipeline();
  vtkPolyData* mesh = label.GetMesh();
  if (!mesh || mesh->GetNumberOfPoints() == 0 || mesh->GetNumberOfCells() == 0) return false;
  label.GetWorldMesh(out);
  return true;
}
