#pragma once
// xPoissonRunner: how the geometry library reaches the Poisson surface reconstruction, which
// lives above it (gpu/).  The CAD module installs PoissonReconstructDefault at its start; the cut
// by a loop (xCutSelection) asks for the surface through its loop here.  Without an installed
// runner there is no surface and the caller goes on without it.

#include <functional>

class vtkPolyData;

// points: oriented points (point normals, no polygons); output: the closed surface, replaced.
using xPoissonRunner = std::function<bool(vtkPolyData* points, vtkPolyData* output)>;

// Installs the runner; an empty function removes it.
void SetPoissonRunner(xPoissonRunner runner);

// Runs the installed runner; false, output untouched, without one.
bool RunPoissonReconstructDefault(vtkPolyData* points, vtkPolyData* output);
