// Skeleton of the scout planes and the thin slab: none exist.  Replaced by their implementation.
#include "TRenderWindow.h"

#include <vtkActor.h>
#include <vtkLineSource.h>
#include <vtkPlane.h>
#include <vtkPolyDataMapper.h>

void TRenderWindow::RemoveScouts() {}
void TRenderWindow::RealignThinSlabToCamera() {}
bool TRenderWindow::HasThinSlab() const { return slabPlanes[0] != nullptr; }
vtkPlane* TRenderWindow::GetSlabPlane(int i) const {
  return i >= 0 && i < 4 ? slabPlanes[static_cast<size_t>(i)].Get() : nullptr;
}
TScoutPlane* TRenderWindow::GetScoutObject(int i) const {
  return i >= 0 && i < 3 ? scoutObjects[static_cast<size_t>(i)] : nullptr;
}
void TRenderWindow::SetThinSlab(bool, const double*, const double*, const double*, double) {}
