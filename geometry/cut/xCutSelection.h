#pragma once
// xCutSelection: cuts a surface mesh along a closed loop of points into the wanted part and the
// rest.
//
// The loop (in the source's frame, open or closed) is laid onto the mesh by vtkSelectPolyData2,
// whose signed selection scalars vtkClipPolyData cuts at 0, so triangles crossing the loop are
// split along it and each part gets one rim.  Each part is the connected region of its side that
// holds the mesh point nearest to the loop's middle point (index n / 2).  The cut kind decides
// which part is the wanted one, written into the inside mesh:
//   1     the part nearer to the reference point (SetReferencePoint); ties keep the first choice;
//   2, 3  the part with the larger maximum z / the smaller minimum z;
//   4, 5  the same along x;   6, 7  the same along y;
//   8     the part nearer to a point far out along the reference vector from the loop's centroid
//         (SetReferenceVector; a vector shorter than 1.1920929e-7 means the direction from the
//         mesh's centroid to the loop's);
//   other kinds make no choice: the inside mesh gets the side outside the selected region.
// Kinds 1 and 8 select the largest region, the others the smallest.  A loop under three points,
// a source without triangles or a loop that does not divide the mesh writes nothing: both
// outputs stay as they were.  The source may also be one of the outputs.
//
// The along-loop pass (CutMeshAlongLoop) runs after the cut: the band of the inside part within
// the width of the loop moves to the rest.  The strip cut, asked for once beforehand with
// SetStripOnce, is done by the constructor instead: the inside mesh gets the band of the source
// within the width of the loop, the rest everything else.
//
// @warning Current form: kind 0's side test is not built; kind 0 makes no choice.
//
// @sa vtkSelectPolyData2, OrderMeshesByExtent

#include "xCutOffsetProfile.h"

class vtkPoints;
class vtkPolyData;

class xCutSelection {
 public:
  // Nothing is owned; the meshes and the loop must outlive the cut.  rest may be null.
  xCutSelection(vtkPolyData* source, vtkPolyData* inside, vtkPolyData* rest, vtkPoints* loop,
                int cutKind);

  // The next cut object built (on this thread) cuts the strip of this width along its loop in
  // its constructor; 0 or NaN asks for nothing.  GUI thread only.
  static void SetStripOnce(float width);

  void SetReferencePoint(float x, float y, float z);
  void SetReferenceVector(float x, float y, float z);

  // Writes the two parts (polygons only) and returns whether they were written.  seedSide is
  // for kind 8's choice of side; callers pass false, and the current form ignores it.
  bool CutMeshInsideLoop(bool seedSide);
  // Moves the band of the inside mesh within |width| of the loop (as it is now) to the rest (or
  // drops it without one).  0, NaN, an empty inside mesh or a loop under 2 points do nothing;
  // false then.
  bool CutMeshAlongLoop(float width);
  // Sweeps the offset profile along the loop into output: one ring per loop point, standing on the
  // label mesh's surface (its point normals, computed when it has none) and turned about the
  // loop's tangent, one degree at a time and at most 179 times, while a probe of the profile runs
  // into the inside mesh.  A fixed direction replaces the surface normals and skips the probes
  // (labelMesh may then be null).  The loop is only read.  False, output untouched, for a loop
  // under 3 distinct points, fewer than 2 samples per arc, an arc that the width or the extent
  // does not fit (W/2 or (Q + W)/2 above Rc), a zero fixed direction or a missing label mesh.
  bool CutOffset(vtkPolyData* labelMesh, vtkPolyData* output, const xCutOffsetProfile& profile,
                 const float* fixedDirection,
                 const xCutOffsetSettings& settings = xCutOffsetSettings());
  // Whether the constructor cut a strip.
  bool DidStripCut() const { return StripCut; }

 private:
  vtkPolyData* Source;
  vtkPolyData* Inside;
  vtkPolyData* Rest;
  vtkPoints* Loop;
  int CutKind;
  float ReferencePoint[3] = {0, 0, 0};
  float ReferenceVector[3] = {0, 0, 0};
  bool StripCut = false;
};
