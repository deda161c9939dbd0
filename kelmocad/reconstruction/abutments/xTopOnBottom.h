#pragma once
// An abutment top whose foot dips under the bottom surface it is to be joined to: a core shrunk
// inside a bottom that flares out, or one that rises inward faster than the core's wall.  Joined
// as it is, top, band and bottom fold through each other and the body crosses itself.  The body
// meant is the top above the bottom standing on the bottom under it: the top loses what lies
// under the bottom (seen along the insertion direction), the bottom is cut along the outline of
// the rest of the top's rim (seen the same way) and keeps what lies inside, and the band then
// joins two rims that lie one over the other.

class vtkPolyData;

// A top that passes just over the bottom (at a sunken implant site, over the bottom's rim) would
// leave the band there next to no height, and a band that flat folds: with a clearance (mm), the
// top also loses its points that the bottom passes less than that under.
//
// A triangle of the top can cross the bottom with no corner under it, standing over a steep wall
// of the bottom (a stump's side): it goes with its corners.  With widen, so do the points up to
// that many rings of triangles around it, which smooths the rim the band starts from there.
//
// top and bottom (world coordinates, triangles) trimmed so; direction is the insertion direction
// (unit).  True when the top had points under the bottom and both keep a part with an open rim;
// false, both untouched, otherwise.
bool TrimTopOntoBottom(vtkPolyData* top, vtkPolyData* bottom, const double direction[3], double clearance = 0.0,
                       int widen = 0);
