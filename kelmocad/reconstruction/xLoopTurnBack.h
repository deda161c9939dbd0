#pragma once
// How far a closed curve turns back round a centre, seen along an axis.  A line drawn on the gum
// round an implant goes round the implant's axis once, each direction from the axis meeting it
// once; one whose points were put on a neighbouring tooth runs out over that tooth and comes back
// along it, so that its direction about the axis goes back for a while.  A surface skinned from a
// ring round the axis up to such a line twists where it turns back, and crosses itself.
//
// The curve's points are taken in order (a closing repeat of the first is harmless), projected
// across the axis; points within 1e-6 of the axis are passed over.  The result, in degrees, is the
// largest amount the running direction falls back behind the farthest it had gone in the curve's
// own sense of going round: 0 for a curve every direction meets once.  A curve that does not go
// round the centre once (winding under 300 degrees either way, or fewer than three usable points)
// gives 360.

class vtkPoints;

double LoopTurnBackDegrees(vtkPoints* loop, const double centre[3], const double axis[3]);
