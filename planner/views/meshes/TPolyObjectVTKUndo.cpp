// The shell distance volume carried by a guide or tray object and its ring of undo copies.

#include "TPolyObjectVTK.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <utility>

namespace {

TPolyObjectVTK::ShellRestoreHandler& ShellRestore() {
  static TPolyObjectVTK::ShellRestoreHandler handler;
  return handler;
}

vtkDataArray* Values(vtkImageData* volume) {
  return volume ? volume->GetPointData()->GetScalars() : nullptr;
}

std::vector<double> CopyValues(vtkImageData* volume) {
  std::vector<double> out;
  vtkDataArray* values = Values(volume);
  if (!values) return out;
  out.resize(static_cast<size_t>(values->GetNumberOfTuples()));
  for (vtkIdType i = 0; i < values->GetNumberOfTuples(); ++i)
    out[static_cast<size_t>(i)] = values->GetComponent(i, 0);
  return out;
}

}  // namespace

TPolyObjectVTK::ShellRestoreHandler TPolyObjectVTK::SetShellRestoreHandler(ShellRestoreHandler handler) {
  return std::exchange(ShellRestore(), std::move(handler));
}

void TPolyObjectVTK::SetShellVolume(vtkImageData* volume) {
  shellVolume = volume;
  generatedDistances = CopyValues(volume);
  workingDistances = generatedDistances;
}

void TPolyObjectVTK::TakeWorkingDistances() { workingDistances = CopyValues(shellVolume); }

int TPolyObjectVTK::SaveUndoState(int objectCreated) {
  TUndoObject::SaveUndoState(objectCreated);
  UndoVolume& slot = undoVolumes[static_cast<size_t>(undoIndex)];
  slot = UndoVolume();
  if (shellVolume && Values(shellVolume)) {
    shellVolume->GetDimensions(slot.dimensions.data());
    slot.values = CopyValues(shellVolume);
    slot.saved = true;
  }
  return undoIndex;
}

int TPolyObjectVTK::RestoreUndoState(int index) {
  if (index < 0 || index >= kUndoRingSize) return 0;
  const UndoVolume& slot = undoVolumes[static_cast<size_t>(index)];
  vtkDataArray* values = Values(shellVolume);
  if (!slot.saved || !values) return 0;
  std::array<int, 3> dimensions{{0, 0, 0}};
  shellVolume->GetDimensions(dimensions.data());
  // A copy of a volume of another size (the shell was generated again) cannot go back.
  if (dimensions != slot.dimensions || static_cast<size_t>(values->GetNumberOfTuples()) != slot.values.size())
    return 0;
  for (vtkIdType i = 0; i < values->GetNumberOfTuples(); ++i)
    values->SetComponent(i, 0, slot.values[static_cast<size_t>(i)]);
  values->Modified();
  shellVolume->Modified();
  workingDistances = slot.values;
  if (ShellRestore()) ShellRestore()(this);
  return 1;
}
