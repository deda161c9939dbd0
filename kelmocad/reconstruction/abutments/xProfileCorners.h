#pragma once
// FindProfileCorners: the profile corners of a shrunk abutment, the points its shrinking profile
// is bent at.  The surface is turned so that the abutment's axis is +Z.  Twelve planes through the
// centre of its bounds, 30 degrees apart about the axis, cut it; each section is oriented the same
// way round, resampled to 200 points, and over its first half (from point 12) the angle between
// the chords two points back and two points ahead is measured (180 for points lower than the
// reference height zRef + 0.15).  The sharpest run of corners, the first candidates below the
// mid-range of those angles, gives one point, which is snapped to the surface.
//
// zRef is the highest z of the reference mesh (the lowest for an upper-jaw abutment), the
// smallest positive float without one.  A plane whose section is missing or whose angles are all
// equal has no corner and adds no point, so the output holds at most twelve, in the planes' order.

class vtkPoints;
class vtkPolyData;

void FindProfileCorners(vtkPolyData* surface, vtkPolyData* reference, bool maxilla, vtkPoints* out);
