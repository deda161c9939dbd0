#pragma once
// TMeshBoolean: the boolean operations of two closed triangle meshes (union, intersection, both
// differences, the symmetric difference, or the split of the first operand by the second) and
// the check of a mesh as an operand, on plain vtkPolyData in and out.
//
// Method: the operands are read as polygon soups (polygons and triangle strips, triangulated;
// vertices and lines are ignored), duplicate points are merged, degenerate and repeated faces
// dropped, faces of zero area collapsed, the faces oriented consistently and turned into CGAL
// surface meshes.  Each operand must then be closed and free of self-intersections (a
// degenerate face counts as one); it is oriented to bound a volume (nested parts alternate, so
// a hollow part's inner wall faces inwards) and the two are corefined (CGAL's Polygon Mesh
// Processing: exact predicates, the new corners computed exactly and rounded to doubles at the
// end).  The result is the closed surface of the combined volume: a
// new mesh of triangles with double points, oriented outwards, without slivers that the
// rounding left at zero area.  The inputs are never changed.
//
// @warning Rounding can leave a result that touches itself where the operands met in nearly
// coincident corners; it is still closed, but a later operation on it fails ("intersects
// itself").  Cost: the checks and the corefinement take about a second per 500 000 triangles.
// All of the program's CGAL code sits in the one translation unit behind this header, because
// CGAL compiles slowly (about a minute and 2 GB of memory for that file alone).
//
// Failure never throws: the result says why ("The first mesh is not closed.", ...), and a
// failed operation gives no mesh.  Touching operands (a shared face or edge) are handled; an
// operation whose result would not be a manifold surface (an edge of four faces, or a surface
// that touches itself at a corner) fails.
//
// Threads: the functions keep no state; separate calls may run on separate threads as long as
// no other thread changes their input meshes meanwhile.
//
// @sa RunCarveBoolean, xCarveProgress

#include <vtkSmartPointer.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class vtkPolyData;

class TMeshBoolean {
 public:
  // The operation codes callers store and pass on.  kSymmetricDifference gives both
  // differences as one mesh (two closed parts that touch along the intersection curves);
  // kAll gives every piece of both in mesh, each operand cut along the curves where the two
  // cross and nothing turned (a outside b, a inside b, b inside a, b outside a: the faces of the
  // union and of the intersection, four faces at each crossing edge), and the common part
  // (the closed intersection) in second.
  enum Operation : int {
    kUnion = 0,
    kIntersection = 1,
    kDifference = 2,
    kReverseDifference = 3,
    kSymmetricDifference = 4,
    kAll = 5
  };

  struct Result {
    bool ok = false;
    std::string message;                  // why it failed; empty on success
    vtkSmartPointer<vtkPolyData> mesh;    // the result (possibly empty); null on failure
    vtkSmartPointer<vtkPolyData> second;  // kAll only: a and b in common (closed)
    vtkSmartPointer<vtkPolyData> edges;   // with withEdges: the curves where a and b cross, as lines
    // ComputeNear only: false when the surfaces do not cross (ok, no mesh): whether one lies
    // inside the other then decides, which the part alone cannot tell.
    bool meets = true;
    // ComputeNear only: the part alone could not decide the result (an open part's patches
    // classified both ways, or b of several bodies); the whole operands can.
    bool undecided = false;
    // ComputeNear with openSecondCuts only: b was an open sheet, so mesh is the part split along
    // the crossing curves (nothing kept or dropped) and second is empty.
    bool cutBySheet = false;
  };

  // Progress and cancel of ComputeNear: progress receives fractions from 0 to 1 while the
  // corefinement works; once cancel is set it stops at its next step and fails.
  struct Control {
    std::function<void(double fraction)> progress;
    std::shared_ptr<const std::atomic<bool>> cancel;
  };

  // What a mesh is as a boolean operand (after the same clean-up the operations do).
  struct SurfaceInfo {
    long long faces = 0;          // triangles after the clean-up
    bool closed = false;          // no border edge
    bool selfIntersecting = false;
    bool boundsVolume = false;    // closed and no self-intersection (then oriented to bound it)
    double volume = 0;            // enclosed volume when it bounds one, else 0
    std::string message;          // why it is not a valid operand; empty when it is one
  };

  // A second operand read and checked once (Prepare), for several operations with the same b,
  // such as the cut of several crowns by one body: each operation with it gives what it gives
  // with b itself, failures and their messages included.  Immutable: operations on separate
  // threads may share it.
  struct PreparedOperand;
  static std::shared_ptr<const PreparedOperand> Prepare(vtkPolyData* b);

  // a op b; kDifference is a minus b.  Null or empty operands, an unknown operation code and
  // operands that are not valid (see SurfaceInfo) fail.  withEdges also gives the crossing
  // curves of the two surfaces: the edges the corefinement laid along them (marked through its
  // constrained-edge map), chained into polylines whose points are corners of the result.
  static Result Compute(vtkPolyData* a, vtkPolyData* b, int operation, bool withEdges = false);

  // nearA op b, where nearA is the part of a closed, outward surface that can meet b and farA
  // the rest, which lies beyond b's reach: nearA may be open along that rim, which the result
  // keeps, so that farA can be appended to it.  Only kUnion, kDifference and kAll; b must bound
  // a volume.  nearA is checked only for self-intersections; the caller checks the whole.  The
  // part is corefined with b; its pieces are judged against b, b's against the part and farA.
  // With openSecondCuts an open b (a sheet free of self-intersections, of any number of parts)
  // is taken as a cutting surface instead of refused: it bounds no volume, so whatever the
  // operation the part comes back whole, split along the curves where it crosses the sheet
  // (cutBySheet set; meets false when they do not cross).
  static Result ComputeNear(vtkPolyData* nearA, vtkPolyData* farA, vtkPolyData* b, int operation,
                            bool withEdges, const Control& control, bool openSecondCuts = false);

  // The same with b prepared.
  static Result Compute(vtkPolyData* a, const PreparedOperand& b, int operation, bool withEdges = false);
  static Result ComputeNear(vtkPolyData* nearA, vtkPolyData* farA, const PreparedOperand& b, int operation,
                            bool withEdges, const Control& control, bool openSecondCuts = false);

  static SurfaceInfo Inspect(vtkPolyData* mesh);
};
