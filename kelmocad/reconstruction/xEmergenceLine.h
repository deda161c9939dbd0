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

// True when the bottom sinks below its rim along the axis (its lowest point 0.05 mm or more
// below the rim's lowest), as over healed gum at an implant; a stump only rises from its rim.
bool BottomSinksBelowRim(vtkPoints* rim, vtkPolyData* bottom, const float axis[3]);

// Over a site whose gingiva falls away inside the margin (healed gum over an implant), the crown
// bottom sinks below its own rim just inside it.  An emergence line drawn below the margin and,
// somewhere, nearer the insertion axis than the margin would have the profile dive in under the
// rim and through the bottom's wall, and the crown closed over profile and bottom would cross
// itself at its foot.  Each point of such a line that lies below the rim and inside it (across
// the axis, about the rim's centroid, at the rim's point in the same direction) or less than the
// clearance outside it is moved out across the axis to the clearance, at its own height.  The
// bottom's wall hangs under the rim as deep as the bottom sinks, and the profile leaves the rim
// down along that wall, so the clearance is that depth and a tenth of a millimetre more.  A bottom that does not
// sink below its rim (a stump) leaves the line as drawn, as do points above the rim.
// extraRoom (mm, not negative) widens the clearance, for a wall that reaches out under the rim.
// Returns the number of points moved.
int KeepEmergenceLineOutsideSunkenBottom(vtkPoints* rim, vtkPolyData* bottom, const float axis[3], vtkPoints* line,
                                         double extraRoom = 0.0);
