#pragma once
// A crown shrink's open margin closed into the overpress crown: a patch of rings from the rim
// towards its centre, crossings repaired, and what the repair leaves beside the crown as closed
// splinters without volume dropped, so that the crown is one solid.

class vtkPolyData;

// The mesh's open border closed by a patch; a mesh without a border of three points stays as it is.
void CloseBorderWithPatch(vtkPolyData* mesh);
