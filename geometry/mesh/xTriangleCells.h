#pragma once
// xTriangleCells: the one place where the toolkit reads and writes triangle connectivity.
//
// VTK 9 stores a cell array as offsets plus a flat connectivity array; the older layout of
// records (3, a, b, c) no longer exists.  Tight loops of the toolkit address triangle i through
// this adapter: Id(i, k) is its corner k, which was entry 4i + 1 + k of a record buffer.  The
// adapter switches the array to 64-bit storage once (a no-op for the usual case) so that one
// raw vtkIdType pointer serves every loop.  A cell array that holds anything but triangles is
// outside the contract of the raw loops: IsTriangles() tells callers that want to check.

#include <vtkCellArray.h>
#include <vtkType.h>

class xTriangleCells {
 public:
  // Borrows cells (may be null: then the adapter is empty).
  explicit xTriangleCells(vtkCellArray* cells);

  vtkIdType NumberOfTriangles() const { return Count; }
  // True when every cell has exactly three points (also for an empty array).
  bool IsTriangles() const;

  vtkIdType Id(vtkIdType triangle, int corner) const { return Conn[3 * triangle + corner]; }
  const vtkIdType* Triangle(vtkIdType triangle) const { return Conn + 3 * triangle; }
  vtkIdType* MutableTriangle(vtkIdType triangle) { return Conn + 3 * triangle; }
  // The flat connectivity (three ids per triangle); null when there are no cells.
  vtkIdType* Data() { return Conn; }
  const vtkIdType* Data() const { return Conn; }

  // Marks the connectivity modified after writes through MutableTriangle or Data.
  void Modified();

 private:
  vtkCellArray* Cells = nullptr;
  vtkIdType* Conn = nullptr;
  vtkIdType Count = 0;
};
