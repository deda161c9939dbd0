#pragma once
// The outlines the pillar's solids are turned from.  Each is a polyline in the xz half-plane
// (x the radius, z along the implant axis, the implant platform at z = 0) that SweepOutline
// turns about z; the channel's and the derived solids' outlines start and end on the axis, so
// their sweeps close there, the wall's outline is a closed ring.
//
// Notation as the pillar's values: O PillarOffset, H PillarHeight, Ri/Ro the wall's inner and
// outer radii, Rt the top edge's rounding, e the clearance (xPillar::GetTolerance).  A rounding
// is an arc of arcPoints points that stops one step short of the top, so the straight piece to
// the next point closes it; a rounding of 0 leaves the square corner.

#include "xPillar.h"

class vtkPoints;
class vtkPolyData;

// The values the pillar's own solids are built with after ApplyOffset(radial, axial): the
// wall grown by radial both ways, every channel radius and the channels' top lengths grown by
// radial, the pillar lifted by axial (height, rounding and transition stay).
xPillarParameters OffsetPillarParameters(const xPillarParameters& p, float radial, float axial);

// Closed ring: the wall from Ri + e to Ro between O and O + H, its outer top edge rounded by
// min(Rt, Ro - (Ri + e)).
void PillarBodyOutline(const xPillarParameters& p, int arcPoints, vtkPoints* out);
// The angled channel before its tilt, lifted by shift: a hemispherical bottom of
// InclinedBottomRadii, the bottom part, the conical transition and the top part, closed on
// the axis at its top.
void InclinedChannelOutline(const xPillarParameters& p, float shift, int arcPoints, vtkPoints* out);
// The pillar filled: radius Ro from below under O up to O + H, the top edge rounded by
// min(Rt, Ro - Ri).
void BlockoutSolidOutline(const xPillarParameters& p, float below, int arcPoints, vtkPoints* out);
// The cylinder of radius Ro + e from -SlotHeight to O + H + SlotHeight without the wall
// (Ri to Ro + e, O to O + H); the corner the wall's rounding (min(Rt, Ro + e - Ri)) leaves free
// belongs to the body.
void WallCutBodyOutline(const xPillarParameters& p, int arcPoints, vtkPoints* out);

// The outline (joined in order, and back to its first point when closed) turned a full circle
// about z in steps, into out.
void SweepOutline(vtkPoints* outline, bool closed, int steps, vtkPolyData* out);
