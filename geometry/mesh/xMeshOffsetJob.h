#pragma once
// xMeshOffsetJob: grows a mesh from its open boundary loops along a direction, in layers, and
// optionally closes each grown rim with a fan to one apex (the extrusions of shells, abutments
// and cut teeth).  Each chosen loop is given one winding about the direction first, so the new
// band faces the same way whatever order the rim was found in.
//
// Only the translated mode (each loop moved by -distance along the direction) is built; the
// in-plane offset mode (projected) leaves the mesh unchanged and Run answers false.

#include <array>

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
  // moved point along the direction) and one triangle per loop edge to it.  False, the mesh
  // untouched, without a mesh, a chosen loop or in projected mode.
  bool Run(bool cap);

 private:
  bool projected = false;
  int loopChoice = AllLoops;
  std::array<float, 3> direction{{0.0f, 0.0f, 1.0f}};
  std::array<float, 3> choicePoint{{0.0f, 0.0f, 0.0f}};
  vtkPolyData* mesh = nullptr;
  vtkPolyData* boundary = nullptr;
  float distance = 0.0f;
  int layers = 1;
};
