#pragma once
// xCutSelection: cuts a surface mesh along a closed loop of points into the part the loop
// encloses and the rest.
//
// The loop (in the source's frame, open or closed) is laid onto the mesh by vtkSelectPolyData2,
// whose signed selection scalars vtkClipPolyData cuts at 0, so triangles crossing the loop are
// split along it and each piece gets one rim.  The cut kind decides which piece is "inside":
//   1  the piece nearest to the reference point (SetReferencePoint);
//   2  the smaller region (also every kind not listed here);
//   3  the larger region;
//   8  the piece reaching further along the reference vector (SetReferenceVector; a zero vector
//      means the direction from the mesh's centroid to the loop's), judged along the vector's
//      dominant axis.
// A loop under three points, a source without triangles or a loop the selection cannot follow
// writes nothing: both outputs stay as they were.
//
// @sa vtkSelectPolyData2, OrderMeshesByExtent

class vtkPoints;
class vtkPolyData;

class xCutSelection {
 public:
  // Nothing is owned; the meshes and the loop must outlive the cut.
  xCutSelection(vtkPolyData* source, vtkPolyData* inside, vtkPolyData* rest, vtkPoints* loop,
                int cutKind);

  void SetReferencePoint(float x, float y, float z);
  void SetReferenceVector(float x, float y, float z);

  // Writes the two pieces (polygons only; with keepSelectionScalars each piece keeps the point
  // array of signed distances to the loop).  Returns whether they were written.
  bool CutMeshInsideLoop(bool keepSelectionScalars);

 private:
  vtkPolyData* Source;
  vtkPolyData* Inside;
  vtkPolyData* Rest;
  vtkPoints* Loop;
  int CutKind;
  float ReferencePoint[3] = {0, 0, 0};
  float ReferenceVector[3] = {0, 0, 0};
};
