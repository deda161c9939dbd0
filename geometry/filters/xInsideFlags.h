#pragma once
// Inside flags of a closed triangle mesh on the samples of a regular grid, by ray parity along
// +x: a sample is inside when the line in +x from the grid's start up to it crosses the surface
// an odd number of times.  One parallel pass over the triangles toggles, for every grid line a
// triangle crosses, the first sample past the crossing; one pass over the rows turns the toggles
// into parities.  Every grid line is shifted by a tiny fixed fraction of a voxel across the line,
// so that lines through mesh vertices or edges count each crossing once.

#include <cstdint>
#include <vector>

class vtkImageData;
class vtkPolyData;

// flags gets one byte per sample of grid (dimensions, origin, spacing; x fastest): 1 inside the
// mesh, 0 outside.  An empty or absent mesh gives all zeros; no failure is reported.
void ComputeInsideFlags(vtkImageData* grid, vtkPolyData* mesh, std::vector<std::uint8_t>& flags);
