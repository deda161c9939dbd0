#pragma once
// The rim a crown comes down to when its bottom carries an emergence profile.  The profile's
// surface has two open borders: the one it shares with the crown bottom's rim and the emergence
// line where the restoration leaves the gingiva.  Which of the two is longer depends on the
// tooth (a profile narrowing towards the implant has the shorter emergence line), so the
// emergence line is told by where it lies, never by its length: of the surface's rims, the one
// whose points lie farthest on average from the bottom's surface.

class vtkPoints;
class vtkPolyData;

// out := that rim of surface as an open loop (first point not repeated), in the order the rim
// extraction walks it.  Without a bottom (null or without cells) the longest rim; out emptied
// when surface has no rim.  Neither mesh is changed.
void RimFarthestFromBottom(vtkPolyData* surface, vtkPolyData* bottom, vtkPoints* out);
