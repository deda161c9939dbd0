#pragma once
// vtkTesselateBoundaryLoops: closes the boundary loops of its input mesh.  The boundary edges
// (edges used by one polygon; with NonManifoldEdges also those used by more than two) are
// extracted, their coincident points merged within Tolerance (a fraction of the bounding-box
// diagonal), joined into polylines of at most MaximumLength lines, and each polyline becomes a
// polygon that is then triangulated (ear cutting, so non-convex loops such as a cut wall's
// profile close as well).  A loop longer than MaximumLength comes as several polylines, each
// capped on its own.  The output is these caps alone, or with AppendInput the input mesh and the
// caps together, cleaned (the caps share the input's border points); points and polygons only.
//
// A cap's orientation follows the order in which its loop was strung; ReverseCells turns every
// cap round.  NumberOfLoops is the number of polylines the last run found.
//
// @sa xSleeveAnnotation

#include <vtkNew.h>
#include <vtkPolyDataAlgorithm.h>

class vtkAppendPolyData;
class vtkCleanPolyData;
class vtkFeatureEdges;
class vtkPolyData;
class vtkReverseSense;
class vtkStripper;
class vtkTriangleFilter;

class vtkTesselateBoundaryLoops : public vtkPolyDataAlgorithm {
 public:
  static vtkTesselateBoundaryLoops* New();
  vtkTypeMacro(vtkTesselateBoundaryLoops, vtkPolyDataAlgorithm)

  // Point-merging tolerance of the boundary edges, relative to the bounding-box diagonal;
  // default 0 (coincident points only).
  vtkSetMacro(Tolerance, float);
  vtkGetMacro(Tolerance, float);
  // The most lines in one polyline; default 1000.
  vtkSetMacro(MaximumLength, int);
  vtkGetMacro(MaximumLength, int);
  // Output the input with its caps instead of the caps alone; default off.
  vtkSetMacro(AppendInput, int);
  vtkGetMacro(AppendInput, int);
  vtkBooleanMacro(AppendInput, int);
  // Turn every cap round; default off.
  vtkSetMacro(ReverseCells, int);
  vtkGetMacro(ReverseCells, int);
  vtkBooleanMacro(ReverseCells, int);
  // Take non-manifold edges as loop edges too; default off.
  vtkSetMacro(NonManifoldEdges, int);
  vtkGetMacro(NonManifoldEdges, int);
  vtkBooleanMacro(NonManifoldEdges, int);
  // The polylines found by the last run.
  vtkGetMacro(NumberOfLoops, int);

 protected:
  vtkTesselateBoundaryLoops();
  ~vtkTesselateBoundaryLoops() override;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  // The pipeline, built once and reused by every run.
  vtkNew<vtkFeatureEdges> FeatureEdges;
  vtkNew<vtkCleanPolyData> Clean;
  vtkNew<vtkStripper> Stripper;
  vtkNew<vtkPolyData> Caps;
  vtkNew<vtkReverseSense> Reverse;
  vtkNew<vtkTriangleFilter> Triangles;
  vtkNew<vtkAppendPolyData> Append;
  vtkNew<vtkCleanPolyData> FinalClean;

  float Tolerance = 0.0f;
  int AppendInput = 0;
  int ReverseCells = 0;
  int MaximumLength = 1000;
  int NumberOfLoops = 0;
  int NonManifoldEdges = 0;

 public:
  vtkTesselateBoundaryLoops(const vtkTesselateBoundaryLoops&) = delete;
  void operator=(const vtkTesselateBoundaryLoops&) = delete;
};
