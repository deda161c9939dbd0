#pragma once
// ClosePinholes: every hole of an open surface but its rim (the longest boundary loop) filled,
// for the bottoms and the crowns joined onto them, where a stray hole beside the rim would stay a
// hole in the finished piece.

class vtkPolyData;

// Holes of fewer edges than rimShare times the rim's are filled.  True when holes were filled
// (mesh replaced); a mesh whose only boundary is its rim, or whose holes could not be filled, is
// left exactly as it is.
bool ClosePinholes(vtkPolyData* mesh, double rimShare = 1.0);
