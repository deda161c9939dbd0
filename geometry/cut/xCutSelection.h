#pragma once
// xCutSelection: cuts a surface mesh along a closed loop of points into the wanted part (Primary)
// and the rest (Secondary), and sweeps the offset profile along that loop (CutOffset).
//
// The loop (in the source's frame, open or closed) is laid onto the mesh by vtkSelectPolyData2,
// whose signed selection scalars vtkClipPolyData cuts at 0, so triangles crossing the loop are
// split along it and each part gets one rim.  Each part is the largest connected region of its side
// that borders the loop (holds the side's point nearest to one of the loop's points): where the
// loop runs beside itself the clip leaves slivers of a few triangles along it, which are dropped
// with the side's other pieces.  The mode decides which part is the wanted one:
//   0     the side test (OrientLoopAndTestSide), which also gives the loop a fixed winding;
//   1     the part nearer to the seed point (SetSeedPoint); ties keep the first choice;
//   2, 3  the part with the larger maximum z / the smaller minimum z;
//   4, 5  the same along x;   6, 7  the same along y;
//   8     the part nearer to the seed projected from the loop along the direction
//         (SetDirection; a direction shorter than 1.1920929e-7 asks for EstimateCutDirection);
//   other modes make no choice: Primary gets the side outside the selected region.
// The pieces dropped are told: where the loop runs beside itself closer than the mesh's
// triangles, its two ways meet at vertices and part the side between them into pieces of real
// size, of which only the largest is the part (GetPartSplitShare).
// Modes 1 and 8 select the largest region, the others the smallest.  A loop under three points,
// a source without triangles or a loop that does not divide the mesh writes nothing: both
// outputs stay as they were.  The source may also be one of the outputs.
//
// The along-loop pass (CutMeshAlongLoop) runs after the cut: the band of Secondary within the
// width of the loop (walked over neighbouring cell centres) is appended to Primary.
//
// The strip pre-split: when StripRequested is set, the next constructor on the same thread
// consumes the request (both values reset, whatever happens) and lays the loop into the source's
// edges before any cut.  A ribbon of width kStripWidth stands across the source along the loop
// (BuildRibbonAlongLoop, moved by StripOffset along its own normals); the boolean job splits the
// source along its crossing with the ribbon ("Cut Top Crown", operation 5, the kit option on).
// The cut then runs on that split copy, and on the crossing curve nearest the loop's first point
// in place of the loop, provided its length is within 1 % of the loop's ("xCutSelection::Strip::"
// and the relative difference go to the log).  A ribbon of no points, or a crossing of another
// length, falls back to the caller's mesh and loop; a boolean that finds no crossing leaves the
// boolean's result with the loop less its closing point.  The request is per thread, so parallel
// per-tooth tasks cannot take each other's.
//
// The winding reads its normals from a smooth surface through the loop: the Poisson surface
// (PoissonReconstructDefault, reached through xPoissonRunner) of the loop points (at most 100, evenly by index), each given the
// estimated cut direction as its normal, its largest region refined by two Loop subdivisions.  Where that surface cannot be
// made (or no reconstruction is installed), the plane normal to the direction serves.
//
// Mode 8 seeds itself from the region of the source under the loop seen along the direction
// (CutMeshByPolygon, the outline drawn in by 0.5; PickSeedPointAlongDirection); an empty region
// seeds with the loop's centroid.  The seed stays in SeedPoint.
//
// @sa vtkSelectPolyData2, OrderMeshesByExtent, BuildRibbonAlongLoop, RunCarveBoolean

#include "xCutOffsetProfile.h"

#include <vtkSmartPointer.h>

class vtkPoints;
class vtkPolyData;

class xCutSelection {
 public:
  // Nothing of the caller's is owned; the meshes and the loop must outlive the cut.  secondary
  // may be null.  A pending strip request is consumed here (see above).
  xCutSelection(vtkPolyData* source, vtkPolyData* primary, vtkPolyData* secondary, vtkPoints* loop,
                int mode);

  // The one-shot strip request of the next construction on this thread, and the distance its
  // ribbon is moved along its normals.  Set them just before constructing the cut.
  static thread_local bool StripRequested;
  static thread_local float StripOffset;
  // The ribbon's width (its half width across the surface).
  static constexpr float kStripWidth = 0.075f;

  void SetSeedPoint(float x, float y, float z);
  void SetDirection(float x, float y, float z);

  // Writes the two parts (polygons only) and returns whether they were written.  seedSide is
  // for mode 8's choice of side: false keeps the part facing the direction, true the other.
  bool CutMeshInsideLoop(bool seedSide);
  // The loop laid onto the source and the source cut along it, Primary taking the wanted part:
  // the inside cut with the side test's or the mode's own choice.  A loop that does not divide
  // the source (a piece's own rim) leaves the outputs as they were; false then.
  bool CutByProjectedLoop() { return CutMeshInsideLoop(false); }
  // Appends to Primary the band of Secondary within width of the loop: from the cells nearest the
  // loop points, the walk over cells sharing a vertex adds the distances between cell centres
  // and keeps the cells it reaches within width.  Secondary is not changed.  0, NaN, a negative
  // width, no or an empty Secondary or a loop under 2 points do nothing; false then.
  bool CutMeshAlongLoop(float width);
  // Gives the loop a fixed winding (reversing it in place, first point kept, when its signed
  // turns at the samples, added up, come to 0 or more) and answers on which side of it Primary lies, read from the
  // way Primary's rim edges next to the loop run against it; a closed loop comes back closed.  False for a loop under 3 points or an empty Primary.
  bool OrientLoopAndTestSide();
  // The mean surface normal inside the loop: the mean of the unit vectors (P1 - P2) x (P3 - P2)
  // of the source's triangles whose centroid lies within the loop's reach, normalised; without
  // any, that of the triangle nearest the loop's first point; (0, 0, 0) without triangles.
  void EstimateCutDirection(double direction[3]);
  // Sweeps the offset profile along the loop into output: one ring per loop point, standing on the
  // label mesh's surface (its point normals, computed when it has none) and turned about the
  // loop's tangent, one degree at a time and at most 179 times, while a probe of the profile runs
  // into Primary.  A fixed direction replaces the surface normals and skips the probes
  // (labelMesh may then be null).  The loop is only read.  False, output untouched, for a loop
  // under 3 distinct points, fewer than 2 samples per arc, an arc that the width or the extent
  // does not fit (W/2 or (Q + W)/2 above Rc), a zero fixed direction or a missing label mesh.
  bool CutOffset(vtkPolyData* labelMesh, vtkPolyData* output, const xCutOffsetProfile& profile,
                 const float* fixedDirection,
                 const xCutOffsetSettings& settings = xCutOffsetSettings());
  // After CutMeshInsideLoop: the size (in triangles) of the second largest region of Primary's
  // side along the loop as a share of the region Primary holds; 0 when the side lies along the
  // loop in one piece.  A sliver beside the loop holds a few hundredths; a side the loop parted
  // where its two ways meet holds a good share more.
  double GetPartSplitShare() const { return PartSplitShare; }
  // The seed point: the caller's, or the one mode 8 found.
  const float* GetSeedPoint() const { return SeedPoint; }
  // Whether the strip pre-split stands: the cut then runs on the split copy and its curve.
  bool DidStripCut() const { return StripBuilt; }
  // The mesh and loop the cut runs on: the caller's, or the pre-split's own.
  vtkPolyData* GetSourceMesh() const { return SourceMesh; }
  vtkPoints* GetLoop() const { return Loop; }

 private:
  // The strip pre-split; false (the caller's mesh and loop kept) when it is abandoned.
  bool BuildStrip(float offset);
  // Mode 8's seed: the point of the source's region under the loop seen along the direction
  // (Direction, or the estimate when it is shorter than 1.1920929e-7) that lies farthest out
  // along it (nearest with seedSide), or the loop's centroid when that region is empty.
  void PickProjectionSeed(vtkPoints* loop, bool seedSide);

  vtkSmartPointer<vtkPolyData> OwnedSource;  // the pre-split's mesh while StripBuilt
  vtkSmartPointer<vtkPoints> OwnedLoop;      // the pre-split's loop while StripBuilt
  vtkPolyData* SourceMesh;
  vtkPolyData* Primary;
  vtkPolyData* Secondary;
  vtkPoints* Loop;
  int Mode;
  float SeedPoint[3] = {0, 0, 0};
  float Direction[3] = {0, 0, 0};
  bool StripBuilt = false;
  double PartSplitShare = 0;
};
