/*
 * Gives access to the connectivity as vtkIdType, either in place or through a widened copy, the
 * choice being made once in the private constructor.
 */
#include "xTriangleCells.h"

#include <vtkIdTypeArray.h>
#include <vtkTypeInt32Array.h>
#include <vtkTypeInt64Array.h>


// The cast of the 64-bit connectivity pointer to vtkIdType* relies on this.
static_assert(sizeof(vtkIdType) == sizeof(vtkTypeInt64), "vtkIdType must be 64-bit");

xTriangleCells::xTriangleCells(vtkCellArray* cells) : xTriangleCells(cells, false) {}

xTriangleCells xTriangleCells::ForWriting(vtkCellArray* cells) { return xTriangleCells(cells, true); }

xTriangleCells::xTriangleCells(vtkCellArray* cells, bool writable) : Cells(cells), Writable(writable) {
  if (!Cells || Cells->GetNumberOfCells() == 0) {
    return;
  }
  Count = Cells->GetNumberOfCells();
  if (!Cells->IsStorage64Bit()) {
    if (!Writable) {
      vtkTypeInt32Array* narrow = Cells->GetConnectivityArray32();
      const vtkTypeInt32* ids = narrow->GetPointer(0);
      Widened.assign(ids, ids + narrow->GetNumberOfValues());
      // Conn stays valid when the adapter is moved, because a moved vector hands over its buffer.
      Conn = Widened.data();
      return;
    }
    Cells->ConvertTo64BitStorage();
  }
  Conn = reinterpret_cast<vtkIdType*>(Cells->GetConnectivityArray64()->GetPointer(0));
}

bool xTriangleCells::IsTriangles() const {
  // IsHomogeneous returns the common cell size, or a value other than 3 for mixed sizes.
  return !Cells || Count == 0 || Cells->IsHomogeneous() == 3;
}

void xTriangleCells::Modified() {
  if (Cells && Writable) {
    Cells->GetConnectivityArray64()->Modified();
    Cells->Modified();
  }
}
