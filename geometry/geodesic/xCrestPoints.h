#pragma once
// Crest points of a triangle mesh: the points of its valley crest lines (Crest's MinLines: the
// lines where the minimum curvature dominates, the mesh's sharp convex edges, since curvature is
// positive where the surface bends towards its normal), each placed on the mesh with a normal.
// The milling simulation puts its tool along them; the provisional reconstruction lays out its
// milling path with the strong ones.
//
// The mesh needs triangles and point normals (ComputeMeshNormals); cell normals are taken from
// the mesh when it has them and computed aside otherwise.  The mesh is not changed.

#include <cstdint>
#include <memory>
#include <vector>

class CrestLines;
class CurvatureData;
class vtkPolyData;

// Fills positions and normals with three floats per crest point of the valley lines, in the
// lines' point order, and returns the curvature record with both crest-line families (owned by
// the caller).  Each crest point is first placed on its nearest mesh vertex with that vertex's
// normal; with snapToCrease set it is projected instead onto the sharpest mesh edge around the
// nearest triangle edge, with the mean normal of that edge's end points.
//
// Then positionPasses passes move every crest point with other than one neighbour on its line to
// the mean of itself and its neighbours (line ends stay), so that the outputs follow the smoothed
// line, and normalPasses passes give every such point the normalised sum of its neighbours'
// normals.  A mesh Crest refuses (no point normals, a cell that is not a triangle) gives empty
// outputs and null; the reason goes to the geometry log.
//
// creaseAngle (degrees, 0 off) traces mesh edges whose faces meet at that angle or more as
// crease lines of their own (Crest::CreaseAngle).
std::unique_ptr<CurvatureData> ComputeCrestPoints(vtkPolyData* mesh, std::vector<float>& positions,
                                                  std::vector<float>& normals, std::uint8_t snapToCrease,
                                                  int positionPasses, int normalPasses,
                                                  double creaseAngle = 0.0);

// ComputeCrestPoints, keeping in order only the points of lines whose strength is strictly above
// threshold.
void SelectStrongCrestPoints(vtkPolyData* mesh, std::vector<float>& positions, std::vector<float>& normals,
                             std::uint8_t snapToCrease, float threshold, int positionPasses, int normalPasses);

// The strength of line `line` of a crest-line family (the first of its three measures).
float CrestLineStrength(const CrestLines& lines, std::int64_t line);
