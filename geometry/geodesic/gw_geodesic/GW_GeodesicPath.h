#pragma once
// GW_GeodesicPath: the shortest path from a reached vertex down the fast-marching distance to
// the nearest seed, as a list of points on mesh edges.
//
// The walk moves inside one face at a time along the negative gradient of the face's
// interpolated distance, in steps of the step size, records a point wherever it crosses an edge
// and jumps to the nearest corner where the field gives no usable direction.  It ends at a seed
// (a vertex at distance below 1e-9) or after the given number of steps.  A walk that stops
// coming nearer the seeds (caught between two faces) finishes along the vertices, each step to
// the neighbour of smallest distance.

#include <cstdint>
#include <memory>
#include <vector>

namespace GW {

class GW_GeodesicFace;
class GW_GeodesicPoint;
class GW_GeodesicVertex;

class GW_GeodesicPath {
 public:
  using T_GeodesicPointList = std::vector<std::unique_ptr<GW_GeodesicPoint>>;

  GW_GeodesicPath();
  virtual ~GW_GeodesicPath();
  GW_GeodesicPath(const GW_GeodesicPath&) = delete;
  GW_GeodesicPath& operator=(const GW_GeodesicPath&) = delete;

  void SetStepSize(double h) { StepSize_ = h; }
  // Clears the path, starts at v and steps until the walk arrives or maxSteps + 1 steps were
  // taken.  A start from which no step can be taken (no neighbour nearer than 1e9, no face)
  // leaves the start point alone.
  void ComputePath(GW_GeodesicVertex& v, std::uint32_t maxSteps);
  void ClearPath();
  // Appends a point at v and chooses the face to walk into.
  void StartAtVertex(GW_GeodesicVertex& v);
  // One step of the walk: 0 to go on, -1 when arrived (or stuck).
  int AddNextPoint();
  const T_GeodesicPointList& GetPointList() const { return Points_; }

 private:
  GW_GeodesicPoint& Append(GW_GeodesicVertex* first, GW_GeodesicVertex* second, double coord,
                           GW_GeodesicFace* face);
  int CrossEdge(GW_GeodesicVertex& s, GW_GeodesicVertex& t, double coord);
  // The distance interpolated at the last point.
  double LastPointDistance() const;
  // From the lower end of the last point down to a seed, one vertex at a time.
  void DescendAlongVertices(std::uint32_t maxSteps);
  int JumpToNearestCorner(GW_GeodesicVertex& a, GW_GeodesicVertex& b, GW_GeodesicVertex& c,
                          double startCoord);

  T_GeodesicPointList Points_;
  GW_GeodesicFace* CurFace_ = nullptr;
  GW_GeodesicFace* PrevFace_ = nullptr;
  double StepSize_ = 0.01;
};

}  // namespace GW
