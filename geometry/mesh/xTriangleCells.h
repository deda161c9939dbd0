#pragma once
// xTriangleCells: the one place where the toolkit reads and writes triangle connectivity.
//
// VTK 9 stores a cell array as offsets plus a flat connectivity array; the older layout of
// records (3, a, b, c) no longer exists.  Tight loops of the toolkit address triangle i through
// this adapter: Id(i, k) is its corner k, which was entry 4i + 1 + k of a record buffer, and
// Data() the flat connectivity, three vtkIdType ids per triangle.  A cell array that holds
// anything but triangles is outside the contract of the raw loops: IsTriangles() tells callers
// that want to check.
//
// Reading never changes the cells, so any number of threads may read one mesh: 64-bit storage
// (the usual case) is read in place, 32-bit storage through a widened copy the adapter keeps
// (its pointers live as long as the adapter).  Writing goes through ForWriting, which switches
// the array to 64-bit storage once: the call of the mesh's owner, while no other thread reads it.

#include <vtkCellArray.h>
#include <vtkType.h>

#include <vector>

class xTriangleCells {
 public:
  // A read view of cells (may be null: then the adapter is empty); the cells stay as they are.
  explicit xTriangleCells(vtkCellArray* cells);
  // A write view: converts 32-bit storage to 64 bits in place first.
  static xTriangleCells ForWriting(vtkCellArray* cells);

  xTriangleCells(xTriangleCells&&) = default;
  xTriangleCells& operator=(xTriangleCells&&) = default;
  xTriangleCells(const xTriangleCells&) = delete;
  xTriangleCells& operator=(const xTriangleCells&) = delete;

  vtkIdType NumberOfTriangles() const { return Count; }
  // True when every cell has exactly three points (also for an empty array).
  bool IsTriangles() const;

  vtkIdType Id(vtkIdType triangle, int corner) const { return Conn[3 * triangle + corner]; }
  const vtkIdType* Triangle(vtkIdType triangle) const { return Conn + 3 * triangle; }
  // The flat connectivity (three ids per triangle); null when there are no cells.
  const vtkIdType* Data() const { return Conn; }

  // The connectivity to write, in the cells themselves; null on a read view (or without cells).
  vtkIdType* MutableData() { return Writable ? Conn : nullptr; }
  vtkIdType* MutableTriangle(vtkIdType triangle) { return Writable ? Conn + 3 * triangle : nullptr; }
  // Marks the connectivity modified after writes through MutableTriangle or MutableData.
  void Modified();

 private:
  xTriangleCells(vtkCellArray* cells, bool writable);

  vtkCellArray* Cells = nullptr;
  vtkIdType* Conn = nullptr;
  vtkIdType Count = 0;
  bool Writable = false;
  // The widened ids of 32-bit storage on a read view.
  std::vector<vtkIdType> Widened;
};
