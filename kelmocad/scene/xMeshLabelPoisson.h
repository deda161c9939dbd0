#pragma once
// PoissonReconstruct for a mesh label: an evenly triangulated surface rebuilt by screened Poisson
// reconstruction from the label's points and point normals (local coordinates), into out.  The
// Poisson surface is closed; with clipBoundary an open label's new surface is cut back to the
// label's longest boundary loop, so that it covers the same area as before (a closed label keeps
// the whole surface).  The label is not changed; an empty label leaves out untouched.  False
// when the reconstruction failed (out untouched then too).

class vtkPolyData;
class xMeshLabel;

bool PoissonReconstruct(xMeshLabel& label, vtkPolyData* out, bool clipBoundary);
