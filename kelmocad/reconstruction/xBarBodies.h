#pragma once
// The pieces of a merged bar: its edge-connected regions that hold material, their enclosed
// volume at least 0.1 mm3 and a thousandth of the largest's.  A cut leaves slivers along a channel
// wall that hold next to none; a cut that passes through the bar where nothing carries it cuts
// the bar apart, and the pieces beside it hold as much as the rest.  A mesh of one region is one
// piece whatever it holds.

class vtkPolyData;

// How many pieces the mesh is in (0 without triangles).
int CountBarPieces(vtkPolyData* mesh);
// Drops the regions that hold no material and keeps every piece that does; when none does, the
// largest region stays, as the clean-up after a cut always kept one.  Returns the pieces kept.
int KeepBarPieces(vtkPolyData* mesh);
