#include "xTriangleCells.h"

#include <vtkIdTypeArray.h>
#include <vtkTypeInt64Array.h>

xTriangleCells::xTriangleCells(vtkCellArray* cells) : Cells(cells) {
  if (!Cells || Cells->GetNumberOfCells() == 0) {
    return;
  }
  if (!Cells->IsStorage64Bit()) {
    Cells->ConvertTo64BitStorage();
  }
  Count = Cells->GetNumberOfCells();
  static_assert(sizeof(vtkIdType) == sizeof(vtkTypeInt64), "vtkIdType must be 64-bit");
  Conn = reinterpret_cast<vtkIdType*>(Cells->GetConnectivityArray64()->GetPointer(0));
}

bool xTriangleCells::IsTriangles() const {
  return !Cells || Count == 0 || Cells->IsHomogeneous() == 3;
}

void xTriangleCells::Modified() {
  if (Cells) {
    Cells->GetConnectivityArray64()->Modified();
    Cells->Modified();
  }
}
