#pragma once
// The bottom triangles a band laid from a crown's rim to its bottom's rim passes through, and the
// local peel that takes the bottom's rim back from them.  Where the bottom's last rows curl up
// towards a crown rim lying well above it, the band's span from the rim climbs through those rows
// and the joined crown crosses itself there.

#include <vtkType.h>

#include <vector>

class vtkPolyData;

// band := the band from crown's rim to bottom's (its longest loop, started at that loop's first
// point), with the bottom's rim taken back one row at a time, only where the band would pass
// through the bottom, for at most a few rounds; a round that does not lessen the crossings is not
// kept.  Where the band is clear from the start bottom stays as it is.  band is empty when either
// mesh is closed.
void StitchRimsClearOfBottom(vtkPolyData* crown, vtkPolyData* bottom, const double dir[3], vtkPolyData* band);

// StitchRimsClearOfBottom, then the crown's rim taken back one row at a time, only where the band
// passes through the crown (its last rows reaching below its rim beside a steep stretch of the
// margin), for at most a few rounds, each peeling on from the last; crown and band take the round
// with the fewest such crossings, none that adds crossings of the bottom.  Where the band is clear
// of the crown both stay as they are.
void StitchRimsClearOfCrownAndBottom(vtkPolyData* crown, vtkPolyData* bottom, const double dir[3], vtkPolyData* band);

// Ids of the triangles of bottom that some band triangle crosses.  Triangles that share a corner
// position with the band triangle (the band starts on the bottom's rim) only touch it and are not
// counted.
std::vector<vtkIdType> BottomTrianglesCrossedByBand(vtkPolyData* band, vtkPolyData* bottom);

// How far the crown's rim stands over its bottom's rim along dir: the largest height, along dir,
// of a point of the crown's longest rim over its nearest point of the bottom's longest rim; 0
// where the crown's rim lies on or under the bottom's, or either mesh is closed.  A crown whose
// lower edge stops well short of the margin stands this high over it.
double CrownRimHeightOverBottomRim(vtkPolyData* crown, vtkPolyData* bottom, const double dir[3]);

// Takes off the triangles of bottom at its longest rim within radius of the rim points nearest to
// the given triangles: one row, only there.  false, bottom as it was, when nothing was taken.
bool PeelRimNearTriangles(vtkPolyData* bottom, const std::vector<vtkIdType>& triangles, double radius);
