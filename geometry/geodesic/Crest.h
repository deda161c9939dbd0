#pragma once
// Crest: estimates at every vertex of a triangle mesh with point normals the principal
// curvatures, directions and extremality coefficients.  Around each vertex a cubic height
// function over the tangent plane is fitted, by least squares, to the positions and normals of
// the vertex's 1- and 2-ring (neighbours whose normals face away left out; the 1-ring when none
// is left); its quadratic part is the curvature tensor.  The fits run in parallel.

#include <array>
#include <string>
#include <vector>

class CurvatureData;
class vtkPolyData;

class Crest {
 public:
  Crest() = default;
  virtual ~Crest() = default;

  // Fills data (made for the mesh's point count).  A mesh without point normals, with a polygon
  // that is not a triangle, or a record of another size is refused: false, the reason in
  // GetError, the record zeroed and its lines emptied.  With extractLines the crest lines are
  // traced into data's MaxLines and MinLines too.
  bool Compute(vtkPolyData* mesh, CurvatureData& data, bool extractLines = false);
  // Traces both kinds of crest lines from data's curvatures over the mesh of the last Compute,
  // replacing data's lines.  Without a loaded mesh of data's size both kinds come out empty.
  void ExtractLines(CurvatureData& data);
  const std::string& GetError() const { return error; }

  // Depth bound of the neighbourhood walk: 3 takes the 1-ring and the 2-ring.
  int RingDepth = 3;
  // Mesh edges whose faces meet at this angle (degrees) or more are creases; 0 leaves them to
  // the fitted lines.  The curvature fit smears a crease lying on mesh edges over its rings, so
  // on a coarse mesh the fitted lines break it into weak pieces; a crease is traced instead
  // along its own edges (convex ones as valleys, concave ones as ridges), with the curvature the
  // turn across the edge spread over its two faces, and no fitted line runs on faces touching it.
  // The fits of the vertices off a crease do not reach across it.
  double CreaseAngle = 0.0;

 private:
  bool Load(vtkPolyData* mesh);
  void CollectNeighbourhoods();
  void CollectRing(int depth, int vertex, int root);
  void FitVertices(int begin, int end, CurvatureData& data) const;

  std::string error;
  std::vector<double> positions;
  std::vector<double> normals;
  // Edge neighbours in ascending order, and the fitted neighbourhood in walk order.
  std::vector<std::vector<int>> neighbours;
  std::vector<std::array<int, 3>> faces;
  std::vector<std::vector<int>> neighbourhoods;
  std::vector<int> marks;
  // Per vertex, 1 on a crease (empty without creases): the fits off them stop there.
  std::vector<char> creaseVertices;
};
