#pragma once
// Pulling a mesh's open boundary onto a target curve through a cage: a closed tube of triangles
// between the boundary loop and a far loop whose inner rings move onto the curve, with the mesh
// following through mean-value coordinates, blended by a "Weights" fall-off from the boundary.
//
// Loops and curves are float vtkPoints read as closed polygons; a loop, its far loop and its
// curve have count points, point i of the loop moving to point i of the curve.
#include <vector>

class vtkIdList;
class vtkPoints;
class vtkPolyData;

// 4 * sides points around the x/y rectangle of bounds at z = bounds[5], counter-clockwise seen
// from +z, starting at (xmin, ymin).  sides below 1 writes nothing.
void MakeRectangleLoop(const double bounds[6], int sides, vtkPoints* out);

// The cage from inner (count points) to far (count points): point 0 the inner centroid, point 1
// the far one, then count columns of G ring points ((i, r) at 2 + i * G + r) sampled linearly
// over samples steps; keepFirstRings keeps samples 0 .. rings and the last (G = rings + 2),
// otherwise all (G = samples).  Returns false, cage untouched, when the sizes do not fit.
bool BuildLoopToLoopCage(vtkPoints* inner, vtkPoints* far, int count, int samples, int rings,
                         bool keepFirstRings, vtkPolyData* cage);
// The same towards the rectangle of bounds (sides per side, count = 4 * sides), the rectangle
// oriented counter-clockwise about normal and started nearest to reference.
bool BuildLoopToRectangleCage(const double bounds[6], vtkPoints* inner, const float normal[3],
                              const float reference[3], int count, int sides, int samples,
                              int rings, bool keepFirstRings, vtkPolyData* cage);

// Moves the mesh's longest open boundary onto curve, the change fading out over falloff along
// the mesh edges (shape bends the fade, in (-1, 1)), with a rectangle at the top of the mesh's
// box (bottom with atBottom) as far loop, then one fairing pass.  A closed mesh, a fall-off at
// or below 0, a curve without count points or count other than 4 * sides leave the mesh as it
// was; the refusals are logged.  Returns whether the mesh was deformed.
bool AttachBoundaryToCurve(vtkPolyData* mesh, vtkPoints* curve, bool atBottom,
                           const float normal[3], const float reference[3], int sides,
                           float falloff, float extra, float shape, int count, int samples,
                           int rings, bool keepFirstRings);

// Several boundaries at once: loop j (the points of innerLoops[j]) moves onto the points of
// curves[j] through a cage towards farLoops[j]; the fall-off runs from the points of all seed
// lists along the surface (fast-marching geodesic distance).  No fairing.  Lists of different lengths, a loop, far loop or
// curve without count points, a seed outside the mesh or a fall-off at or below 0 leave the mesh
// as it was (logged).  Returns whether the mesh was deformed.
bool AttachBoundariesToCurves(vtkPolyData* mesh, const std::vector<vtkPolyData*>& innerLoops,
                              const std::vector<vtkPoints*>& farLoops,
                              const std::vector<vtkIdList*>& seedLists,
                              const std::vector<vtkPolyData*>& curves, float falloff,
                              float extra, float shape, int count, int samples, int rings,
                              bool keepFirstRings);
