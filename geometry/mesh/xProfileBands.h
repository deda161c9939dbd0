#pragma once
// Triangle surfaces from point rows: a band stitched between two polylines of any point counts, a
// ruled band with a fixed number of rows between two rows of equal length, and a profile swept
// about the z axis.  Rows are float point sequences; results are float points with triangles.

class vtkPoints;
class vtkPolyData;

// Stitches a band between rowA and rowB into target: target's points are rowA's followed by
// rowB's.  Every point of the longer row is matched to a point of the shorter one, searched
// forward only, at most 50 points ahead of the last match, so rows that fold back do not jump.
// With closeBand two more triangles join the ends.  Returns true when rowA was the longer row
// (the band is then built the other way round and turned back, so the triangles face the same
// way whichever row is longer).  A row without points, or both rows under two points, writes
// nothing and returns false.
bool LoftBetweenPolylines(vtkPoints* rowA, vtkPoints* rowB, vtkPolyData* target, bool closeBand);

// rows + 1 points per column, evenly from rowA[i] to rowB[i]; two triangles per column step and
// level, and with closeBand also between the last and the first column.  Rows of different
// lengths, empty rows or rows < 1 write nothing.
void BuildRuledBand(vtkPoints* rowA, vtkPoints* rowB, vtkPolyData* target, bool closeBand,
                    int rows);

// Sweeps profile's lines by angle degrees about the z axis in resolution steps; coincident
// points (the seam of a full turn, profile points on the axis) are merged and the triangles that
// collapse dropped.  Target gets polygons only.  A profile without lines writes nothing.
void SweepProfileAroundAxis(vtkPolyData* profile, vtkPolyData* target, unsigned resolution,
                            double angle);
