#pragma once
// Evening out patches before they are joined to a mesh: isotropic remeshing to the mesh's edge
// length with the rim kept exactly in place, then smoothing of the interior.
#include <cstdint>

class vtkPoints;
class vtkPolyData;

// output (may be input) = input remeshed to targetEdgeLength (with lockBoundary its open-rim
// points locked) and smoothed smoothPasses times.  An input of lines only is first triangulated
// in its best plane.  An input without points leaves output as it was.
void RemeshAndSmooth(vtkPolyData* input, double targetEdgeLength, std::uint64_t smoothPasses,
                     vtkPolyData* output, bool lockBoundary);
// Fills the closed loop with a disk of diskRings rings remeshed to the mesh's mean edge length
// (rim locked, smoothed smoothingPasses times) and merges it into mesh.  A loop of fewer than
// three points changes nothing.
void CloseLoopWithDisk(vtkPoints* loop, vtkPolyData* mesh, unsigned diskRings,
                       std::uint64_t smoothingPasses);
