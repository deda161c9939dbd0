/*
 * Exchanges a label's volume and mask with privately held copies, so repeated calls alternate
 * between two states and one routine serves both directions.
 */
#include "xVolumeLabelGridUndo.h"

#include "xVolumeLabel.h"

#include <vtkImageData.h>

namespace {

// Deep, because edits such as Brush write voxels in place and would otherwise alter the record
// too.
vtkSmartPointer<vtkImageData> CopyOf(vtkImageData* image) {
  auto copy = vtkSmartPointer<vtkImageData>::New();
  copy->DeepCopy(image);
  return copy;
}

}  // namespace

xVolumeLabelGridUndo::xVolumeLabelGridUndo(xVolumeLabel* label)
    : label(label), volume(CopyOf(label->GetVolume())), mask(CopyOf(label->GetVolumeMask())) {}

xVolumeLabelGridUndo::~xVolumeLabelGridUndo() = default;

void xVolumeLabelGridUndo::Undo() {
  // The label's own images stay the objects its surface pipeline reads: their contents swap.
  vtkSmartPointer<vtkImageData> currentVolume = CopyOf(label->GetVolume());
  vtkSmartPointer<vtkImageData> currentMask = CopyOf(label->GetVolumeMask());
  label->GetVolume()->DeepCopy(volume);
  label->GetVolumeMask()->DeepCopy(mask);
  volume = currentVolume;
  mask = currentMask;
  // The restored grid may hold a different voxel count; SmoothMarked returns without smoothing
  // when its source's size differs from it.
  label->ResizeWorkVector();
  label->UpdatePipeline();
}

int xVolumeLabelGridUndo::GetCost() const {
  return int((volume->GetActualMemorySize() + mask->GetActualMemorySize()));
}
