#pragma once
// xLoopStitcher: a band of triangles joining two closed point rows that run round the same
// direction: the rim of an outer mesh to that of an inner one (a crown's margin to its bottom's),
// or a crown bottom's margin to an emergence line.  Both rows are first given one winding about
// the direction and started at the point that lies furthest along one fixed perpendicular of it,
// so that the band does not twist; the band then follows the longer row point by point.
//
// Rows are float vtkPoints in order, the first point not repeated.

class vtkPoints;
class vtkPolyData;

class xLoopStitcher {
 public:
  // alignStart: start both rows at the same side of the direction; clean: merge the band's
  // coincident points ("Mesh Clean", without progress).
  xLoopStitcher(const float direction[3], bool alignStart, bool clean);

  // band = the band between the longest open rims of outer and inner; false, band as it was,
  // when either mesh has no rim.
  bool Stitch(vtkPolyData* outer, vtkPolyData* inner, vtkPolyData* band) const;
  // band = the band between the two rows (copies are aligned, the rows stay); false, band as
  // it was, when either row has fewer than three points.
  bool StitchRows(vtkPoints* first, vtkPoints* second, vtkPolyData* band) const;

  // The mesh's longest open rim as an open row in rim order; out emptied when there is none.
  static void LongestRim(vtkPolyData* mesh, vtkPoints* out);

 private:
  float direction[3];
  bool alignStart;
  bool clean;
};
