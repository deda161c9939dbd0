#pragma once
// Whole-mesh repair of a triangle mesh: small components removed, holes filled with refined,
// faired patches, degenerate and self-intersecting triangles removed (CGAL's polygon mesh
// processing).  Only points (single precision) and triangles reach the output; the output may be
// the input object, which is read completely before the output is written.
//
// Reading merges points of equal position, drops repeated and collapsed triangles, cuts
// non-manifold corners apart and orients each shell consistently.  What was done goes to log,
// one line per step ("Removed 1 small component(s).", "Patching holes...", "Fixing degeneracies
// and intersections...", "Could not fix everything.").  Repair never throws: a step that fails
// (an error inside CGAL included) ends the repair with "Could not fix everything.", and the mesh
// as far as it was repaired is still written.
//
// RemoveSelfIntersections hands a mesh boolean a sound copy of a closed mesh whose shells cross
// each other (a bridge appended from overlapping crowns): the crossings are refined into edges,
// the patches inside the enclosed volume dropped and the rest stitched along the crossings.
// Where CGAL's removal leaves no sound copy, each patch is placed by the winding numbers of the
// whole surface instead: a patch is kept when the region it faces is wound round by no shell and
// the region behind it by one.
//
// Threads: no shared state; separate meshes may be repaired on separate threads.

#include <functional>
#include <string>

class vtkPoints;
class vtkPolyData;

using xRepairLog = std::function<void(const std::string& line)>;

// Fills the holes of fewer than maxHoleSize boundary edges (0: all holes).  With
// removeSmallComponents only the shell of the most triangles stays; with fixGeometry a mesh left
// without holes is freed of degenerate and self-intersecting triangles (up to 10 rounds, each
// cutting the intersecting triangles out with the ring around them and refilling the holes), and
// a mesh that keeps a hole is reported unfixed.  True when nothing was left unfixed.
bool RepairMesh(vtkPolyData* input, int maxHoleSize, vtkPolyData* output,
                bool removeSmallComponents, bool fixGeometry, const xRepairLog& log = {});

// RepairMesh with every hole filled.
bool RepairMeshB(vtkPolyData* input, vtkPolyData* output, bool removeSmallComponents,
                 bool fixGeometry, const xRepairLog& log = {});

// Closes every hole of an open mesh but its rim (its longest boundary loop), as RepairMesh fills
// holes shorter than the rim; with rimShare below 1 only holes of fewer edges than that share of
// the rim's.  True when something was closed; a mesh with its rim as its only boundary, or whose
// holes could not be filled, is left exactly as it is.
bool ClosePinholesBesideRim(vtkPolyData* mesh, double rimShare = 1.0);

// What RemoveSelfIntersections found.
enum class xSelfIntersectionOutcome {
  kNone,     // the mesh does not intersect itself: output untouched
  kRemoved,  // output holds the closed, self-intersection-free surface of the input's volume
  kRemains,  // the crossings could not all be resolved, the mesh is not closed, or the surface
             // left lost the shells' extremes or more than half their volume: output untouched
};

// The input read as RepairMesh reads it, each shell turned to face outwards, then autorefined
// (CGAL's autorefine_and_remove_self_intersections).  Where that fails, or leaves a surface that
// is not closed, still crosses itself, or lost the shells' extremes or more than half their volume,
// the refined patches are placed by winding numbers ("Resolving self-intersections by winding
// numbers..."), the few slivers that may still cross there (where crossing curves run into a
// corner) are cut out and refilled when that changes the volume by no more than a thousandth,
// and the surface left is held to the same checks.  The output (double-precision
// points) may be the input object.  Never throws.
xSelfIntersectionOutcome RemoveSelfIntersections(vtkPolyData* input, vtkPolyData* output,
                                                 const xRepairLog& log = {});

// The surface of the region the closed mesh, oriented as it is given, winds round once, placed
// by winding numbers as above but without RemoveSelfIntersections' checks on what is lost: for
// a body joined from parts that pass through each other, where the parts wound inside out (an
// abutment's top sunk into the bottom it stands on, seen from that bottom's side) are meant to
// go, however much of the mesh that is.  The mesh is not turned first: its orientation decides
// which side is the body.  kRemoved: output holds the closed, self-intersection-free surface
// (double-precision points; output may be the input object); kNone: it does not cross itself;
// kRemains: it is open, or the crossings could not be resolved (output untouched).  Never throws.
xSelfIntersectionOutcome KeepWoundVolume(vtkPolyData* input, vtkPolyData* output, const xRepairLog& log = {});

// out := the corners of the triangles of mesh that cross another of its triangles (empty when the
// mesh does not cross itself), read as RepairMesh reads it.  Never throws: false, out empty, when
// the test could not be made.
bool SelfCrossingCorners(vtkPolyData* mesh, vtkPoints* out);
