#pragma once
// xMeshOffsetJob: grows a mesh from its open boundary loops along a direction, in layers, and
// optionally closes each grown rim with a fan to one apex (the extrusions of shells, abutments
// and cut teeth).  Each chosen loop is given one winding about the direction first, so the new
// layers start at the same place whatever order the rim was found in; the new triangles face as
// the mesh's own along the rim, so that a capped extrusion is a consistently wound body.
//
// Two modes move each loop: translated, by -distance along the direction; projected, by an
// in-plane offset of -distance across the direction (the rim's shadow shrunk for a positive
// distance, widened for a negative one), each step then leaning half way towards the way the
// surface continues beyond the rim, and the moved loop smoothed.

#include <array>

class vtkIdList;
class vtkPoints;
class vtkPolyData;

class xMeshOffsetJob {
 public:
  enum LoopChoice { AllLoops = 0, ShortestLoop = 1, LongestLoop = 2, NearestLoop = 3, GivenBoundary = 4 };

  // The mesh is extended in place and not owned; layers of 0 or less count as 1.
  xMeshOffsetJob(vtkPolyData* mesh, const float direction[3], float distance, bool projected, int loopChoice,
                 int layers);

  // Explicit boundary lines (not owned); the loop choice becomes GivenBoundary.
  void SetBoundary(vtkPolyData* lines);
  // The point the NearestLoop choice measures from.
  void SetChoicePoint(const float point[3]);

  // For every chosen loop in turn (the mesh grows after each): layer j of L holds
  // loop + (j / L) (moved - loop), new points after the mesh's, two triangles per loop edge and
  // layer after the mesh's; with cap one apex (the loop's centroid at the level of the lowest
  // moved point along the direction) and one triangle per loop edge to it.  The mesh is rebuilt
  // from its points and triangles (point and cell data, lines and strips dropped).  False, the
  // mesh untouched, without a mesh, without a chosen loop of at least three points, or when no
  // loop could be moved (an in-plane offset that makes the loop vanish).
  bool Run(bool cap);

 private:
  // The moved loop M, one point per loop point; ids: the mesh points under the loop.
  bool MoveLoop(vtkPoints* loop, vtkIdList* ids, vtkPoints* moved) const;
  // Appends the layers (and with cap the apex) between the loop and M to the mesh.
  void Grow(vtkPoints* loop, vtkIdList* ids, vtkPoints* moved, bool cap);

  bool projected = false;
  int loopChoice = AllLoops;
  std::array<float, 3> direction{{0.0f, 0.0f, 1.0f}};
  std::array<float, 3> choicePoint{{0.0f, 0.0f, 0.0f}};
  vtkPolyData* mesh = nullptr;
  vtkPolyData* boundary = nullptr;
  float distance = 0.0f;
  int layers = 1;
};
