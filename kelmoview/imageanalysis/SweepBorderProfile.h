#pragma once
// SweepBorderProfile: the guide's border wall, a curved profile (an arc wall and a lip curling
// from its upper end) swept along a closed loop (the region cut's "border" and
// "insertion_border").
//
// surface: the points whose float array "Normals" gives the up direction under each loop point
// (computed for a polygonal surface that has none).  obstacle: the mesh the wall must clear.
// loop: the loop's points in order; a last point repeating the first closes it (a loop without
// the repeated point is taken as closed too).  direction: a fixed up direction, or null.
//
// Per loop point r_i a frame (tangent t_i along the loop, up u_i, binormal b_i = t_i x u_i) holds
// an arc of radius Radius whose chord runs from r_i to r_i + Height u_i, bowed toward b_i and
// lengthened by Overshoot (half at each end); a lip of radius LipRadius curls on from its upper
// end through LipSweep.  Without a direction u_i follows the surface normals and is turned about
// t_i, a degree at a time, until the segments toward the lip's end miss the obstacle.  The up and
// tangent vectors, then the profile anchors and the frames, are smoothed along the loop (the
// first smoothing on worker threads).  The rings of consecutive points are joined by triangles;
// output is the cleaned wall and lip.
//
// The record's FramePreWindow shrinks to the number of distinct loop points when it exceeds the
// loop's point count (the record is updated).  Refused, with a log line and an empty output: a
// loop of fewer than 3 distinct points, a chord and overshoot wider than the arc
// ((Height + Overshoot) / 2 > Radius, which has no arc), a negative or non-finite length, fewer
// than 2 arc or lip samples, no clearance step, a zero or non-finite direction, and no normals.

class vtkPoints;
class vtkPointSet;
class vtkPolyData;
struct BorderProfile;

void SweepBorderProfile(vtkPointSet* surface, vtkPolyData* obstacle, vtkPoints* loop, vtkPolyData* out,
                        BorderProfile& profile, const float* direction);
