#pragma once
// xBoundaryStitcher: closes the gap between two open meshes whose boundary loops face each other
// (a crown bottom and its outer shell, a shrunk cap and its base, a cut part and the rest) with
// one band of triangles.  One boundary loop of each mesh is taken, both loops are given one
// winding about the direction and a matching start, and they are zipped together: both loops are
// walked forward, each step of the band joining the next point of one of them, along the band
// whose spans (its edges from one loop to the other) are shortest in sum.  So a dense loop against
// a sparse one never jumps back, and a notch of one loop that the other passes over (a die's wall
// dipping below the offset surface's rim) is fanned from the points passing nearest over it.
// Loops too long for that table of choices (over 10^8 pairs of points) are walked instead with
// the shorter one following through a window of at most 50 points ahead of its last match.  The
// band of closed loops of nP and nS points holds nP + nS triangles.
//
// With more than one row the band's edges from the longer loop to the shorter one become the
// curves P + t V + t^e W (V the part of S - P along the direction, W the rest, e the shape
// exponent) and each triangle a strip of 2 rows - 1 triangles along them.

class vtkPoints;
class vtkPolyData;

class xBoundaryStitcher {
 public:
  xBoundaryStitcher(const float direction[3], float shapeExponent, int rowCount);

  // output = the band between one boundary loop of a and one of b.  With start: a's loop passing
  // nearest to it; without: a's longest loop, start = its first point.  b's loop is the one
  // passing nearest to the start.  Without append the output is the band alone, its coincident
  // points merged ("Mesh Clean"); with append the band, a and b merged into one mesh.  a and b
  // are not changed.  false, output as it was, when either mesh has no open boundary.
  bool Stitch(vtkPolyData* a, vtkPolyData* b, vtkPolyData* output, bool append,
              const float* start = nullptr) const;

  // output = the band between two point loops (open form: the first point not repeated) as
  // Stitch makes it without append; the loops stay as they are.  false, output as it was, when
  // either loop has fewer than three points.
  bool StitchLoops(vtkPoints* a, vtkPoints* b, vtkPolyData* output) const;

  // The mesh's longest open rim as a loop in rim order (first point not repeated); out emptied
  // when there is none.
  static void LongestRim(vtkPolyData* mesh, vtkPoints* out);

 private:
  // The band of the two loops, aligned and zipped, before the merge of its duplicate points.
  void Zip(vtkPoints* a, vtkPoints* b, vtkPolyData* band) const;

  float direction[3];
  float reference[3];
  int rowCount;
  float shapeExponent;
};
