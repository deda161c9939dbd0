#pragma once
// The solid a minimal-thickness shell stands for.  The shell is the outer face of the layer of
// material a crown must keep over its bottom: it fades onto the bottom at the margin and is cut
// there, so it is open along that rim, and a boolean takes closed bodies only.
//
// The layer is closed from inside by a copy of the shell drawn down towards the bottom: each
// point moves to its nearest point on the bottom and back out by a fifth of its height over it.
// First the shell is cut back to where the layer is worth its name: where it stands a fiftieth of
// a millimetre over the bottom, and over a point a tenth inside the bottom's rim, round which the
// shell would wrap.  Along that cut the two faces meet.  The inner face thus lies over the bottom,
// inside a crown built on it, never in the cavity under it and nowhere on the crown's own inner
// face: united with the crown the solid adds what the shell stands out of it, and the crown's fit
// surface stays as it was.
//
// Where the shell slopes onto the bottom (a cavity's walls, towards the margin) the layer is a
// few hundredths of a millimetre thick, and over a scan's ripple its inner face crosses the outer
// one, which no boolean takes.  Crossings that refine into a sound surface of the layer's volume
// are refined away; otherwise the layer is cut back round each crossing and closed again, for a
// few rounds: it loses a thin strip that adds next to nothing, and stays one sound body.

class vtkPolyData;

// out := the closed solid (triangles, consistently oriented, facing outward) between shell and
// bottom (both in one frame), free of self-crossings unless the last round of cutting back still
// left some.  A shell that is closed already is copied as it is.  False, out
// untouched, without triangles, without a bottom for an open shell, or when nothing of the shell
// stands over the bottom.
bool CloseMinimalThicknessShell(vtkPolyData* shell, vtkPolyData* bottom, vtkPolyData* out);

// united := the union of a crown with its layer, as the one solid the restoration is.  Where the
// layer fades onto the bottom beside a thin crown edge the two can enclose a pocket between them
// (a closed piece of the union facing inwards, a fraction of a cubic millimetre): the restoration
// is solid there, so such pockets are filled and counted in `filled`.  A solid lying wholly inside
// the largest one (a layer the crown already encloses, handed back as it is by a union that found
// no crossing) goes too, counted in `enclosed`, and so do flakes the union cut off the layer's rim
// where it fades beside the crown (solids a few micrometres thick, counted nowhere).  False,
// united untouched, when another piece facing outwards reaches out of the largest: the layer
// missed the crown.
bool FillUnionPockets(vtkPolyData* united, int& filled, int* enclosed = nullptr);
