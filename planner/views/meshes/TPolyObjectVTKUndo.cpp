// The shell distance volume carried by a guide or tray object, and the ring of undo copies of
// the mesh's shape, the actor's opacity and that volume.

#include "TPolyObjectVTK.h"

#include <vtkDataArray.h>
#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkUnsignedCharArray.h>

#include <string>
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
}

vtkSmartPointer<vtkPolyData> TPolyObjectVTK::KeepShape() {
  // A pipeline's output is made again from its sources; a copy of it would cut it off them.
  if (GetPolyDataAlgorithm()) return nullptr;
  vtkPolyData* mesh = GetPolyData();
  if (keptShape && mesh == keptShapeOf && mesh->GetMTime() == keptShapeTime) return keptShape;
  keptShape = vtkSmartPointer<vtkPolyData>::New();
  keptShape->DeepCopy(mesh);
  keptShapeOf = mesh;
  keptShapeTime = mesh->GetMTime();
  return keptShape;
}

void TPolyObjectVTK::ShowShape(vtkPolyData* shape) {
  if (!shape || GetPolyDataAlgorithm()) return;
  vtkPolyData* mesh = GetPolyData();
  if (shape == keptShape && mesh == keptShapeOf && mesh->GetMTime() == keptShapeTime) return;
  // The shown mesh is a copy: later edits change it in place, never the kept shape.
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  copy->DeepCopy(shape);
  // The brush paints into one live label array; the copy shows that array, not a stale copy.
  vtkDataArray* scalars = copy->GetPointData()->GetScalars();
  if (sculptLabels && scalars && scalars->GetName() && sculptLabels->GetName() &&
      std::string(scalars->GetName()) == sculptLabels->GetName() &&
      scalars->GetNumberOfTuples() == sculptLabels->GetNumberOfTuples()) {
    copy->GetPointData()->SetScalars(sculptLabels);
  }
  SetMesh(copy);
  keptShape = shape;
  keptShapeOf = copy;
  keptShapeTime = GetPolyData()->GetMTime();
}

int TPolyObjectVTK::SaveUndoState(int objectCreated) {
  TUndoObject::SaveUndoState(objectCreated);
  UndoLook& look = undoLooks[static_cast<size_t>(undoIndex)];
  look.shape = KeepShape();
  look.opacity = actor->GetProperty()->GetOpacity();
  look.saved = true;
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
  const UndoLook& look = undoLooks[static_cast<size_t>(index)];
  if (!look.saved) return 0;
  const UndoVolume& slot = undoVolumes[static_cast<size_t>(index)];
  vtkDataArray* values = Values(shellVolume);
  if (values) {
    // A copy of a volume of another size (the shell was generated again) cannot go back, and
    // neither can the shape that belongs with it.
    std::array<int, 3> dimensions{{0, 0, 0}};
    shellVolume->GetDimensions(dimensions.data());
    if (!slot.saved || dimensions != slot.dimensions ||
        static_cast<size_t>(values->GetNumberOfTuples()) != slot.values.size())
      return 0;
  }
  ShowShape(look.shape);
  if (actor->GetProperty()->GetOpacity() != look.opacity) {
    actor->GetProperty()->SetOpacity(look.opacity);
    actor->Modified();
  }
  if (!values) return 1;
  for (vtkIdType i = 0; i < values->GetNumberOfTuples(); ++i)
    values->SetComponent(i, 0, slot.values[static_cast<size_t>(i)]);
  values->Modified();
  shellVolume->Modified();
  if (ShellRestore()) ShellRestore()(this);
  return 1;
}
