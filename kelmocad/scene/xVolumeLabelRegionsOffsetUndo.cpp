/*
 * Copies the surface's region codes at construction and exchanges them with the live array on each
 * undo or redo, so the record holds whichever state is not on the surface.
 */
#include "xVolumeLabelRegionsOffsetUndo.h"

#include "xVolumeLabel.h"

#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <utility>

namespace {

vtkUnsignedCharArray* RegionsOf(xVolumeLabel* label) {
  return vtkUnsignedCharArray::SafeDownCast(label->GetMesh()->GetPointData()->GetArray("OffsetRegions"));
}

}  // namespace

xVolumeLabelRegionsOffsetUndo::xVolumeLabelRegionsOffsetUndo(xVolumeLabel* label) : label(label) {
  // Without the array the codes stay empty, and Undo then changes nothing.
  if (vtkUnsignedCharArray* regions = RegionsOf(label))
    codes.assign(regions->GetPointer(0), regions->GetPointer(0) + regions->GetNumberOfValues());
}

void xVolumeLabelRegionsOffsetUndo::Undo() {
  vtkUnsignedCharArray* regions = RegionsOf(label);
  // A surface extracted again since (another point count) is left alone.
  if (!regions || size_t(regions->GetNumberOfValues()) != codes.size()) return;
  unsigned char* current = regions->GetPointer(0);
  for (size_t i = 0; i < codes.size(); ++i) std::swap(codes[i], current[i]);
  // VTK does not notice writes through the raw pointer, so array and mesh are marked changed by
  // hand.
  regions->Modified();
  label->GetMesh()->Modified();
}
