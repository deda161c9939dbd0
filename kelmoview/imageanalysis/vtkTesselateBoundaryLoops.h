#pragma once
// vtkTesselateBoundaryLoops: closes the boundary loops of its input mesh.  The boundary edges
// (edges used by one polygon) are extracted, their coincident points merged, joined into
// polylines, and each closed polyline of at least three points becomes a polygon that is then
// triangulated (ear cutting, so non-convex loops such as a cut wall's profile close as well).
// The output is these caps alone, or with AppendInput the input mesh and the caps together,
// cleaned (the caps share the input's border points).  Open chains (a boundary that does not
// come back to its start) are not closed.
//
// A cap's orientation follows the order in which its loop was strung; ReverseSense turns every
// cap round.
//
// @sa xSleeveAnnotation

#include <vtkPolyDataAlgorithm.h>

class vtkTesselateBoundaryLoops : public vtkPolyDataAlgorithm {
 public:
  static vtkTesselateBoundaryLoops* New();
  vtkTypeMacro(vtkTesselateBoundaryLoops, vtkPolyDataAlgorithm)

  // Turn every cap round; default off.
  vtkSetMacro(ReverseSense, bool);
  vtkGetMacro(ReverseSense, bool);
  vtkBooleanMacro(ReverseSense, bool);
  // Output the input with its caps instead of the caps alone; default off.
  vtkSetMacro(AppendInput, bool);
  vtkGetMacro(AppendInput, bool);
  vtkBooleanMacro(AppendInput, bool);

 protected:
  vtkTesselateBoundaryLoops() = default;
  ~vtkTesselateBoundaryLoops() override = default;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  bool ReverseSense = false;
  bool AppendInput = false;

 public:
  vtkTesselateBoundaryLoops(const vtkTesselateBoundaryLoops&) = delete;
  void operator=(const vtkTesselateBoundaryLoops&) = delete;
};
